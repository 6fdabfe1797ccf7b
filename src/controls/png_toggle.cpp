#include "controls/png_toggle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QtDebug>

#include <exception>

namespace orvenda {

PngToggle::PngToggle(QWidget* parent, QString pictureRoot, QString checkedPicture,
                     QString uncheckedPicture)
    : PngPicture(parent, std::move(pictureRoot)), checkedPicture_(std::move(checkedPicture)),
      uncheckedPicture_(std::move(uncheckedPicture)) {
    setFocusPolicy(Qt::TabFocus);
    ShowPicture(uncheckedPicture_);
}

void PngToggle::SetChecked(bool value) {
    ShowPicture(value ? checkedPicture_ : uncheckedPicture_);
    checked_ = value;
}

void PngToggle::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        leftHeld_ = true;
    }
}

void PngToggle::mouseDoubleClickEvent(QMouseEvent* event) {
    // No double clicks: the second press of a quick pair is an ordinary press.
    mousePressEvent(event);
}

void PngToggle::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !leftHeld_) {
        return;
    }
    leftHeld_ = false;
    if (!rect().contains(event->position().toPoint())) {
        return;
    }
    Toggle();
}

void PngToggle::keyPressEvent(QKeyEvent* event) {
    if (IsActivationKey(event)) {
        Toggle();
    } else {
        PngPicture::keyPressEvent(event);
    }
}

void PngToggle::Toggle() {
    try {
        SetChecked(!checked_);
    } catch (const std::exception& error) {
        // Qt cannot carry the error through its event loop: report it, keep the old state.
        qWarning("%s", error.what());
        return;
    }
    Q_EMIT OnClick();
}

} // namespace orvenda
