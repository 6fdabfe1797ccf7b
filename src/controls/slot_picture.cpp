/*
 * Draws a picture stretched over the whole widget, then the focus frame on top; setting a picture
 * stores it and schedules a repaint.
 */
#include "controls/slot_picture.h"

#include "controls/focus_frame.h"

#include <QPainter>

namespace orvenda {

void SlotPicture::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void SlotPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!picture_.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), picture_); // stretched, aspect ratio not kept
    }
    PaintFocusFrame(this, painter);
}

} // namespace orvenda
