#pragma once

#include <array>
#include <cstdint>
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
inline constexpr int WebcamCount = 103;

// Category set: bit n is set when the row belongs to category value n. All is never a member.
using CategorySet = std::uint16_t;

struct WebcamRecord {
    std::string Name;    // UTF-8
    std::string Country; // UTF-8; its first letter orders the table
    std::string PictureUrl;
    std::string RefererUrl; // may be empty
    CategorySet Categories = 0;
};

using WebcamTableRows = std::array<WebcamRecord, WebcamCount>;

// The fixed catalogue, indexed by the 0-based webcam index. Built once, read-only afterwards.
const WebcamTableRows& WebcamTable();

// Position of a row in the catalogue's source listing, from which the index order was derived
// by the first letter of the country (stable). -1 for an index outside the table.
int WebcamSourcePosition(int index);

// "Country, Name". An index outside 0..102 gives an empty text.
std::string WebcamCaption(int index);

// True for All, or when category (0..15) is a member of the row's categories.
// Values above 15 and indices outside the table match nothing.
bool WebcamInCategory(int index, int category);

// Menu numbering 1..16 <-> internal value 0..15. Out-of-range input maps to All.
int CategoryToId(int category);
int CategoryFromId(int id);

// "All category", "Mountains", ...; out-of-range values give the caption of All.
std::string CategoryCaption(int category);

} // namespace orvenda
