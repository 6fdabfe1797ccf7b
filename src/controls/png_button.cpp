#include "controls/png_button.h"

#include <QKeyEvent>

namespace orvenda {

namespace {

QString SetPrefix(TTypeButton type) {
    switch (type) {
    case TTypeButton::pbClose:
        return QStringLiteral("CLOSE");
    case TTypeButton::pbCancel:
        return QStringLiteral("CANCEL");
    case TTypeButton::pbOk:
        break;
    }
    return QStringLiteral("OK");
}

} // namespace

QString TPngButton::UpPicture(TTypeButton type) {
    return SetPrefix(type) + QStringLiteral("UP");
}
QString TPngButton::HoverPicture(TTypeButton type) {
    return SetPrefix(type) + QStringLiteral("HOVER");
}
QString TPngButton::PressPicture(TTypeButton type) {
    return SetPrefix(type) + QStringLiteral("PRESS");
}

TPngButton::TPngButton(QWidget* parent, QString pictureRoot)
    : PngPicture(parent, std::move(pictureRoot)) {
    setMouseTracking(true); // to follow the pointer out and back in while a button is held
    setFocusPolicy(Qt::TabFocus);
    ShowPicture(UpPicture(typeButton_));
}

void TPngButton::SetTypeButton(TTypeButton value) {
    typeButton_ = value;
    ShowPicture(UpPicture(typeButton_));
}

void TPngButton::PointerEntered() {
    if (mouseInside_) {
        return;
    }
    mouseInside_ = true;
    TryShowPicture(HoverPicture(typeButton_));
    Q_EMIT OnMouseEnter();
}

void TPngButton::PointerLeft() {
    if (!mouseInside_) {
        return;
    }
    mouseInside_ = false;
    TryShowPicture(UpPicture(typeButton_));
    Q_EMIT OnMouseExit();
}

void TPngButton::enterEvent(QEnterEvent*) {
    PointerEntered();
}

void TPngButton::leaveEvent(QEvent*) {
    PointerLeft();
}

void TPngButton::mouseMoveEvent(QMouseEvent* event) {
    // While a button is held the widget keeps the mouse, and Qt delays Enter/Leave until the
    // release; follow the pointer here so the look changes as it crosses the edge.
    if (rect().contains(event->position().toPoint())) {
        PointerEntered();
    } else {
        PointerLeft();
    }
}

void TPngButton::Pressed(QMouseEvent* event) {
    held_ |= event->button();
    TryShowPicture(PressPicture(typeButton_));
    const QPoint at = event->position().toPoint();
    Q_EMIT OnMouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void TPngButton::mousePressEvent(QMouseEvent* event) {
    Pressed(event);
}

void TPngButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // No double clicks: a quick second press is an ordinary press. Qt may already have
    // delivered that press on its own; then the double-click notice adds nothing.
    if (!(held_ & event->button())) {
        Pressed(event);
    }
}

void TPngButton::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasHeld = (held_ & event->button()) != 0;
    held_ &= ~Qt::MouseButtons(event->button());
    const QPoint at = event->position().toPoint();
    if (wasHeld && event->button() == Qt::LeftButton && rect().contains(at)) {
        Q_EMIT OnClick();
    }
    TryShowPicture(mouseInside_ ? HoverPicture(typeButton_) : UpPicture(typeButton_));
    Q_EMIT OnMouseUp(event->button(), event->modifiers(), at.x(), at.y());
}

void TPngButton::keyPressEvent(QKeyEvent* event) {
    if (IsActivationKey(event)) {
        Q_EMIT OnClick();
    } else {
        PngPicture::keyPressEvent(event);
    }
}

} // namespace orvenda
