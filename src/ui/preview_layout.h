#pragma once

#include "catalogue/wallpaper_layouts.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace orvenda {

// The panel the preview is drawn on; every layout's preview grid lies inside it.
inline constexpr QSize kPreviewPanelSize(623, 456);

// Where the preview controls of one slot sit on the preview panel. Sizes of the labels that
// size themselves are left to them; `caption` has width 0 in layouts without webcam captions.
struct PreviewSlotGeometry {
    QRect frame;
    QRect picture;
    QPoint category;
    QRect caption; // left, top and width (height 0: it follows the font)
    QRect previous;
    QRect next;
    QPoint loader; // top left of the slot's loader
};

// The geometry of slot 1..n of a layout's preview grid; an empty geometry for any other slot.
PreviewSlotGeometry PreviewGeometry(const WallpaperLayout& layout, int slot);

// The same for a layout id; an empty geometry for an id that is not a layout. For the window's
// preview, which still holds the id.
PreviewSlotGeometry PreviewGeometry(int layout, int slot);

// Pixel height of the webcam caption's font in a layout with captions; 0 without.
int CaptionPixelSize(int layout);

// Whether the slot pictures of a layout show a pointing hand (they open the webcam menu on a
// left click as well).
bool PreviewShowsHandCursor(int layout);

} // namespace orvenda
