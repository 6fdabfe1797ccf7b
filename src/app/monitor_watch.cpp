/*
 * Gathers screen changes into one call: each change starts the same single-shot timer afresh, and
 * its timeout calls back. With the default 500 ms, changes at 0, 200 and 400 ms give one call at
 * 900.
 */
#include "app/monitor_watch.h"

#include <QGuiApplication>
#include <QScreen>

namespace orvenda {

MonitorWatch::MonitorWatch(std::function<void()> changed, int settleMs)
    : changed_(std::move(changed)) {
    settle_.setSingleShot(true);
    settle_.setInterval(settleMs);
    connect(&settle_, &QTimer::timeout, this, [this] { changed_(); });
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app == nullptr)
        return;
    connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        // A screen added later needs its own connections, or its later changes would go unheard.
        Watch(screen);
        settle_.start();
    });
    connect(app, &QGuiApplication::screenRemoved, this, [this] { settle_.start(); });
    for (QScreen* screen : QGuiApplication::screens())
        Watch(screen);
}

void MonitorWatch::Watch(QScreen* screen) {
    // A change of the device pixel ratio changes the size in device pixels.
    connect(screen, &QScreen::geometryChanged, this, [this] { settle_.start(); });
    connect(screen, &QScreen::physicalDotsPerInchChanged, this, [this] { settle_.start(); });
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this] { settle_.start(); });
}

} // namespace orvenda
