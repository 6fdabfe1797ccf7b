// "orvenda --once": the real program on a real X server, its webcams pointed at a loopback
// server by webcams.ini.
#include "fakes/http_test_server.h"
#include "fakes/program_runner.h"
#include "fakes/qt_test_app.h"
#include "fakes/test_support.h"
#include "platform/data_files.h"
#include "wallpaper/desktop_test_util.h"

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
        HttpTestServer::Picture boats;
        boats.body = test::ReadFile(photos / "cam_640x480_boats.jpg");
        boats.etag = "\"boats\"";
        server.ServePicture("/1.jpg", boats);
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

    // A second run changes the settings file in no way, and asks only for changed pictures.
    const std::string settings = test::ReadFile(data / kSettingsFileName);
    const test::ProgramRun again = Once();
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(test::ReadFile(data / kSettingsFileName), settings);
    EXPECT_TRUE(again.output.contains(QStringLiteral("unchanged (HTTP 304)")))
        << again.output.toStdString();
    EXPECT_EQ(server.NotModifiedAnswers("/1.jpg"), 2);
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

} // namespace
} // namespace orvenda
