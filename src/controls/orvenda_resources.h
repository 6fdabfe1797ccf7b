#pragma once

#include <QSize>
#include <QString>

#include <vector>

namespace orvenda {

// Registers the embedded pictures (":/OKUP", ":/LOADER1", ...). They live in a static library,
// so the program must call this once after creating its QApplication. Safe to call again.
void InitOrvendaResources();

struct ResourcePicture {
    QString Name; // looked up as ":/" + Name
    QSize Size;
};

// Every embedded picture with the size it is drawn at; each has an "@2x" variant of twice the
// size after the single-density ones.
const std::vector<ResourcePicture>& OrvendaResourcePictures();

} // namespace orvenda
