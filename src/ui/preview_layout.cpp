#include "ui/preview_layout.h"

#include "catalogue/wallpaper_layouts.h"

#include <array>

namespace orvenda {

namespace {

// Where one kind of control sits: its left per column and its top per row of the layout.
struct Placement {
    std::array<int, 3> left;
    std::array<int, 3> top;
    QSize size; // 0 where the control sizes itself
};

// The preview of one layout; its columns are the layout's cells per side.
struct LayoutTable {
    int id;
    Placement frame, picture, category, caption, previous, next;
    QPoint loaderOffset;  // from the picture's top left
    int captionPixelSize; // 0 without captions
    bool handCursor;      // the picture shows a pointing hand
};

// Layout 9's cells repeat at a fixed pitch.
constexpr std::array<int, 3> Pitch(int first, int step) {
    return {first, first + step, first + 2 * step};
}

constexpr QSize kArrow(23, 18);
constexpr QSize kAuto(0, 0);

const LayoutTable kPreviews[] = {
    {1,
     {{10}, {11}, {605, 435}},
     {{21}, {22}, {582, 390}},
     {{25}, {420}, kAuto},
     {{130}, {420}, {400, 0}},
     {{557}, {418}, kArrow},
     {{581}, {418}, kArrow},
     {265, 170},
     11,
     true},

    // Column 1 lies 304 pixels right of column 0 for some controls and 305 for others, so the
    // table keeps both columns rather than a pitch.
    {4,
     {{13, 317}, {12, 232}, {295, 211}},
     {{22, 326}, {21, 241}, {277, 170}},
     {{23, 327}, {200, 420}, kAuto},
     {{110, 415}, {201, 421}, {135, 0}},
     {{250, 555}, {196, 416}, kArrow},
     {{274, 579}, {196, 416}, kArrow},
     {110, 60},
     9, // 7 points is 9 pixels at 96 dots per inch
     false},

    {9,
     {Pitch(8, 204), Pitch(0, 150), {204, 151}},
     {Pitch(17, 204), Pitch(9, 150), {186, 114}},
     {Pitch(20, 204), Pitch(128, 150), kAuto},
     {{}, {}, kAuto}, // no captions
     {Pitch(156, 204), Pitch(124, 150), kArrow},
     {Pitch(180, 204), Pitch(124, 150), kArrow},
     {65, 30},
     0,
     false},
};

const LayoutTable* PreviewOf(int layout) {
    for (const LayoutTable& table : kPreviews)
        if (table.id == layout)
            return &table;
    return nullptr;
}

} // namespace

PreviewSlotGeometry PreviewGeometry(int layout, int slot) {
    const WallpaperLayout* cells = FindLayout(layout);
    const LayoutTable* table = PreviewOf(layout);
    if (!cells || !table || slot < 1 || slot > cells->SlotCount())
        return {};
    const LayoutTable& t = *table;
    const int column = (slot - 1) % cells->cellsPerSide;
    const int row = (slot - 1) / cells->cellsPerSide;
    auto at = [&](const Placement& p) { return QRect(QPoint(p.left[column], p.top[row]), p.size); };
    PreviewSlotGeometry g;
    g.frame = at(t.frame);
    g.picture = at(t.picture);
    g.category = at(t.category).topLeft();
    if (t.caption.size.width() > 0)
        g.caption = at(t.caption);
    g.previous = at(t.previous);
    g.next = at(t.next);
    g.loader = g.picture.topLeft() + t.loaderOffset;
    return g;
}

int CaptionPixelSize(int layout) {
    const LayoutTable* table = PreviewOf(layout);
    return table ? table->captionPixelSize : 0;
}

bool PreviewShowsHandCursor(int layout) {
    const LayoutTable* table = PreviewOf(layout);
    return table && table->handCursor;
}

} // namespace orvenda
