// A monitor plugged in while the tray program runs: the real program on Xvfb, whose RandR
// monitors xrandr lays out, its webcams pointed at a loopback server. The timer's rounds are
// 10 minutes apart, so whatever follows the change within the test is the change's own doing.
#include "composer/bmp_reader.h"
#include "composer/wallpaper_composer.h"
#include "fakes/http_test_server.h"
#include "fakes/program_runner.h"
#include "fakes/qt_test_app.h"
#include "fakes/test_support.h"
#include "monitors_reference.h"
#include "platform/data_files.h"
#include "settings/settings.h"
#include "wallpaper/desktop_test_util.h"
#include "wallpaper/real_desktop_support.h"

#include <QElapsedTimer>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <filesystem>

// Sizes in failures as 1400x900, not as bytes.
inline void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << "x" << size.height();
}

namespace orvenda {
namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 60'000; // generous: the machine may be busy
const QSize kBox(1400, 900);    // the X screen, and the monitors' bounding box in the end
// Beside LEFT, RIGHT comes 800 high and then, within the same burst, grows to 900.
const QRect kLeft(0, 0, 800, 600), kRightFirst(800, 0, 600, 800), kRight(800, 0, 600, 900);

// xrandr's geometry of a monitor: width/mm x height/mm + x + y.
std::string Geometry(const QRect& r) {
    return std::to_string(r.width()) + "/" + std::to_string(r.width() / 4) + "x" +
           std::to_string(r.height()) + "/" + std::to_string(r.height() / 4) + "+" +
           std::to_string(r.x()) + "+" + std::to_string(r.y());
}

QSize BitmapSize(const fs::path& file) {
    const BmpFile bmp(file.string());
    return {bmp.Width(), bmp.Height()};
}

class MonitorChange : public ::testing::Test {
protected:
    void SetUp() override {
        test::CoreApp();
        for (const char* program : {"Xvfb", "xrandr"})
            if (!test::HaveProgram(program))
                GTEST_SKIP() << program << " is not installed";
        xvfb = test::StartXvfb(kBox.width(), kBox.height());
        ASSERT_FALSE(xvfb->line().empty()) << "Xvfb did not start";
        display = ":" + xvfb->line();
        // One monitor at first, on the screen's only output.
        Xrandr({"--setmonitor", "LEFT", Geometry(kLeft), "screen"});

        const fs::path photos = fs::path(ORVENDA_TEST_DATA_DIR) / "photos";
        server.Route("/1.jpg",
                     test::HttpTestServer::Ok(test::ReadFile(photos / "cam_640x480_boats.jpg")));
        server.Route("/2.jpg",
                     test::HttpTestServer::Ok(test::ReadFile(photos / "cam_800x600_sunset.jpg")));
        fs::create_directories(data);
        std::string ini;
        for (int row = 1; row <= 4; ++row)
            ini += test::WebcamsIniRow(row, server.Url(row % 2 ? "/1.jpg" : "/2.jpg"));
        test::WriteFile(data / kWebcamsFileName, ini);
        // Refresh 30: a round every 10 minutes.
        test::WriteFile(
            data / kSettingsFileName,
            "[main]\nCurrentFrames=4\nStartUp=0\nDaylightCameras=0\nRefreshTime=30\nWebIndex4_1=1\n"
            "WebIndex4_2=2\nWebIndex4_3=3\nWebIndex4_4=4\n");
    }

    void Xrandr(const std::vector<std::string>& args) {
        const auto r = test::Run("xrandr", args, {{"DISPLAY", display}});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }

    // The program with its window hidden or shown; once its first round has set the
    // wallpaper, composed for LEFT alone.
    std::unique_ptr<test::RunningProgram> Start(bool hidden) {
        test::ProgramOptions options;
        if (hidden)
            options.args << QStringLiteral("/hide"); // first, or it is no option
        options.args << QStringLiteral("--verbose");
        options.home = home.str();
        options.extra.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
        options.extra.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        options.extra.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QString());
        options.unset = {QStringLiteral("WAYLAND_DISPLAY"),
                         QStringLiteral("DBUS_SESSION_BUS_ADDRESS")};
        auto program =
            std::make_unique<test::RunningProgram>(QStringLiteral(ORVENDA_BINARY), options);
        EXPECT_TRUE(program->Started());
        EXPECT_TRUE(test::ProcessEventsUntil(
            [&] { return Sets(*program).size() == 1 || !program->Running(); }, kWaitMs))
            << program->Output().toStdString();
        WaitUntilQuiet(*program);
        EXPECT_EQ(BitmapSize(data / kReadyBitmapName), kLeft.size());
        return program;
    }

