/*
 * Converts Qt's screens from logical into device pixels and gives them as one size, a list of
 * places or a list of places with names. The calls read Qt's screens afresh and keep nothing
 * between them. Both lists use the same conversion and are sorted by left edge, then by top.
 * Without a GUI application the size and the plain list throw, while the named list comes back
 * empty.
 */
#include "app/qt_screen_size.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace orvenda {
namespace {

bool HaveGuiApplication() {
    // The cast gives null without an application object and also for a plain QCoreApplication,
    // which has no screens to ask.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// A screen's geometry in device pixels, each multiplied by its own ratio.
MonitorArea DeviceArea(const QScreen* screen) {
    const QRect logical = screen->geometry();
    const qreal ratio = screen->devicePixelRatio();
    // Position and size are each rounded to the nearest pixel: at a ratio of 1.5 a logical width
    // of 1707 gives 2560.5 and so 2561.
    auto device = [ratio](int v) { return static_cast<int>(std::lround(v * ratio)); };
    return MonitorArea{device(logical.x()), device(logical.y()), device(logical.width()),
                       device(logical.height())};
}

// Equal left edges are decided by the top: (0, 0) comes before (0, 1080), and both before (1920,
// 0).
bool LeftThenTop(const MonitorArea& a, const MonitorArea& b) {
    return std::pair(a.left, a.top) < std::pair(b.left, b.top);
}

} // namespace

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
    if (!HaveGuiApplication() || QGuiApplication::screens().isEmpty())
        throw std::runtime_error("There is no screen to make a wallpaper for");
    std::vector<MonitorArea> monitors;
    for (const QScreen* screen : QGuiApplication::screens())
        monitors.push_back(DeviceArea(screen));
    // Qt's order of screens is not their order on the desk.
    std::sort(monitors.begin(), monitors.end(), LeftThenTop);
    return monitors;
}

std::vector<NamedMonitor> QtNamedMonitors() {
    std::vector<std::pair<MonitorArea, std::string>> screens;
    if (HaveGuiApplication())
        for (const QScreen* screen : QGuiApplication::screens())
            screens.emplace_back(DeviceArea(screen), screen->name().toStdString());
    // Only the place is compared, so mirrored screens at the same place keep the order Qt gave
    // them.
    std::stable_sort(screens.begin(), screens.end(),
                     [](const auto& a, const auto& b) { return LeftThenTop(a.first, b.first); });
    std::vector<NamedMonitor> monitors;
    for (const auto& [area, name] : screens)
        monitors.push_back({name, area.left, area.top, area.width, area.height});
    return monitors;
}

SessionInputs SessionInputsOfProcess() {
    // The screens go in as a function, which is not called here.
    return SessionInputs{CurrentEnvironment(), PasswordDatabaseHome(), QtNamedMonitors};
}

} // namespace orvenda
