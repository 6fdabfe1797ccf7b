// The wallpaper layouts: one row per layout, read by the settings, the composer, the refresh
// engine, the options window and its preview. A new layout is one more row here (its cells, its
// first-run cameras and its preview grid), plus its frame artwork in resources/orvenda.qrc.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

namespace orvenda {

// The most cells per side the preview grid has room for.
inline constexpr int kMaxCellsPerSide = 3;

// Where one kind of preview control sits on the preview panel, in pixels at 96 dots per inch:
// its left per column and its top per row of the layout's cells. Width and height are 0 where
// the control sizes itself.
struct PreviewPlacement {
    std::array<int, kMaxCellsPerSide> left;
    std::array<int, kMaxCellsPerSide> top;
    int width = 0;
    int height = 0;
};

// The preview of one layout: its columns and rows are the layout's cells.
struct PreviewGrid {
    PreviewPlacement frame, picture, category, caption, previous, next;
    int loaderLeft, loaderTop; // from the picture's top left
    int captionPixelSize;      // 0 without webcam captions
    bool handCursor;           // the picture shows a pointing hand (a left click opens its menu)
};

struct WallpaperLayout {
    // The number the user chooses: the count of pictures, the value of "CurrentFrames" in
    // settings.ini and the name of the layout's folder in the picture cache.
    int id;
    // The wallpaper is cut into cellsPerSide x cellsPerSide cells, one picture each.
    int cellsPerSide;
    // The slot keys of settings.ini are "WebIndex" and "WebCat" followed by this suffix, and by
    // the slot's number where the layout has more than one slot ("WebIndex1", "WebIndex4_2").
    const char* keySuffix;
    // The embedded picture drawn around each picture of the preview, at the size of
    // preview.frame.
    const char* framePicture;
    // The composer scales the single big picture smoothly; grids scale by nearest pixel.
    bool smoothScaling;
    // The catalogue rows of slot 1..n on a first run; exactly one per slot.
    std::span<const int> firstRunWebcams;
    PreviewGrid preview;
    // Index of the layout's slot 1 in Settings::SlotWebcam and Settings::SlotCategory; the
    // layouts' slots follow each other there in the order of the table (computed).
    int firstStoredSlot = 0;

    constexpr int SlotCount() const { return cellsPerSide * cellsPerSide; }
    // 0-based stored slot of Settings::SlotWebcam/SlotCategory for slot 1..n, or -1.
    constexpr int StoredSlot(int slot) const {
        return slot < 1 || slot > SlotCount() ? -1 : firstStoredSlot + slot - 1;
    }
};

namespace layout_rows {

// Layout 9's cells repeat at a fixed pitch.
constexpr std::array<int, kMaxCellsPerSide> Pitch(int first, int step) {
    return {first, first + step, first + 2 * step};
}

inline constexpr int kArrowWidth = 23;
inline constexpr int kArrowHeight = 18;

inline constexpr std::array<int, 1> kFirstRun1{2};
inline constexpr std::array<int, 4> kFirstRun4{2, 21, 75, 99};
inline constexpr std::array<int, 9> kFirstRun9{2, 21, 75, 99, 55, 102, 100, 97, 24};

// The slots of each layout follow those of the layouts before it.
template <std::size_t N>
constexpr std::array<WallpaperLayout, N> Numbered(std::array<WallpaperLayout, N> rows) {
    int next = 0;
    for (WallpaperLayout& row : rows) {
        row.firstStoredSlot = next;
        next += row.SlotCount();
    }
    return rows;
}

} // namespace layout_rows

inline constexpr auto kWallpaperLayouts = layout_rows::Numbered(std::to_array<WallpaperLayout>({
    {1,
     1,
     "1",
     "frame_1",
     true,
     layout_rows::kFirstRun1,
     {{{10}, {11}, 605, 435},
      {{21}, {22}, 582, 390},
      {{25}, {420}},
      {{130}, {420}, 400, 0},
      {{557}, {418}, layout_rows::kArrowWidth, layout_rows::kArrowHeight},
      {{581}, {418}, layout_rows::kArrowWidth, layout_rows::kArrowHeight},
      265,
      170,
      11,
      true}},
    // Column 1 lies 304 pixels right of column 0 for some controls and 305 for others, so the
    // grid keeps both columns rather than a pitch.
    {4,
     2,
     "4_",
     "frame_4",
     false,
     layout_rows::kFirstRun4,
     {{{13, 317}, {12, 232}, 295, 211},
      {{22, 326}, {21, 241}, 277, 170},
      {{23, 327}, {200, 420}},
      {{110, 415}, {201, 421}, 135, 0},
      {{250, 555}, {196, 416}, layout_rows::kArrowWidth, layout_rows::kArrowHeight},
      {{274, 579}, {196, 416}, layout_rows::kArrowWidth, layout_rows::kArrowHeight},
      110,
      60,
      9, // 7 points is 9 pixels at 96 dots per inch
      false}},
    {9,
     3,
     "9_",
     "frame_9",
     false,
     layout_rows::kFirstRun9,
     {{layout_rows::Pitch(8, 204), layout_rows::Pitch(0, 150), 204, 151},
      {layout_rows::Pitch(17, 204), layout_rows::Pitch(9, 150), 186, 114},
      {layout_rows::Pitch(20, 204), layout_rows::Pitch(128, 150)},
      {{}, {}}, // no captions
      {layout_rows::Pitch(156, 204), layout_rows::Pitch(124, 150), layout_rows::kArrowWidth,
       layout_rows::kArrowHeight},
      {layout_rows::Pitch(180, 204), layout_rows::Pitch(124, 150), layout_rows::kArrowWidth,
       layout_rows::kArrowHeight},
      65,
      30,
      0,
      false}},
}));

// A row whose first-run list is short would fill its last slots with row 0 without a word.
static_assert(std::all_of(kWallpaperLayouts.begin(), kWallpaperLayouts.end(),
                          [](const WallpaperLayout& row) {
                              return std::ssize(row.firstRunWebcams) == row.SlotCount();
                          }),
              "every layout names one first-run camera per slot");
static_assert(std::all_of(kWallpaperLayouts.begin(), kWallpaperLayouts.end(),
                          [](const WallpaperLayout& row) {
                              return row.cellsPerSide >= 1 && row.cellsPerSide <= kMaxCellsPerSide;
                          }),
              "the preview grid has a column and a row per cell");

// Number of stored slots across all layouts (the length of the settings' slot arrays).
inline constexpr int StoredSlotCount =
    kWallpaperLayouts.back().firstStoredSlot + kWallpaperLayouts.back().SlotCount();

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

// 0-based stored slot of Settings::SlotWebcam/SlotCategory for slot 1..n of a layout, or -1.
int StoredSlot(int layout, int slot);

// The settings-key suffix of a stored slot ("1", "4_1" ... "9_9"); empty outside 0..count-1.
std::string SlotKeySuffix(int storedSlot);

// The layout ids in table order.
std::vector<int> LayoutIds();

} // namespace orvenda
