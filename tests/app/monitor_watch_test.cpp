// Monitor changes on a real X server (Xvfb, RandR monitors laid out with xrandr) as the
// program's Qt sees them: a burst of changes is told once, when it has settled.
#include "app/monitor_watch.h"

#include "fakes/test_support.h"
#include "wallpaper/desktop_test_util.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace orvenda {
namespace {

void ProcessEventsFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(MonitorWatch, AMonitorAddedAndResizedIsToldOnceWhenSettled) {
    if (!test::HaveProgram("Xvfb") || !test::HaveProgram("xrandr"))
        GTEST_SKIP() << "Xvfb or xrandr is not installed";
    const auto xvfb = test::StartXvfb(1400, 900);
    ASSERT_FALSE(xvfb->line().empty()) << "Xvfb did not start";
    const std::string display = ":" + xvfb->line();
    auto xrandr = [&](const std::vector<std::string>& args) {
        const auto r = test::Run("xrandr", args, {{"DISPLAY", display}});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    };
    auto monitor = [&](const std::string& name, const std::string& geometry,
                       const std::string& output) {
        xrandr({"--setmonitor", name, geometry, output});
    };
    monitor("LEFT", "800/200x600/150+0+0", "screen");
    qputenv("DISPLAY", display.c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int argc = 1;
    char name[] = "monitor_watch_test";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    ASSERT_EQ(QGuiApplication::screens().size(), 1);

    int told = 0;
    MonitorWatch watch([&told] { ++told; }, 300);
    // Added, then resized (taken away and set again at its new size).
    monitor("RIGHT", "600/150x800/200+800+0", "none");
    xrandr({"--delmonitor", "RIGHT"});
    monitor("RIGHT", "600/150x900/225+800+0", "none");
    ProcessEventsFor(2000);
    EXPECT_EQ(QGuiApplication::screens().size(), 2);
    EXPECT_EQ(told, 1);

    // Nothing more while nothing changes.
    ProcessEventsFor(1000);
    EXPECT_EQ(told, 1);
}

} // namespace
} // namespace orvenda
