#pragma once

#include <QPoint>
#include <QRect>

namespace orvenda {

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

// The preview positions of each layout of kWallpaperLayouts. The geometry of slot 1..n of a
// layout; an empty geometry for anything else.
PreviewSlotGeometry PreviewGeometry(int layout, int slot);

// Pixel height of the webcam caption's font in a layout with captions; 0 without.
int CaptionPixelSize(int layout);

// Whether the slot pictures of a layout show a pointing hand (they open the webcam menu on a
// left click as well).
bool PreviewShowsHandCursor(int layout);

} // namespace orvenda
