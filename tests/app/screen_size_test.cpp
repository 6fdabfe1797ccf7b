// The primary screen in device pixels, on Qt's offscreen platform scaled by 2 so that logical
// and device pixels differ.
#include "app/qt_screen_size.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvenda {
namespace {

TEST(ScreenSizeTest, NoApplicationMeansNoScreen) {
    EXPECT_THROW(QtScreenSize().PrimaryScreenSize(), std::runtime_error);
}

TEST(ScreenSizeTest, ReportsDevicePixelsOfThePrimaryScreen) {
    qputenv("QT_SCALE_FACTOR", "2");
    int argc = 1;
    char name[] = "screen_size_test";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    const QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    ASSERT_EQ(primary->devicePixelRatio(), 2.0);
    const ScreenSize size = QtScreenSize().PrimaryScreenSize();
    EXPECT_EQ(size.width, primary->size().width() * 2);
    EXPECT_EQ(size.height, primary->size().height() * 2);
    EXPECT_GT(size.width, 0);
}

// Two screens of other shapes side by side, as Qt's offscreen platform lays them out from a
// configuration file.
TEST(ScreenSizeTest, ReportsEveryMonitorInItsPlace) {
    const std::string config = testing::TempDir() + "orvenda_two_screens.json";
    {
        std::FILE* out = std::fopen(config.c_str(), "w");
        ASSERT_NE(out, nullptr);
        std::fputs(R"({"screens": [
            {"name": "WIDE", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96,
             "logicalBaseDpi": 96, "dpr": 1},
            {"name": "TALL", "x": 1920, "y": 0, "width": 1080, "height": 1920,
             "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})",
                   out);
        std::fclose(out);
    }
    qunsetenv("QT_SCALE_FACTOR");
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.c_str());
    int argc = 1;
    char name[] = "screen_size_test";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    EXPECT_EQ(QtScreenSize().Monitors(),
              (std::vector<MonitorArea>{{0, 0, 1920, 1080}, {1920, 0, 1080, 1920}}));
    std::vector<std::string> named;
    for (const NamedMonitor& m : QtNamedMonitors())
        named.push_back(m.name + " " + std::to_string(m.left) + "," + std::to_string(m.top) + " " +
                        std::to_string(m.width) + "x" + std::to_string(m.height));
    EXPECT_EQ(named, (std::vector<std::string>{"WIDE 0,0 1920x1080", "TALL 1920,0 1080x1920"}));
}

} // namespace
} // namespace orvenda
