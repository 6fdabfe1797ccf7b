#pragma once

#include "controls/png_picture.h"

namespace orvenda {

// A two-state picture control that flips itself on every left click (radio and switch).
class PngToggle : public PngPicture {
    Q_OBJECT
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
public:
    bool Checked() const { return m_checked; }
    // Shows the picture of the value, then stores it; raises no event. Throws if it cannot
    // be shown (the value then stays as it was).
    void SetChecked(bool value);

    const QString& CheckedPicture() const { return m_checkedPicture; }
    const QString& UncheckedPicture() const { return m_uncheckedPicture; }

Q_SIGNALS:
    // Raised after Checked has been flipped, so a handler reads the new value.
    void OnClick();

protected:
    PngToggle(QWidget* parent, QString pictureRoot, QString checkedPicture,
              QString uncheckedPicture);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString m_checkedPicture;
    QString m_uncheckedPicture;
    bool m_checked = false;
    bool m_leftHeld = false;
};

} // namespace orvenda
