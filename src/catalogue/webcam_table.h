// What one row of the webcam catalogue holds, and the fixed table of categories.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvenda {

// Internal category order: the value a slot keeps in memory and the bit number in
// WebcamRecord::Categories. The settings file and the category menu use CategoryId instead.
enum class Category : std::uint8_t {
    All = 0,
    Mountains,
    Landscape,
    Ocean,
    Sea,
    Beach,
    City,
    Way,
    Tech,
    Lake,
    River,
    Forest,
    Port,
    Village,
    Castles,
    HD,
};

inline constexpr int CategoryCount = 16;

// Category set: bit n is set when the row belongs to category value n. All is never a member.
using CategorySet = std::uint16_t;

// How sure a row's picture address is.
enum class Evidence {
    Unsure, // no public source shows it
    Scheme, // built by the operator's documented scheme from a camera id known to exist
    Seen,   // the exact address appears in public sources (SeenIn of them)
};

struct WebcamRecord {
    int Index = 0;       // the row number that settings store
    int Source = -1;     // position in the catalogue's source listing; -1 for a user's row
    std::string Name;    // the place, UTF-8
    std::string Country; // UTF-8
    CategorySet Categories = 0;
    std::string PictureUrl;
    std::string RefererUrl;    // may be empty
    bool BrowserAgent = false; // the operator answers browsers only
    std::string Operator;      // who runs the camera, for the credits; may be empty
    std::string PageUrl;       // the camera's public page; may be empty
    Evidence Sureness = Evidence::Unsure;
    int SeenIn = 0; // independent sources that show the address, for Seen
    // Where the camera stands, in decimal degrees (north and east positive): both or neither.
    // Every catalogue row has them; a user's added row may not.
    std::optional<double> Latitude;
    std::optional<double> Longitude;
    std::string Sources; // public places the address was seen, with the newest one's year
    std::string Note;
};

// "Country, Name".
std::string CaptionOf(const WebcamRecord& row);

// True for All, or when category (0..15) is a member of the row's categories.
// Values above 15 match nothing.
bool RowInCategory(const WebcamRecord& row, int category);

// Menu numbering 1..16 <-> internal value 0..15. Out-of-range input maps to All.
int CategoryToId(int category);
int CategoryFromId(int id);

// "All category", "Mountains", ...; out-of-range values give the caption of All.
std::string CategoryCaption(int category);

// The category whose caption is `caption` (exact letters), All excluded; nullopt for any
// other text.
std::optional<Category> CategoryNamed(const std::string& caption);

} // namespace orvenda
