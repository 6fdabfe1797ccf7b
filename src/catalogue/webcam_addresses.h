// Where each webcam's picture is fetched from: the table's addresses, with the corrections a
// user may keep in "webcams.ini" in the data folder, so that a camera whose operator moved its
// picture can be mended without a new release.
#pragma once

#include "catalogue/webcam_table.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvenda {

struct WebcamAddress {
    std::string PictureUrl;
    std::string RefererUrl; // empty: no Referer
};

class WebcamAddresses {
public:
    // The table's own addresses.
    WebcamAddresses();

    // The address of a row; an index outside the table gives row 0's.
    const WebcamAddress& Of(int index) const;

    // Takes the corrections of an INI text: a section "[<index>]" per row (0 to 102) with
    // "PictureUrl=" and "Referer=" (names in any letter case; an empty Referer means none).
    // Only http and https addresses are taken. Blank lines and lines starting with ';' or '#'
    // are comments. Anything else is skipped; the result has one warning per skipped line for
    // the first kMaxWarnings of them, then one that counts the rest. Text from the file in a
    // warning has its control bytes escaped (EscapedForTerminal).
    std::vector<std::string> Apply(const std::string& iniText);

    // Apply on the content of file; a missing file changes nothing and warns of nothing. A file
    // larger than kMaxFileSize, or one that is not a regular file (a FIFO is never waited on),
    // is not read: one warning says so.
    std::vector<std::string> ApplyFile(const std::string& file);

    static constexpr int kMaxWarnings = 10;
    static constexpr std::int64_t kMaxFileSize = 1024 * 1024;

private:
    std::array<WebcamAddress, WebcamCount> rows_;
};

// The table's own addresses, built once.
const WebcamAddresses& TableWebcamAddresses();

} // namespace orvenda
