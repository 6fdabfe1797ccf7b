#pragma once

class QPainter;
class QWidget;

namespace orvenda {

// Paints the style's focus frame around a control that opens a menu from the keyboard, while
// it has the focus.
void PaintFocusFrame(QWidget* control, QPainter& painter);

} // namespace orvenda
