/*
 * Translates a category between its internal value, its menu id and its caption, and tests whether
 * a row belongs to it. One table indexed by the internal value serves both directions: straight
 * lookup from the value, linear search from an id or a caption. The functions given an internal
 * value check its range before they index or shift with it.
 */
#include "catalogue/webcam_table.h"

#include <QtGlobal> // QT_TRANSLATE_NOOP marks the captions for the window's translations

namespace orvenda {
namespace {

struct CategoryInfo {
    const char* Caption;
    int Id;
};

// Indexed by the internal value; Id is the category menu's numbering.
constexpr CategoryInfo kCategories[CategoryCount] = {
    {QT_TRANSLATE_NOOP("Category", "All category"), 1},
    {QT_TRANSLATE_NOOP("Category", "Mountains"), 9},
    {QT_TRANSLATE_NOOP("Category", "Landscape"), 7},
    {QT_TRANSLATE_NOOP("Category", "Ocean"), 10},
    {QT_TRANSLATE_NOOP("Category", "Sea"), 13},
    {QT_TRANSLATE_NOOP("Category", "Beach"), 3},
    {QT_TRANSLATE_NOOP("Category", "City"), 5},
    {QT_TRANSLATE_NOOP("Category", "Way"), 16},
    {QT_TRANSLATE_NOOP("Category", "Tech"), 14},
    {QT_TRANSLATE_NOOP("Category", "Lake"), 8},
    {QT_TRANSLATE_NOOP("Category", "River"), 12},
    {QT_TRANSLATE_NOOP("Category", "Forest"), 6},
    {QT_TRANSLATE_NOOP("Category", "Port"), 11},
    {QT_TRANSLATE_NOOP("Category", "Village"), 15},
    {QT_TRANSLATE_NOOP("Category", "Castles"), 4},
    {QT_TRANSLATE_NOOP("Category", "HD"), 2},
};

bool ValidCategory(int category) {
    return category >= 0 && category < CategoryCount;
}

} // namespace

std::string CaptionOf(const WebcamRecord& row) {
    return row.Country + ", " + row.Name;
}

bool RowInCategory(const WebcamRecord& row, int category) {
    // Comes before the shift below, which is undefined for a negative count.
    if (!ValidCategory(category))
        return false;
    // All has no bit in the set, so it is answered before the bit test.
    if (category == static_cast<int>(Category::All))
        return true;
    // With Categories 0x0022 bits 1 and 5 are set, so Mountains and Beach match.
    return (row.Categories >> category) & 1u;
}

int CategoryToId(int category) {
    return kCategories[ValidCategory(category) ? category : 0].Id;
}

int CategoryFromId(int id) {
    for (int c = 0; c < CategoryCount; ++c) {
        if (kCategories[c].Id == id)
            return c;
    }
    return static_cast<int>(Category::All);
}

std::string CategoryCaption(int category) {
    return kCategories[ValidCategory(category) ? category : 0].Caption;
}

std::optional<Category> CategoryNamed(const std::string& caption) {
    // Starts at 1 so that the caption of All gives nullopt.
    for (int c = 1; c < CategoryCount; ++c) {
        if (caption == kCategories[c].Caption)
            return static_cast<Category>(c);
    }
    return std::nullopt;
}

} // namespace orvenda
