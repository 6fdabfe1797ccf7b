#include "app/qt_screen_size.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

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

std::vector<MonitorArea> QtScreenSize::Monitors() const {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr ||
        QGuiApplication::screens().isEmpty())
        throw std::runtime_error("There is no screen to make a wallpaper for");
    std::vector<MonitorArea> monitors;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect logical = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        auto device = [ratio](int v) { return static_cast<int>(std::lround(v * ratio)); };
        monitors.push_back(MonitorArea{device(logical.x()), device(logical.y()),
                                       device(logical.width()), device(logical.height())});
    }
    // Qt's order of screens is not their order on the desk.
    std::sort(monitors.begin(), monitors.end(), [](const MonitorArea& a, const MonitorArea& b) {
        return std::pair(a.left, a.top) < std::pair(b.left, b.top);
    });
    return monitors;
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
