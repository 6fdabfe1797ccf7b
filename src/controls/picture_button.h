#pragma once

#include "controls/picture_widget.h"

#include <QMouseEvent>

#include <cstdint>

namespace orvenda {

// The picture set of a PictureButton.
enum class ButtonKind : std::uint8_t { Ok, Close, Cancel };

// A push button drawn entirely by its up, hover and pressed pictures.
class PictureButton : public PictureWidget {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr,
                           QString pictureRoot = QString::fromLatin1(DefaultPictureRoot));

    ButtonKind Kind() const { return kind_; }
    // Shows the up picture of the new set; raises no event. Throws if it cannot be shown.
    void SetKind(ButtonKind value);
    bool MouseInside() const { return mouseInside_; }

    // Names of the up, hover and pressed pictures of a set.
    static QString UpPicture(ButtonKind type);
    static QString HoverPicture(ButtonKind type);
    static QString PressPicture(ButtonKind type);

Q_SIGNALS:
    // Left button pressed and released over the control; raised while "pressed" still shows.
    void Clicked();
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseEntered();
    void MouseLeft();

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

    ButtonKind kind_ = ButtonKind::Ok;
    bool mouseInside_ = false;
    Qt::MouseButtons held_; // buttons pressed over the control and not yet released
};

} // namespace orvenda
