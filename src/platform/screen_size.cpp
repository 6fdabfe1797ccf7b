/*
 * Gives the primary screen's size in device pixels by scaling Qt's logical size, and throws when
 * no GUI application runs or it has no screen.
 */
#include "platform/screen_size.h"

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
    // Rounded, not cut off: 1707 logical pixels at ratio 1.5 are 2560.5, which gives 2561.
    return {static_cast<int>(std::lround(logical.width() * ratio)),
            static_cast<int>(std::lround(logical.height() * ratio))};
}

} // namespace orvenda
