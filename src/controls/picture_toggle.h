#pragma once

#include "controls/picture_widget.h"

namespace orvenda {

// A two-state picture control that flips itself on every left click (radio and switch).
class PictureToggle : public PictureWidget {
    Q_OBJECT
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
public:
    bool Checked() const { return checked_; }
    // Shows the picture of the value, then stores it; raises no event. Throws if it cannot
    // be shown (the value then stays as it was).
    void SetChecked(bool value);

    const QString& CheckedPicture() const { return checkedPicture_; }
    const QString& UncheckedPicture() const { return uncheckedPicture_; }

Q_SIGNALS:
    // Raised after Checked has been flipped, so a handler reads the new value.
    void Clicked();

protected:
    PictureToggle(QWidget* parent, QString pictureRoot, QString checkedPicture,
                  QString uncheckedPicture);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Flips Checked and raises Clicked, as a click over the control does.
    void Toggle();

    QString checkedPicture_;
    QString uncheckedPicture_;
    bool checked_ = false;
    bool leftHeld_ = false;
};

} // namespace orvenda
