#pragma once

#include "controls/png_picture.h"

#include <QMouseEvent>

#include <cstdint>

namespace orvenda {

// The picture set of a TPngButton.
enum class TTypeButton : std::uint8_t { pbOk, pbClose, pbCancel };

// A push button drawn entirely by its up, hover and pressed pictures.
class TPngButton : public PngPicture {
    Q_OBJECT
public:
    explicit TPngButton(QWidget* parent = nullptr,
                        QString pictureRoot = QString::fromLatin1(DefaultPictureRoot));

    TTypeButton TypeButton() const { return typeButton_; }
    // Shows the up picture of the new set; raises no event. Throws if it cannot be shown.
    void SetTypeButton(TTypeButton value);
    bool MouseInside() const { return mouseInside_; }

    // Names of the up, hover and pressed pictures of a set.
    static QString UpPicture(TTypeButton type);
    static QString HoverPicture(TTypeButton type);
    static QString PressPicture(TTypeButton type);

Q_SIGNALS:
    // Left button pressed and released over the control; raised while "pressed" still shows.
    void OnClick();
    void OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void OnMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void OnMouseEnter();
    void OnMouseExit();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PointerEntered();
    void PointerLeft();
    void Pressed(QMouseEvent* event);

    TTypeButton typeButton_ = TTypeButton::pbOk;
    bool mouseInside_ = false;
    Qt::MouseButtons held_; // buttons pressed over the control and not yet released
};

} // namespace orvenda
