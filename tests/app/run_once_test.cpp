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

// What a hostile data folder holds: at each file the round writes, a link to a file of the
// user's (or a dangling one, which must not be created through); at cached pictures it reads, a
// FIFO that would wait for a writer for ever. The round ends by itself and sets the wallpaper,
// no file of the user's changes, and each of the program's own files is a file of its own.
TEST_F(RunOnce, HostileEntriesInTheDataFolderChangeNoFileOfTheUsersAndHangNothing) {
    PointSlots({"/1.jpg", "/2.jpg", "/1.jpg", "/2.jpg"});
    fs::create_directories(data / "4");
    const struct {
        const char* name;
        bool fifo;
        bool dangling;
    } entries[] = {
        {"4/1.tmp", false, false},     {"4/2.tmp", false, true},
        {"ready.bmp", false, false},   {"ready-a.bmp", false, false},
        {"ready-b.bmp", false, false}, {"root-wallpaper.bmp", false, false},
        {"settings.ini", false, true}, {"4/3.jpg", true, false},
        {"4/4.jpg", true, false},
    };
    std::vector<fs::path> sentinels, fifos;
    for (const auto& e : entries) {
        const fs::path sentinel = home.path() / ("sentinel-" + std::to_string(sentinels.size()));
        sentinels.push_back(sentinel);
        if (e.fifo) {
            test::MakeFifo(data / e.name);
            fifos.push_back(data / e.name);
        } else {
            if (!e.dangling)
                test::WriteFile(sentinel, "the user's own " + sentinel.filename().string());
            fs::create_symlink(sentinel, data / e.name);
        }
    }
    test::ProgramOptions options = Options({QStringLiteral("--once")});
    options.runMs = 30'000; // ended by force (exit code -2) if it hangs
    const test::ProgramRun run = test::RunProgram(QStringLiteral(ORVENDA_BINARY), options);
    const std::string out = run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << out;
    EXPECT_NE(out.find("wallpaper set: " + (data / kReadyBitmapName).string()), std::string::npos)
        << out;
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        SCOPED_TRACE(entries[i].name);
        if (entries[i].dangling) {
            EXPECT_FALSE(fs::exists(sentinels[i])) << "created through a link";
        } else if (!entries[i].fifo) {
            EXPECT_EQ(test::ReadFile(sentinels[i]),
                      "the user's own " + sentinels[i].filename().string());
        }
        const fs::path own = data / entries[i].name;
        if (own.filename() == "root-wallpaper.bmp")
            continue; // written only over another setter's root picture, which Xvfb lacks
        const auto type = fs::symlink_status(own).type();
        EXPECT_TRUE(type == fs::file_type::not_found || type == fs::file_type::regular)
            << "left as " << int(type);
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / kReadyBitmapName)));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / "4/3.jpg")));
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
