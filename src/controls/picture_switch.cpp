/*
 * Gives the shared two-state toggle its switch pictures; PictureToggle shows the off one first.
 */
#include "controls/picture_switch.h"

namespace orvenda {

PictureSwitch::PictureSwitch(QWidget* parent, QString pictureRoot)
    : PictureToggle(parent, std::move(pictureRoot), QStringLiteral("switch_on"),
                    QStringLiteral("switch_off")) {}

} // namespace orvenda
