#pragma once

#include <QSize>
#include <QString>

#include <vector>

namespace orvenda {

// Registers the embedded pictures (":/ok_up", ":/loader_01", ...). They live in a static library,
// so the program must call this once after creating its QApplication. Safe to call again.
void InitOrvendaResources();

struct ResourcePicture {
    QString Name; // looked up as ":/" + Name
    QSize Size;
};

// Every embedded picture with the size it is drawn at; each has an "@2x" variant of twice the
// size after the single-density ones.
const std::vector<ResourcePicture>& OrvendaResourcePictures();

// The sizes tray hosts ask for (XEmbed hosts commonly 16, 22 or 24 pixels, panels with larger
// icons 32 or 48).
inline constexpr int kTrayPictureSizes[] = {16, 22, 24, 32, 48};

// The name of the loader's frame 1..18: "loader_01" ... "loader_18".
QString LoaderFrameName(int frame);

// The tray picture in each of kTrayPictureSizes: "tray" (16 pixels), "tray_22", "tray_24", ...
const std::vector<ResourcePicture>& TrayPictures();

} // namespace orvenda