    // RIGHT is added, then resized: three changes a moment apart, one burst to the program.
    // How long the burst took, in ms.
    qint64 PlugInRight() {
        QElapsedTimer clock;
        clock.start();
        Xrandr({"--setmonitor", "RIGHT", Geometry(kRightFirst), "none"});
        Xrandr({"--delmonitor", "RIGHT"});
        Xrandr({"--setmonitor", "RIGHT", Geometry(kRight), "none"});
        return clock.elapsed();
    }

    // The files the program has handed to the desktop so far, in order, from its log.
    static QStringList Sets(test::RunningProgram& program) {
        static const QRegularExpression set(QStringLiteral("set on the desktop \\([^)]*\\): (.*)"));
        QStringList files;
        for (const QString& line : program.Output().split(QLatin1Char('\n'))) {
            const auto match = set.match(line);
            if (match.hasMatch())
                files << match.captured(1);
        }
        return files;
    }
    static bool Logged(test::RunningProgram& program, const char* text) {
        return program.Output().contains(QLatin1String(text));
    }

    // Waits until the program has set no wallpaper for quietMs, four times the time it gives a
    // burst of monitor changes to settle.
    static void WaitUntilQuiet(test::RunningProgram& program, int quietMs = 2000) {
        qsizetype sets = Sets(program).size();
        QElapsedTimer quiet;
        quiet.start();
        test::ProcessEventsUntil(
            [&] {
                const qsizetype now = Sets(program).size();
                if (now != sets) {
                    sets = now;
                    quiet.restart();
                }
                return quiet.elapsed() >= quietMs;
            },
            kWaitMs);
    }

    test::TempDir home;
    fs::path data = home.path() / "data" / "Orvenda";
    std::unique_ptr<test::ServerProcess> xvfb;
    std::string display;
    test::HttpTestServer server;
};

// Hidden, no round may come for minutes: the program composes for the new monitors at once,
// once for the whole burst, and the root window shows each monitor's own grid in its place.
TEST_F(MonitorChange, WhileHiddenOneCompositionFollowsABurstAtTheNewVirtualScreensSize) {
    auto program = Start(true);
    ASSERT_EQ(Sets(*program).size(), 1) << program->Output().toStdString();
    const int rounds = test::RoundsStarted(*program);

    const qint64 burstMs = PlugInRight();
    // Waits for what is checked, the new virtual screen's picture handed over, however busy
    // the machine: a composition for a state within the burst may come first when the program
    // gets the burst's changes further apart than it waits for them to settle.
    ASSERT_TRUE(test::ProcessEventsUntil(
        [&] {
            const QStringList sets = Sets(*program);
            return sets.size() >= 2 && BitmapSize(sets.back().toStdString()) == kBox;
        },
        kWaitMs))
        << "no composition for the new monitor at " << kBox.width() << " x " << kBox.height()
        << "\n"
        << program->Output().toStdString();
    WaitUntilQuiet(*program);
    const QStringList sets = Sets(*program);
    // One composition for a burst the program saw as one (the three changes well within the
    // half second it lets a burst settle); at most one more for each change of it otherwise.
    if (burstMs < 250)
        EXPECT_EQ(sets.size(), 2) << "one composition for the burst of " << burstMs << " ms\n"
                                  << program->Output().toStdString();
    else
        EXPECT_LE(sets.size(), 4) << "a burst of " << burstMs << " ms\n"
                                  << program->Output().toStdString();
    EXPECT_EQ(test::RoundsStarted(*program), rounds) << "composed without a round";
    EXPECT_EQ(BitmapSize(data / kReadyBitmapName), kBox);
    EXPECT_EQ(BitmapSize(sets.back().toStdString()), kBox) << "the file handed over";

    const QImage want = test::MonitorsComposedApart(data, kBox, {kLeft, kRight});
    ASSERT_FALSE(want.isNull());
    EXPECT_TRUE(
        test::SamePixels(test::GrabRootWindow(display, kBox), want, QRect(QPoint(0, 0), kBox)));
}

// With the window on the screen the next round composes for the new monitors, not the change.
TEST_F(MonitorChange, WhileTheWindowShowsTheChangeComposesNothing) {
    auto program = Start(false);
    ASSERT_EQ(Sets(*program).size(), 1) << program->Output().toStdString();

    PlugInRight();
    ASSERT_TRUE(test::ProcessEventsUntil(
        [&] { return Logged(*program, "monitors changed: the next round composes"); }, kWaitMs))
        << program->Output().toStdString();
    WaitUntilQuiet(*program);
    EXPECT_EQ(Sets(*program).size(), 1) << program->Output().toStdString();
    EXPECT_EQ(BitmapSize(data / kReadyBitmapName), kLeft.size());
}

} // namespace
} // namespace orvenda
