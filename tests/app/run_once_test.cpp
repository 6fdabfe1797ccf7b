// "orvenda --once": the real program on a real X server, its webcams pointed at a loopback
// server by webcams.ini.
#include "fakes/http_test_server.h"
#include "fakes/program_runner.h"
#include "fakes/qt_test_app.h"
#include "fakes/test_support.h"
#include "platform/data_files.h"
#include "settings/settings.h"
#include "wallpaper/composer_test_support.h"
#include "wallpaper/desktop_test_util.h"
#include "wallpaper/real_desktop_support.h"
#include "wallpaper/wallpaper_composer.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <filesystem>

namespace orvenda {
namespace {

namespace fs = std::filesystem;
using test::HttpTestServer;

class RunOnce : public ::testing::Test {
protected:
    void SetUp() override {
        test::CoreApp();
        if (!test::HaveProgram("Xvfb"))
            GTEST_SKIP() << "Xvfb is not installed";
        xvfb = test::StartXvfb(320, 200);
        ASSERT_FALSE(xvfb->line().empty()) << "Xvfb did not start";
        fs::create_directories(data);
        const fs::path photos = fs::path(ORVENDA_TEST_DATA_DIR) / "photos";
        server.Route("/1.jpg",
                     HttpTestServer::Ok(test::ReadFile(photos / "cam_640x480_boats.jpg")));
        server.Route("/2.jpg",
                     HttpTestServer::Ok(test::ReadFile(photos / "cam_800x600_sunset.jpg")));
        server.Route("/missing.jpg", HttpTestServer::Status(404, "Not Found", ""));
    }

    // Layout 4 on its first run takes rows 2, 21, 75 and 99; each is pointed at a path.
    void PointSlots(const std::vector<std::string>& paths) {
        const int rows[] = {2, 21, 75, 99};
        std::string ini;
        for (int i = 0; i < 4; ++i)
            ini += "[" + std::to_string(rows[i]) + "]\nPictureUrl=" + server.Url(paths[i]) + "\n";
        test::WriteFile(data / kWebcamsFileName, ini);
    }

    test::ProgramOptions Options(QStringList args) {
        test::ProgramOptions options;
        options.args = std::move(args);
        options.home = home.str();
        options.extra.insert(QStringLiteral("DISPLAY"), QString::fromStdString(":" + xvfb->line()));
        options.extra.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QString());
        options.unset = {QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("QT_QPA_PLATFORM")};
        options.runMs = 60'000;
        return options;
    }
    test::ProgramRun Once() {
        return test::RunProgram(QStringLiteral(ORVENDA_BINARY),
                                Options({QStringLiteral("--once")}));
    }

    // The wallpaper of layout 4 that one screen of the given size alone gets from the pictures
    // the program keeps.
    QImage Alone(QSize size) {
        test::TempDir folder;
        Settings settings = FirstRunDefaults();
        settings.DataFolder = folder.str();
        fs::copy(data / "4", folder.path() / "4");
        test::FixedScreen screen(size.width(), size.height());
        test::RecordingSetter setter;
        WallpaperComposer composer(settings, screen, setter);
        composer.ComposeWallpaper(4);
        return QImage(QString::fromStdString(folder.str() + kReadyBitmapName))
            .convertToFormat(QImage::Format_RGB32);
    }

