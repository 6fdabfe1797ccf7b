#include "controls/picture_toggle.h"

#include "controls/controls_log.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QtDebug>

#include <exception>

namespace orvenda {

PictureToggle::PictureToggle(QWidget* parent, QString pictureRoot, QString checkedPicture,
                             QString uncheckedPicture)
    : PictureWidget(parent, std::move(pictureRoot)), checkedPicture_(std::move(checkedPicture)),
      uncheckedPicture_(std::move(uncheckedPicture)) {
    setFocusPolicy(Qt::TabFocus);
    ShowPicture(uncheckedPicture_);
}

void PictureToggle::SetChecked(bool value) {
    ShowPicture(value ? checkedPicture_ : uncheckedPicture_);
    checked_ = value;
}

void PictureToggle::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        leftHeld_ = true;
    }
}

void PictureToggle::mouseDoubleClickEvent(QMouseEvent* event) {
    // No double clicks: the second press of a quick pair is an ordinary press.
    mousePressEvent(event);
}

void PictureToggle::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !leftHeld_) {
        return;
    }
    leftHeld_ = false;
    if (!rect().contains(event->position().toPoint())) {
        return;
    }
    Toggle();
}

void PictureToggle::keyPressEvent(QKeyEvent* event) {
    if (IsActivationKey(event)) {
        Toggle();
    } else {
        PictureWidget::keyPressEvent(event);
    }
}

void PictureToggle::Toggle() {
    try {
        SetChecked(!checked_);
    } catch (const std::exception& error) {
        // Qt cannot carry the error through its event loop: report it, keep the old state.
        qCWarning(lcControls, "%s", error.what());
        return;
    }
    Q_EMIT Clicked();
}

} // namespace orvenda
