/*
 * Names the checked and unchecked radio pictures; the behaviour comes from PngToggle.
 */
#include "controls/png_radio.h"

namespace orvenda {

TPngRadio::TPngRadio(QWidget* parent, QString pictureRoot)
    : PngToggle(parent, std::move(pictureRoot), QStringLiteral("RADIOCHECKED"),
                QStringLiteral("RADIOUNCHECKED")) {}

} // namespace orvenda
