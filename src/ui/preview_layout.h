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

// The geometry of slot 1..n of layout 1, 4 or 9; an empty geometry for anything else.
PreviewSlotGeometry PreviewGeometry(int layout, int slot);

// Pixel height of the webcam caption's font in a layout with captions.
int CaptionPixelSize(int layout);

} // namespace orvenda
