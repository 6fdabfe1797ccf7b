#include "controls/picture_button.h"

#include <QKeyEvent>

namespace orvenda {

namespace {

QString SetPrefix(ButtonKind type) {
    switch (type) {
    case ButtonKind::Close:
        return QStringLiteral("close_");
    case ButtonKind::Cancel:
        return QStringLiteral("cancel_");
    case ButtonKind::Ok:
        break;
    }
    return QStringLiteral("ok_");
}

} // namespace

QString PictureButton::UpPicture(ButtonKind type) {
    return SetPrefix(type) + QStringLiteral("up");
}
QString PictureButton::HoverPicture(ButtonKind type) {
    return SetPrefix(type) + QStringLiteral("hover");
}
QString PictureButton::PressPicture(ButtonKind type) {
    return SetPrefix(type) + QStringLiteral("press");
}

PictureButton::PictureButton(QWidget* parent, QString pictureRoot)
    : PictureWidget(parent, std::move(pictureRoot)) {
    setMouseTracking(true); // to follow the pointer out and back in while a button is held
    setFocusPolicy(Qt::TabFocus);
    ShowPicture(UpPicture(kind_));
}

void PictureButton::SetKind(ButtonKind value) {
    kind_ = value;
    ShowPicture(UpPicture(kind_));
}

void PictureButton::PointerEntered() {
    if (mouseInside_) {
        return;
    }
    mouseInside_ = true;
    TryShowPicture(HoverPicture(kind_));
    Q_EMIT MouseEntered();
}

void PictureButton::PointerLeft() {
    if (!mouseInside_) {
        return;
    }
    mouseInside_ = false;
    TryShowPicture(UpPicture(kind_));
    Q_EMIT MouseLeft();
}

void PictureButton::enterEvent(QEnterEvent*) {
    PointerEntered();
}

void PictureButton::leaveEvent(QEvent*) {
    PointerLeft();
}

void PictureButton::mouseMoveEvent(QMouseEvent* event) {
    // While a button is held the widget keeps the mouse, and Qt delays Enter/Leave until the
    // release; follow the pointer here so the look changes as it crosses the edge.
    if (rect().contains(event->position().toPoint())) {
        PointerEntered();
    } else {
        PointerLeft();
    }
}

void PictureButton::Pressed(QMouseEvent* event) {
    held_ |= event->button();
    TryShowPicture(PressPicture(kind_));
    const QPoint at = event->position().toPoint();
    Q_EMIT MouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
    Pressed(event);
}

void PictureButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // No double clicks: a quick second press is an ordinary press. Qt may already have
    // delivered that press on its own; then the double-click notice adds nothing.
    if (!(held_ & event->button())) {
        Pressed(event);
    }
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasHeld = (held_ & event->button()) != 0;
    held_ &= ~Qt::MouseButtons(event->button());
    const QPoint at = event->position().toPoint();
    if (wasHeld && event->button() == Qt::LeftButton && rect().contains(at)) {
        Q_EMIT Clicked();
    }
    TryShowPicture(mouseInside_ ? HoverPicture(kind_) : UpPicture(kind_));
    Q_EMIT MouseUp(event->button(), event->modifiers(), at.x(), at.y());
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
    if (IsActivationKey(event)) {
        Q_EMIT Clicked();
    } else {
        PictureWidget::keyPressEvent(event);
    }
}

} // namespace orvenda
