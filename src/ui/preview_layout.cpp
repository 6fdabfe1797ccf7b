#include "ui/preview_layout.h"

#include "platform/data_files.h"

#include <array>

namespace orvenda {

namespace {

// Where one kind of control sits: its left per column and its top per row of the layout.
struct Placement {
    std::array<int, 3> left;
    std::array<int, 3> top;
    QSize size; // 0 where the control sizes itself
};

struct LayoutTable {
    int columns;
    Placement frame, picture, category, caption, previous, next;
    QPoint loaderOffset; // from the picture's top left
};

// Layout 9's cells repeat at a fixed pitch.
constexpr std::array<int, 3> Pitch(int first, int step) {
    return {first, first + step, first + 2 * step};
}

constexpr QSize kArrow(23, 18);
constexpr QSize kAuto(0, 0);

const LayoutTable kLayout1{1,
                           {{10}, {11}, {605, 435}},
                           {{21}, {22}, {582, 390}},
                           {{25}, {420}, kAuto},
                           {{130}, {420}, {400, 0}},
                           {{557}, {418}, kArrow},
                           {{581}, {418}, kArrow},
                           {265, 170}};

// Column 1 lies 304 pixels right of column 0 for some controls and 305 for others, so the
// table keeps both columns rather than a pitch.
const LayoutTable kLayout4{2,
                           {{13, 317}, {12, 232}, {295, 211}},
                           {{22, 326}, {21, 241}, {277, 170}},
                           {{23, 327}, {200, 420}, kAuto},
                           {{110, 415}, {201, 421}, {135, 0}},
                           {{250, 555}, {196, 416}, kArrow},
                           {{274, 579}, {196, 416}, kArrow},
                           {110, 60}};

const LayoutTable kLayout9{3,
                           {Pitch(8, 204), Pitch(0, 150), {204, 151}},
                           {Pitch(17, 204), Pitch(9, 150), {186, 114}},
                           {Pitch(20, 204), Pitch(128, 150), kAuto},
                           {{}, {}, kAuto}, // no captions
                           {Pitch(156, 204), Pitch(124, 150), kArrow},
                           {Pitch(180, 204), Pitch(124, 150), kArrow},
                           {65, 30}};

} // namespace

PreviewSlotGeometry PreviewGeometry(int layout, int slot) {
    if (slot < 1 || slot > SlotCountOf(layout))
        return {};
    const LayoutTable& t = layout == 1 ? kLayout1 : layout == 4 ? kLayout4 : kLayout9;
    const int column = (slot - 1) % t.columns;
    const int row = (slot - 1) / t.columns;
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
    // 7 points in layout 4 is 9 pixels at 96 dots per inch.
    return layout == 1 ? 11 : 9;
}

} // namespace orvenda
