#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>

class QWidget;

namespace orvenda {

// The look the parts of the options window share.

// DejaVu Sans stands in for Verdana (the same design family, close metrics) and for the
// dialog font; sizes are character heights in pixels.
QFont UiFont(int pixelSize, bool bold = false);

inline const QColor kPanelColour(0xF2, 0xF4, 0xF8);
inline const QColor kCaptionColour(0x73, 0x7A, 0x87);
inline const QColor kShadowColour(0x49, 0x49, 0x49);
inline const QColor kLineColour(0x62, 0x62, 0x62);

// An embedded picture at the density of the screen (its "@2x" variant above a ratio of 1); a
// missing one would be a build fault, so it is reported.
QPixmap Resource(const char* name, qreal devicePixelRatio);

void SetTextColour(QWidget* widget, const QColor& colour);
void SetBackground(QWidget* widget, const QColor& colour);

} // namespace orvenda
