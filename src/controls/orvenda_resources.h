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

// Every embedded picture with the size it is drawn at.
const std::vector<ResourcePicture>& OrvendaResourcePictures();

} // namespace orvenda
