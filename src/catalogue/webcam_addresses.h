// The user's own corrections of the catalogue, kept in "webcams.ini" in the data folder, so
// that a camera whose operator moved its picture can be mended, and a camera added, without a
// new release.
#pragma once

#include "catalogue/webcam_catalogue.h"

#include <string>
#include <vector>

namespace orvenda {

// Takes the corrections of an INI text into catalogue: a section "[<row>]" per row with any of
// "PictureUrl=", "Referer=", "Place=", "Country=", "Categories=", "Operator=", "Page=",
// "Latitude=", "Longitude=" and "Sources=" (names in any letter case; an empty Referer or Page
// means none). A row number that the catalogue lacks (up to kMaxWebcamRow) adds a camera, which
// needs Place, Country and PictureUrl, and has a position only when it gives both Latitude and
// Longitude; Categories lists its categories as the catalogue does. Only http and https
// addresses and degrees in range (ParseDegrees) are taken. Blank lines and lines starting with
// ';' or '#' are comments.
std::vector<std::string> ApplyUserWebcams(WebcamCatalogue& catalogue, const std::string& iniText);
// Anything else is skipped; the result has one warning per skipped line ("line N skipped:
// ...") for the first kMaxUserFileWarnings of them, then one that counts the rest. Text from
// the file in a warning has its control bytes escaped (EscapedForTerminal).
//
// ApplyUserWebcamsFile does the same on the content of file; a missing file changes nothing and
// warns of nothing. A file larger than 1 MB, or one that is not a regular file (a
// FIFO is never waited on), is not read: one warning says so.
std::vector<std::string> ApplyUserWebcamsFile(WebcamCatalogue& catalogue, const std::string& file);

inline constexpr int kMaxUserFileWarnings = 10;

} // namespace orvenda
