// The wallpaper layouts: one row per layout, read by the settings, the composer, the refresh
// engine, the options window and its preview. A new layout is one more row here, plus its
// frame artwork and its preview positions (ui/preview_layout.cpp).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace orvenda {

struct WallpaperLayout {
    // The number the user chooses: the count of pictures, the value of "CurrentFrames" in
    // settings.ini and the name of the layout's folder in the picture cache.
    int id;
    // The wallpaper is cut into cellsPerSide x cellsPerSide cells, one picture each.
    int cellsPerSide;
    // The slot keys of settings.ini are "WebIndex" and "WebCat" followed by this suffix, and by
    // the slot's number where the layout has more than one slot ("WebIndex1", "WebIndex4_2").
    const char* keySuffix;
    // Index of the layout's slot 1 in Settings::SlotWebcam and Settings::SlotCategory; the
    // layouts' slots follow each other there in the order of this table.
    int firstElement;
    // The embedded picture drawn around each picture of the preview.
    const char* framePicture;
    // The composer scales the single big picture smoothly; grids scale by nearest pixel.
    bool smoothScaling;

    constexpr int SlotCount() const { return cellsPerSide * cellsPerSide; }
};

inline constexpr std::array<WallpaperLayout, 3> kWallpaperLayouts{{
    {1, 1, "1", 0, "FRAME1", true},
    {4, 2, "4_", 1, "FRAME4", false},
    {9, 3, "9_", 5, "FRAME9", false},
}};

// Number of slot elements across all layouts (the length of the settings' slot arrays).
inline constexpr int SlotElementCount =
    kWallpaperLayouts.back().firstElement + kWallpaperLayouts.back().SlotCount();

// The most slots any layout has.
inline constexpr int kMaxSlotCount = [] {
    int most = 0;
    for (const WallpaperLayout& layout : kWallpaperLayouts)
        most = layout.SlotCount() > most ? layout.SlotCount() : most;
    return most;
}();

// The row of a layout id, or null when there is no such layout.
const WallpaperLayout* FindLayout(int id);

// Number of slots of a layout; 0 for any id that is not a layout.
int SlotCountOf(int layout);

// 0-based element of Settings::SlotWebcam/SlotCategory for slot 1..n of a layout, or -1.
int SlotElement(int layout, int slot);

// The settings-key suffix of an element ("1", "4_1" ... "9_9"); empty outside 0..count-1.
std::string SlotKeySuffix(int element);

// The layout ids in table order.
std::vector<int> LayoutIds();

} // namespace orvenda
