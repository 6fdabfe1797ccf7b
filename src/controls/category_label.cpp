/*
 * Lets QLabel draw the caption first, so that the focus frame lands on top of it.
 */
#include "controls/category_label.h"

#include "controls/focus_frame.h"

#include <QPainter>

namespace orvenda {

void CategoryLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    QPainter painter(this);
    PaintFocusFrame(this, painter);
}

} // namespace orvenda
