#include "catalogue/webcam_table.h"

namespace orvenda {
namespace {

struct CategoryInfo {
    const char* Caption;
    int Id;
};

// Indexed by the internal value; Id is the category menu's numbering.
constexpr CategoryInfo kCategories[CategoryCount] = {
    {"All category", 1}, {"Mountains", 9}, {"Landscape", 7}, {"Ocean", 10},
    {"Sea", 13},         {"Beach", 3},     {"City", 5},      {"Way", 16},
    {"Tech", 14},        {"Lake", 8},      {"River", 12},    {"Forest", 6},
    {"Port", 11},        {"Village", 15},  {"Castles", 4},   {"HD", 2},
};

bool ValidCategory(int category) {
    return category >= 0 && category < CategoryCount;
}

} // namespace

std::string CaptionOf(const WebcamRecord& row) {
    return row.Country + ", " + row.Name;
}

bool RowInCategory(const WebcamRecord& row, int category) {
    if (!ValidCategory(category))
        return false;
    if (category == static_cast<int>(Category::All))
        return true;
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
    for (int c = 1; c < CategoryCount; ++c) {
        if (caption == kCategories[c].Caption)
            return static_cast<Category>(c);
    }
    return std::nullopt;
}

} // namespace orvenda
