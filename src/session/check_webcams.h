// "orvenda --check-webcams": fetches the picture of every webcam row (or of the rows asked
// for) with the same request rules as the refresh, and tells for each whether a picture came.
#pragma once

#include "catalogue/webcam_catalogue.h"
#include "catalogue/webcam_health.h"
#include "engine/http_download.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace orvenda {

// "3,17,88" as row numbers; nullopt when any item is not a row of the catalogue. Empty text:
// every row.
std::optional<std::vector<int>> ParseWebcamIndexList(const std::string& text,
                                                     const WebcamCatalogue& catalogue);

// What one row's fetch gave.
struct WebcamCheck {
    int index = 0;
    DownloadResult download;
    bool picture = false;  // the body decodes as a JPEG picture the composer would show
    bool tooLarge = false; // a JPEG picture, but larger than the program decodes
    std::string refusal;   // when no picture came of a whole answer: why, as --once says it
    int width = 0;         // of the picture, or of a picture refused as too large
    int height = 0;
};

// The line printed for a row: index, caption, then the outcome.
std::string WebcamCheckLine(const WebcamCheck& check, const std::string& caption);

struct WebcamCheckOptions {
    HttpOptions http;
    int parallel = 8;                 // downloads at the same time
    std::ostream* progress = nullptr; // a progress line is redrawn here while it runs
};

// Fetches each row into a temporary folder that is removed afterwards and prints one line a
// row as it ends, then a summary. Notes each outcome in health when given (the caller saves
// it). Pictures are checked within the decoder's limits by a reduced decode, a bounded number
// of pixels at a time, so a run's memory stays small whatever headers claim. Once
// options.http.stop is set, downloads under way end, no row starts, and the summary tells the
// check was interrupted; rows cut short are neither printed nor noted. Returns 0 when every row
// gave a picture, else 1.
int CheckWebcams(const std::vector<int>& indices, const WebcamCatalogue& catalogue,
                 const WebcamCheckOptions& options, std::ostream& out,
                 WebcamHealth* health = nullptr);

} // namespace orvenda
