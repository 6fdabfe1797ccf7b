/*
 * Turns a layout's preview grid, which keeps left offsets by column and top offsets by row, into
 * the rectangles and points of one slot. The functions that take a layout id look up its table row
 * first and answer empty, 0 or false when there is none.
 */
#include "ui/preview_layout.h"

namespace orvenda {

PreviewSlotGeometry PreviewGeometry(const WallpaperLayout& layout, int slot) {
    if (slot < 1 || slot > layout.SlotCount())
        return {};
    const PreviewGrid& grid = layout.preview;
    // Slots count from 1 along each row: with cellsPerSide 3, slot 6 gives column 2 and row 1.
    const auto column = static_cast<std::size_t>((slot - 1) % layout.cellsPerSide);
    const auto row = static_cast<std::size_t>((slot - 1) / layout.cellsPerSide);
    auto at = [&](const PreviewPlacement& p) {
        return QRect(p.left[column], p.top[row], p.width, p.height);
    };
    PreviewSlotGeometry g;
    g.frame = at(grid.frame);
    g.picture = at(grid.picture);
    g.category = at(grid.category).topLeft();
    if (grid.caption.width > 0)
        g.caption = at(grid.caption);
    g.previous = at(grid.previous);
    g.next = at(grid.next);
    // Loader offsets are relative to the picture's corner, not the panel's.
    g.loader = g.picture.topLeft() + QPoint(grid.loaderLeft, grid.loaderTop);
    return g;
}

PreviewSlotGeometry PreviewGeometry(int layout, int slot) {
    const WallpaperLayout* row = FindLayout(layout);
    return row ? PreviewGeometry(*row, slot) : PreviewSlotGeometry{};
}

int CaptionPixelSize(int layout) {
    const WallpaperLayout* row = FindLayout(layout);
    return row ? row->preview.captionPixelSize : 0;
}

bool PreviewShowsHandCursor(int layout) {
    const WallpaperLayout* row = FindLayout(layout);
    return row && row->preview.handCursor;
}

} // namespace orvenda
