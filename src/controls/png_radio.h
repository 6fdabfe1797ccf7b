#pragma once

#include "controls/png_toggle.h"

namespace orvenda {

// A radio button: round, with a green dot when checked. It forms no group by itself.
class TPngRadio : public PngToggle {
    Q_OBJECT
public:
    explicit TPngRadio(QWidget* parent = nullptr,
                       QString pictureRoot = QString::fromLatin1(DefaultPictureRoot));
};

} // namespace orvenda
