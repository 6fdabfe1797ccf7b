#include "controls/png_button.h"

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
    ShowPicture(UpPicture(m_typeButton));
}

void TPngButton::SetTypeButton(TTypeButton value) {
    m_typeButton = value;
    ShowPicture(UpPicture(m_typeButton));
}

void TPngButton::PointerEntered() {
    if (m_mouseInside) {
        return;
    }
    m_mouseInside = true;
    TryShowPicture(HoverPicture(m_typeButton));
    Q_EMIT OnMouseEnter();
}

void TPngButton::PointerLeft() {
    if (!m_mouseInside) {
        return;
    }
    m_mouseInside = false;
    TryShowPicture(UpPicture(m_typeButton));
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
    m_held |= event->button();
    TryShowPicture(PressPicture(m_typeButton));
    const QPoint at = event->position().toPoint();
    Q_EMIT OnMouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void TPngButton::mousePressEvent(QMouseEvent* event) {
    Pressed(event);
}

void TPngButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // No double clicks: a quick second press is an ordinary press. Qt may already have
    // delivered that press on its own; then the double-click notice adds nothing.
    if (!(m_held & event->button())) {
        Pressed(event);
    }
}

void TPngButton::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasHeld = (m_held & event->button()) != 0;
    m_held &= ~Qt::MouseButtons(event->button());
    const QPoint at = event->position().toPoint();
    if (wasHeld && event->button() == Qt::LeftButton && rect().contains(at)) {
        Q_EMIT OnClick();
    }
    TryShowPicture(m_mouseInside ? HoverPicture(m_typeButton) : UpPicture(m_typeButton));
    Q_EMIT OnMouseUp(event->button(), event->modifiers(), at.x(), at.y());
}

} // namespace orvenda
