#pragma once

#include "controls/png_toggle.h"

namespace orvenda {

// An on/off slider switch.
class TPngSwitch : public PngToggle {
    Q_OBJECT
public:
    explicit TPngSwitch(QWidget* parent = nullptr,
                        QString pictureRoot = QString::fromLatin1(DefaultPictureRoot));
};

} // namespace orvenda
