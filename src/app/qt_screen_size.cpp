#include "app/qt_screen_size.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <stdexcept>

namespace orvenda {

ScreenSize QtScreenSize::PrimaryScreenSize() const {
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    if (screen == nullptr)
        throw std::runtime_error("There is no screen to make a wallpaper for");
    const QSize logical = screen->size();
    const qreal ratio = screen->devicePixelRatio();
    return {static_cast<int>(std::lround(logical.width() * ratio)),
            static_cast<int>(std::lround(logical.height() * ratio))};
}

std::vector<std::string> QtScreenNames() {
    std::vector<std::string> names;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        for (const QScreen* screen : QGuiApplication::screens())
            if (!screen->name().isEmpty())
                names.push_back(screen->name().toStdString());
    return names;
}

} // namespace orvenda
