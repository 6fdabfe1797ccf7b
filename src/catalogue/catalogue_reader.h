// The strict reader of the catalogue file that is built into the program: any fault in it is
// a fault of the release, so the first one stops the reading with its line.
#pragma once

#include "catalogue/webcam_keys.h"
#include "catalogue/webcam_table.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvenda {

// "line 12: ..." naming the first broken line of the catalogue text.
class CatalogueError : public std::runtime_error {
public:
    CatalogueError(int line, const std::string& why);
    int Line() const { return line_; }

private:
    int line_;
};

// Reads the rows of a catalogue text: one section "[N]" per row, rows numbered from 0 on in
// order, each with every key of kWebcamKeys exactly once (Sources and Note may be left out),
// in any order. Throws CatalogueError for a missing, repeated or unknown key, a row out of
// order, an unknown category, an address that is not http or https, a latitude or longitude
// that ParseDegrees refuses, a value that is not allowed, a
// picture address or source position that another row has, or a line that is no section and
// no "key=value".
std::vector<WebcamRecord> ReadCatalogueRows(std::string_view text);

// The most a latitude and a longitude may be, either way.
inline constexpr double kMaxLatitude = 90;
inline constexpr double kMaxLongitude = 180;

// Decimal degrees as the catalogue writes them ("-33.8523": an optional minus, digits, and
// optionally a point and more digits) within -limit..limit; nullopt for anything else, so that
// "1e2", "+5", "12,5", "nan" or a value out of range never places a camera.
std::optional<double> ParseDegrees(const std::string& text, double limit);

// "Mountains, Lake" as a category set; nullopt naming the first unknown caption in unknown.
std::optional<CategorySet> ParseCategoryList(const std::string& text, std::string& unknown);

} // namespace orvenda
