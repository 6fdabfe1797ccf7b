#pragma once

#include "controls/picture_toggle.h"

namespace orvenda {

// An on/off slider switch.
class PictureSwitch : public PictureToggle {
    Q_OBJECT
public:
    explicit PictureSwitch(QWidget* parent = nullptr,
                           QString pictureRoot = QString::fromLatin1(DefaultPictureRoot));
};

} // namespace orvenda
