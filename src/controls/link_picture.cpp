/*
 * Makes a label act as a link: mouse and keyboard both end in the one Clicked signal, and the
 * focus frame is painted over the picture.
 */
#include "controls/link_picture.h"

#include "controls/focus_frame.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace orvenda {

LinkPicture::LinkPicture(QWidget* parent) : QLabel(parent) {
    setFocusPolicy(Qt::StrongFocus); // reachable with Tab, like a link in a page
}

void LinkPicture::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the picture cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT Clicked();
}

void LinkPicture::keyPressEvent(QKeyEvent* event) {
    // Enter on the numeric keypad carries the keypad modifier, so that one is ignored; Ctrl+Enter
    // still goes to QLabel.
    const bool activates = !(event->modifiers() & ~Qt::KeypadModifier) &&
                           (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                            event->key() == Qt::Key_Enter);
    if (!activates) {
        QLabel::keyPressEvent(event);
        return;
    }
    Q_EMIT Clicked();
}

void LinkPicture::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    QPainter painter(this);
    PaintFocusFrame(this, painter);
}

} // namespace orvenda
