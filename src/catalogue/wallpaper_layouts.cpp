/*
 * Answers lookups by walking the constant layout table, so an unknown id or slot yields null, 0,
 * -1 or an empty text.
 */
#include "catalogue/wallpaper_layouts.h"

namespace orvenda {

const WallpaperLayout* FindLayout(int id) {
    for (const WallpaperLayout& layout : kWallpaperLayouts)
        if (layout.id == id)
            return &layout;
    return nullptr;
}

int SlotCountOf(int layout) {
    const WallpaperLayout* row = FindLayout(layout);
    return row ? row->SlotCount() : 0;
}

int StoredSlot(int layout, int slot) {
    const WallpaperLayout* row = FindLayout(layout);
    return row ? row->StoredSlot(slot) : -1;
}

std::string SlotKeySuffix(int storedSlot) {
    for (const WallpaperLayout& layout : kWallpaperLayouts) {
        // Stored slot 5 gives 5 in layout 4, past its 4 slots, then 5 - 5 + 1 = 1 in layout 9,
        // hence "9_1".
        const int slot = storedSlot - layout.firstStoredSlot + 1;
        if (slot < 1 || slot > layout.SlotCount())
            continue;
        return layout.SlotCount() == 1 ? std::string(layout.keySuffix)
                                       : layout.keySuffix + std::to_string(slot);
    }
    return {};
}

std::vector<int> LayoutIds() {
    std::vector<int> ids;
    for (const WallpaperLayout& layout : kWallpaperLayouts)
        ids.push_back(layout.id);
    return ids;
}

} // namespace orvenda
