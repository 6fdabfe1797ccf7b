/*
 * Has the control's own style draw its focus rectangle along the control's edge; without the focus
 * nothing is painted.
 */
#include "controls/focus_frame.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>

namespace orvenda {

void PaintFocusFrame(QWidget* control, QPainter& painter) {
    if (!control->hasFocus())
        return;
    QStyleOptionFocusRect option;
    // Takes over the control's state and palette, which styles consult when drawing.
    option.initFrom(control);
    option.rect = control->rect();
    control->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, control);
}

} // namespace orvenda
