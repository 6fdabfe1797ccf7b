#pragma once

#include "controls/picture_toggle.h"

namespace orvenda {

// A radio button: round, with a green dot when checked. It forms no group by itself.
class PictureRadio : public PictureToggle {
    Q_OBJECT
public:
    explicit PictureRadio(QWidget* parent = nullptr,
                          QString pictureRoot = QString::fromLatin1(DefaultPictureRoot));
};

} // namespace orvenda
