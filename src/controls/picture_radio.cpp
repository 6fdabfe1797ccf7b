/*
 * Gives the shared two-state toggle its radio pictures; clicks, keys and state are handled in
 * PictureToggle.
 */
#include "controls/picture_radio.h"

namespace orvenda {

PictureRadio::PictureRadio(QWidget* parent, QString pictureRoot)
    : PictureToggle(parent, std::move(pictureRoot), QStringLiteral("radio_checked"),
                    QStringLiteral("radio_unchecked")) {}

} // namespace orvenda
