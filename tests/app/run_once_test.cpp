// "orvenda --once": the real program on a real X server, its webcams pointed at a loopback
// server by webcams.ini.
#include "app/single_instance.h"
#include "fakes/http_test_server.h"
#include "fakes/program_runner.h"
#include "fakes/qt_test_app.h"
#include "fakes/test_support.h"
#include "platform/data_files.h"
#include "wallpaper/desktop_test_util.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <csignal>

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

// A timer's first round on a fresh data folder must not make the tray program start at log-in:
// neither now nor through a later run that saves the settings it wrote.
TEST_F(RunOnce, AFreshFolderGetsNoAutostartEntryNowNorFromALaterRun) {
    PointSlots({"/1.jpg", "/2.jpg", "/1.jpg", "/2.jpg"});
    const fs::path entry = home.path() / "config" / "autostart" / "orvenda.desktop";
    ASSERT_FALSE(fs::exists(data / kSettingsFileName));

    const test::ProgramRun run = Once();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_FALSE(fs::exists(entry)) << "--once registered the program at log-in";
    EXPECT_NE(test::ReadFile(data / kSettingsFileName).find("StartUp=0"), std::string::npos);

    // The tray program, started and ended as a session ends (which saves the settings).
    test::RunningProgram tray(QStringLiteral(ORVENDA_BINARY), Options({QStringLiteral("/hide")}));
    ASSERT_TRUE(tray.Started());
    // It answers once its event loop runs, when it has started all its parts.
    const std::string socket = (home.path() / "runtime" / "orvenda.socket").string();
    ASSERT_TRUE(test::ProcessEventsUntil(
        [&] { return AskRunningCopy(socket, kPingCommand, 2000).answer == "ok"; }, 20'000))
        << tray.Output().toStdString();
    tray.Signal(SIGTERM);
    ASSERT_TRUE(tray.WaitForExit(20'000));
    EXPECT_EQ(tray.ExitCode(), 0) << tray.Output().toStdString();
    EXPECT_FALSE(fs::exists(entry)) << "a later run registered it from --once's settings";
}

// Plasma's shell comes up after the round has begun, as at log-in: the round waits for it, sets
// the wallpaper there and notes the user's own picture from it, not from the bare X root window.
TEST_F(RunOnce, APlasmaShellThatStartsLateIsWaitedForAndItsWallpaperNoted) {
    for (const char* program : {"dbus-daemon", FAKE_PLASMA_SHELL})
        if (!test::HaveProgram(program))
            GTEST_SKIP() << program << " is not there";
    PointSlots({"/1.jpg", "/2.jpg", "/1.jpg", "/2.jpg"});
    test::ServerProcess bus("dbus-daemon",
                            {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    ASSERT_FALSE(bus.line().empty()) << "dbus-daemon did not start";
    const std::string mine = (home.path() / "my pictures" / "lake.jpg").string();
    const std::string log = (home.path() / "shell.log").string();
    test::ServerProcess shell(FAKE_PLASMA_SHELL, {"3000", mine, "6", log},
                              {{"DBUS_SESSION_BUS_ADDRESS", bus.line()}}, false);
    ASSERT_TRUE(shell.running());

    test::ProgramOptions options = Options({QStringLiteral("--once")});
    options.extra.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE"));
    options.extra.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                         QString::fromStdString(bus.line()));
    const test::ProgramRun run = test::RunProgram(QStringLiteral(ORVENDA_BINARY), options);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();

    const std::string scripts = fs::exists(log) ? test::ReadFile(log) : std::string();
    const auto read = scripts.find("encodeURIComponent(image)");
    const auto set = scripts.find("ready-a.bmp\";");
    ASSERT_NE(set, std::string::npos) << "the shell was not given the wallpaper:\n"
                                      << run.output.toStdString();
    EXPECT_LT(read, set) << "the user's wallpaper is read before ours is set";
    const std::string settings = test::ReadFile(data / kSettingsFileName);
    EXPECT_NE(settings.find("UserWallpaper=" + mine + "\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("UserWallpaperMode=plasma:6\n"), std::string::npos) << settings;
}

} // namespace
} // namespace orvenda
