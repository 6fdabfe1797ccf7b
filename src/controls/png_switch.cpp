/*
 * Names the on and off switch pictures; the behaviour comes from PngToggle.
 */
#include "controls/png_switch.h"

namespace orvenda {

TPngSwitch::TPngSwitch(QWidget* parent, QString pictureRoot)
    : PngToggle(parent, std::move(pictureRoot), QStringLiteral("SWITCHON"),
                QStringLiteral("SWITCHOFF")) {}

} // namespace orvenda
