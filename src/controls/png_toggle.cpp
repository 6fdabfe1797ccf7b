#include "controls/png_toggle.h"

#include <QMouseEvent>
#include <QtDebug>

#include <exception>

namespace orvenda {

PngToggle::PngToggle(QWidget* parent, QString pictureRoot, QString checkedPicture,
                     QString uncheckedPicture)
    : PngPicture(parent, std::move(pictureRoot)), m_checkedPicture(std::move(checkedPicture)),
      m_uncheckedPicture(std::move(uncheckedPicture)) {
    ShowPicture(m_uncheckedPicture);
}

void PngToggle::SetChecked(bool value) {
    ShowPicture(value ? m_checkedPicture : m_uncheckedPicture);
    m_checked = value;
}

void PngToggle::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_leftHeld = true;
    }
}

void PngToggle::mouseDoubleClickEvent(QMouseEvent* event) {
    // No double clicks: the second press of a quick pair is an ordinary press.
    mousePressEvent(event);
}

void PngToggle::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_leftHeld) {
        return;
    }
    m_leftHeld = false;
    if (!rect().contains(event->position().toPoint())) {
        return;
    }
    try {
        SetChecked(!m_checked);
    } catch (const std::exception& error) {
        // Qt cannot carry the error through its event loop: report it, keep the old state.
        qWarning("%s", error.what());
        return;
    }
    Q_EMIT OnClick();
}

} // namespace orvenda
