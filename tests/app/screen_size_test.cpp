// The primary screen in device pixels, on Qt's offscreen platform scaled by 2 so that logical
// and device pixels differ.
#include "app/qt_screen_size.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <stdexcept>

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

} // namespace
} // namespace orvenda