    test::TempDir home;
    fs::path data = home.path() / "data" / "Orvenda";
    std::unique_ptr<test::ServerProcess> xvfb;
    HttpTestServer server;
};

TEST_F(RunOnce, ARoundOfGoodDownloadsSetsTheWallpaperAndSavesNothing) {
    PointSlots({"/1.jpg", "/2.jpg", "/1.jpg", "/2.jpg"});
    const test::ProgramRun run = Once();
    const std::string out = run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << out;
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_NE(out.find("slot " + std::to_string(slot) + ": "), std::string::npos) << out;
    EXPECT_NE(out.find("downloaded (HTTP 200)"), std::string::npos) << out;
    EXPECT_NE(out.find("wallpaper set: " + (data / kReadyBitmapName).string()), std::string::npos)
        << out;
    EXPECT_TRUE(fs::exists(data / kReadyBitmapName));
    EXPECT_EQ(server.Requests().size(), 4u);

    // A second run changes the settings file in no way.
    const std::string settings = test::ReadFile(data / kSettingsFileName);
    EXPECT_EQ(Once().exitCode, 0);
    EXPECT_EQ(test::ReadFile(data / kSettingsFileName), settings);
}

TEST_F(RunOnce, ASlotThatNeverHadAPictureLeavesTheWallpaperAsItWasAndFails) {
    PointSlots({"/1.jpg", "/missing.jpg", "/1.jpg", "/2.jpg"});
    const test::ProgramRun run = Once();
    const std::string out = run.output.toStdString();
    EXPECT_EQ(run.exitCode, 1) << out;
    EXPECT_NE(out.find("slot 2: "), std::string::npos) << out;
    EXPECT_NE(out.find("HTTP 404"), std::string::npos) << out;
    EXPECT_NE(out.find("no wallpaper set"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(data / kReadyBitmapName));
}

// Two monitors of different shapes, one portrait and lower down, as RandR lists them: each
// shows the wallpaper composed at its own size, the rest of the root window is black.
TEST_F(RunOnce, EachMonitorShowsTheLayoutComposedAtItsOwnSize) {
    if (!test::HaveProgram("xrandr"))
        GTEST_SKIP() << "xrandr is not installed";
    const QSize box(1400, 900);
    xvfb = test::StartXvfb(box.width(), box.height());
    ASSERT_FALSE(xvfb->line().empty()) << "Xvfb did not start";
    const std::string display = ":" + xvfb->line();
    const QRect monitors[] = {QRect(0, 0, 800, 600), QRect(800, 100, 600, 800)};
    for (const auto& [name, area] :
         {std::pair{"LEFT", monitors[0]}, std::pair{"RIGHT", monitors[1]}}) {
        const std::string geometry = std::to_string(area.width()) + "/200x" +
                                     std::to_string(area.height()) + "/150+" +
                                     std::to_string(area.x()) + "+" + std::to_string(area.y());
        const auto r = test::Run(
            "xrandr",
            {"--setmonitor", name, geometry, std::string(name) == "LEFT" ? "screen" : "none"},
            {{"DISPLAY", display}});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    PointSlots({"/1.jpg", "/2.jpg", "/1.jpg", "/2.jpg"});
    const test::ProgramRun run = Once();
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();

    const QImage root = test::GrabRootWindow(display, box);
    ASSERT_FALSE(root.isNull());
    QImage want(box, QImage::Format_RGB32);
    want.fill(Qt::black);
    for (const QRect& area : monitors) {
        const QImage alone = Alone(area.size());
        ASSERT_EQ(alone.size(), area.size());
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                want.setPixel(area.x() + x, area.y() + y, alone.pixel(x, y));
    }
    EXPECT_TRUE(test::SamePixels(root, want, QRect(QPoint(0, 0), box)));
}

TEST_F(RunOnce, DoesNothingWhileAnotherCopyRuns) {
    PointSlots({"/1.jpg", "/2.jpg", "/1.jpg", "/2.jpg"});
    test::RunningProgram running(QStringLiteral(ORVENDA_BINARY),
                                 Options({QStringLiteral("/hide")}));
    ASSERT_TRUE(running.Started());
    // Ready once it listens for other starts.
    ASSERT_TRUE(test::ProcessEventsUntil(
        [&] {
            return fs::exists(home.path() / "runtime" / "orvenda.socket") || !running.Running();
        },
        20'000));
    ASSERT_TRUE(running.Running()) << running.Output().toStdString();
    const test::ProgramRun run = Once();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains(QStringLiteral("another copy is running")))
        << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(QStringLiteral("slot 1:"))) << "--once did no round";
}

} // namespace
} // namespace orvenda
