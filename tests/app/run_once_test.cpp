// "orvenda --once": the real program on a real X server, its webcams pointed at a loopback
// server by webcams.ini.
#include "app/single_instance.h"
#include "catalogue/sun_position.h"
#include "catalogue/wallpaper_layouts.h"
#include "catalogue/webcam_catalogue.h"
#include "composer/bmp_writer.h"
#include "composer/no_image_picture.h"
#include "composer/wallpaper_composer.h"
#include "desktops/x11_root_wallpaper.h"
#include "fakes/http_test_server.h"
#include "fakes/program_runner.h"
#include "fakes/qt_test_app.h"
#include "fakes/test_support.h"
#include "monitors_reference.h"
#include "platform/data_files.h"
#include "platform/data_folder.h"
#include "settings/settings.h"
#include "wallpaper/composer_test_support.h"
#include "wallpaper/desktop_test_util.h"
#include "wallpaper/real_desktop_support.h"
#include "wallpaper_ports/set_wallpaper_port.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <filesystem>

#include <csignal>

namespace orvenda {
namespace {

namespace fs = std::filesystem;
using test::HttpTestServer;

// Noon in Utah: the four first-run cameras of layout 4 (Italy, Austria, Mexico, Utah) are in
// daylight, so every slot fetches its own camera.
constexpr const char* kClockStartText = "2026-06-21 18:00:00";
constexpr std::int64_t kClockStart = 1'782'064'800;

class RunOnce : public ::testing::Test {
protected:
    void SetUp() override {
        test::CoreApp();
        if (!test::HaveProgram("Xvfb"))
            GTEST_SKIP() << "Xvfb is not installed";
        xvfb = test::StartXvfb(320, 200);
        ASSERT_FALSE(xvfb->line().empty()) << "Xvfb did not start";
        fs::create_directories(data);
        const WebcamCatalogue shipped = WebcamCatalogue::Shipped();
        for (const int row : FindLayout(4)->firstRunWebcams)
            ASSERT_TRUE(
                IsDaylight(*shipped.Row(row).Latitude, *shipped.Row(row).Longitude, kClockStart))
                << "row " << row << " is in the night at the fixed hour";
        const fs::path photos = fs::path(ORVENDA_TEST_DATA_DIR) / "photos";
        HttpTestServer::Picture boats;
        boats.body = test::ReadFile(photos / "cam_640x480_boats.jpg");
        boats.etag = "\"boats\"";
        server.ServePicture("/1.jpg", boats);
        server.Route("/2.jpg",
                     HttpTestServer::Ok(test::ReadFile(photos / "cam_800x600_sunset.jpg")));
        server.Route("/missing.jpg", HttpTestServer::Status(404, "Not Found", ""));
        server.Route("/page.jpg", HttpTestServer::Ok(kWebPage));
    }

    // The bitmap the composer makes on this screen from the given slot pictures of layout 4:
    // what the program's wallpaper must be, byte for byte.
    static std::string Composed(const std::vector<std::string>& pictures) {
        struct Screen final : ScreenSizePort {
            ScreenSize PrimaryScreenSize() const override { return {320, 200}; }
        } screen;
        struct Setter final : SetWallpaperPort {
            bool SetWallpaper(const std::string&, bool) override { return true; }
        } setter;
        test::TempDir folder;
        Settings settings;
        settings.DataFolder = folder.str();
        PrepareDataFolder(settings.DataFolder, LayoutIds());
        for (int slot = 1; slot <= 4; ++slot)
            test::WriteFile(SlotPictureFile(folder.str(), 4, slot), pictures[slot - 1]);
        WallpaperComposer(settings, screen, setter).ComposeWallpaper(4, Recompose::Always);
        return test::ReadFile(ReadyBitmapPath(folder.str()));
    }
    static std::string Photo(const char* name) {
        return test::ReadFile(fs::path(ORVENDA_TEST_DATA_DIR) / "photos" / name);
    }
    static std::string Placeholder() {
        const auto bytes = NoImagePicture();
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    static constexpr const char* kWebPage =
        "<!DOCTYPE html><html><body>Please use a browser</body></html>";

    // Layout 4 on its first run takes rows 2, 21, 75 and 99; each is pointed at a path.
    void PointSlots(const std::vector<std::string>& paths) {
        const int rows[] = {2, 21, 75, 99};
        std::string ini;
        for (int i = 0; i < 4; ++i)
            ini += test::WebcamsIniRow(rows[i], server.Url(paths[i]));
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
        test::StartClockAt(options, kClockStartText);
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

// FIFOs in place of files the round reads beside the pictures (the record of the webcams, a
// cached picture's validators) would wait for a writer for ever: each is taken as absent, said
// so, and replaced by a file of the program's own.
TEST_F(RunOnce, AFifoInPlaceOfTheRecordOrOfValidatorsHangsNothing) {
    PointSlots({"/1.jpg", "/2.jpg", "/1.jpg", "/2.jpg"});
    ASSERT_EQ(Once().exitCode, 0);
    ASSERT_TRUE(fs::exists(data / "4" / "1.validators")) << "the ETag is kept";
    for (const fs::path& file : {data / kWebcamHealthFileName, data / "4" / "1.validators"}) {
        fs::remove(file);
        test::MakeFifo(file);
    }
    test::ProgramOptions options = Options({QStringLiteral("--once")});
    options.runMs = 30'000; // ended by force (exit code -2) if it hangs
    const test::ProgramRun run = test::RunProgram(QStringLiteral(ORVENDA_BINARY), options);
    const std::string out = run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << out;
    EXPECT_NE(out.find((data / kWebcamHealthFileName).string() + " is a FIFO, not a file"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("slot 1: "), std::string::npos) << out;
    for (const fs::path& file : {data / kWebcamHealthFileName, data / "4" / "1.validators"})
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << file;
}

// A fresh data folder, three cameras that answer and one that does not: the first round sets
// the wallpaper, the dead camera's cell exactly the placeholder.
TEST_F(RunOnce, ADeadCameraGetsThePlaceholderAndTheWallpaperIsSetAllTheSame) {
    const struct {
        const char* name;
        std::string path; // slot 2's
        const char* says;
    } cases[] = {
        {"a 404", "/missing.jpg", "HTTP 404"},
        {"a web page with status 200", "/page.jpg", "not a picture (HTTP 200)"},
        {"nobody listening", "", "could not connect"},
    };
    const std::string expected =
        Composed({Photo("cam_640x480_boats.jpg"), Placeholder(), Photo("cam_640x480_boats.jpg"),
                  Photo("cam_800x600_sunset.jpg")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        fs::create_directories(data);
        PointSlots({"/1.jpg", c.path, "/1.jpg", "/2.jpg"});
        if (c.path.empty()) // a port nobody listens on
            test::WriteFile(data / kWebcamsFileName,
                            test::ReadFile(data / kWebcamsFileName) +
                                "[21]\nPictureUrl=http://127.0.0.1:9/dead.jpg\n");
        const test::ProgramRun run = Once();
        const std::string out = run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << out;
        EXPECT_NE(out.find("slot 2: "), std::string::npos) << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
        EXPECT_NE(out.find("wallpaper set: "), std::string::npos) << out;
        EXPECT_FALSE(fs::exists(data / "4" / "2.jpg")) << "nothing of it is cached";
        ASSERT_TRUE(fs::exists(data / kReadyBitmapName));
        EXPECT_TRUE(test::ReadFile(data / kReadyBitmapName) == expected)
            << "the wallpaper is not the three pictures and the placeholder";
        EXPECT_TRUE(fs::exists(data / kWebcamHealthFileName)) << "the round is noted";
    }
}

// Offline, or every camera dead: a screen of placeholders would be worse than the user's own
// wallpaper, which stays.
TEST_F(RunOnce, WithEveryCameraDeadTheUsersWallpaperStays) {
    // The user's own wallpaper, set on the root window by another setter.
    std::vector<Pixel> mine(320 * 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            mine[std::size_t(y) * 320 + x] = MakePixel(x * 255 / 320, 40, y * 255 / 200);
    const std::string minePath = home.str() + "mine.bmp";
    WriteBmpReplacing(minePath, 320, 200, mine.data());
    const std::string display = ":" + xvfb->line();
    X11RootWallpaper(display, home.str() + "unused.bmp").Set(minePath, "stretch");
    const QImage before = test::GrabRootWindow(display, QSize(320, 200));
    ASSERT_FALSE(before.isNull());

    PointSlots({"/missing.jpg", "/page.jpg", "/missing.jpg", "/missing.jpg"});
    const test::ProgramRun run = Once();
    const std::string out = run.output.toStdString();
    EXPECT_EQ(run.exitCode, 1) << out;
    EXPECT_NE(out.find("no wallpaper set"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(data / kReadyBitmapName)) << "nothing composed";
    EXPECT_EQ(out.find("wallpaper set:"), std::string::npos) << out;
    EXPECT_TRUE(test::SamePixels(test::GrabRootWindow(display, QSize(320, 200)), before,
                                 QRect(0, 0, 320, 200)))
        << "the user's wallpaper is on the screen as before";
}

// A round whose composition fails (here a folder in the bitmap's place; a full disk or a
// read-only folder end the same way) says so and ends with status 1: a timer's one-shot unit must
// not wait for ever.
TEST_F(RunOnce, ARoundWhoseCompositionFailsEndsWithStatusOne) {
    PointSlots({"/1.jpg", "/2.jpg", "/1.jpg", "/2.jpg"});
    fs::create_directories(data / kReadyBitmapName / "taken");
    const test::ProgramRun run = Once();
    const std::string out = run.output.toStdString();
    EXPECT_EQ(run.exitCode, 1) << out;
    EXPECT_NE(out.find("no wallpaper set"), std::string::npos) << out;
    EXPECT_TRUE(fs::is_directory(data / kReadyBitmapName / "taken"));
}

// A camera that sends a web page after a good picture: the good picture stays cached and on
// the wallpaper.
TEST_F(RunOnce, AWebPageAfterAGoodPictureKeepsThePicture) {
    PointSlots({"/1.jpg", "/2.jpg", "/1.jpg", "/2.jpg"});
    ASSERT_EQ(Once().exitCode, 0);
    const std::string wallpaper = test::ReadFile(data / kReadyBitmapName);
    const std::string cached = test::ReadFile(data / "4" / "2.jpg");
    server.Route("/2.jpg", HttpTestServer::Ok(kWebPage));
    const test::ProgramRun run = Once();
    const std::string out = run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << out;
    EXPECT_NE(out.find("slot 2: "), std::string::npos) << out;
    EXPECT_NE(out.find("not a picture"), std::string::npos) << out;
    EXPECT_EQ(test::ReadFile(data / "4" / "2.jpg"), cached);
    EXPECT_TRUE(test::ReadFile(data / kReadyBitmapName) == wallpaper);
    const std::string record = test::ReadFile(data / kWebcamHealthFileName);
    EXPECT_NE(record.find("Why=not a picture"), std::string::npos) << record;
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
    const QImage want =
        test::MonitorsComposedApart(data, box, {std::begin(monitors), std::end(monitors)});
    ASSERT_FALSE(want.isNull());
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

// Two --once at the same moment: the second names the first and does nothing, rather than
// meeting its downloads slot by slot as "cache file busy".
TEST_F(RunOnce, ASecondOnceNamesTheFirstAndDoesNothing) {
    HttpTestServer::Answer trickle{{0, HttpTestServer::Head(200, "OK", 100'000)}};
    for (int i = 0; i < 120; ++i)
        trickle.push_back({500, "x"});
    server.Route("/slow.jpg", trickle);
    PointSlots({"/slow.jpg", "/slow.jpg", "/slow.jpg", "/slow.jpg"});
    test::RunningProgram first(QStringLiteral(ORVENDA_BINARY), Options({QStringLiteral("--once")}));
    ASSERT_TRUE(first.Started());
    // Two downloads at once to one host: the first two slots are under way.
    ASSERT_TRUE(test::ProcessEventsUntil(
        [&] { return server.Requests().size() >= 2u || !first.Running(); }, 20'000));
    ASSERT_TRUE(first.Running()) << first.Output().toStdString();
    const test::ProgramRun second = Once();
    const std::string out = second.output.toStdString();
    EXPECT_EQ(second.exitCode, 1) << out;
    EXPECT_NE(out.find("another --once (process " + std::to_string(first.Pid()) + ")"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("cache file busy"), std::string::npos) << out;
    EXPECT_EQ(out.find("slot 1:"), std::string::npos) << "no round of its own";
}

// The same picture refused for its size gets the same words from --once as from
// --check-webcams, not "not a picture" from one and "too large" from the other.
TEST_F(RunOnce, APictureTooLargeIsToldInTheSameWordsAsTheCheckTellsIt) {
    server.Route("/huge.jpg", HttpTestServer::Ok(test::ReadFile(fs::path(ORVENDA_TEST_DATA_DIR) /
                                                                "bad" / "header_20000x20000.jpg")));
    PointSlots({"/1.jpg", "/huge.jpg", "/1.jpg", "/2.jpg"});
    const std::string words =
        "too large: a picture of 20000x20000 is more than 40 megapixels and is not decoded "
        "(HTTP 200)";
    const test::ProgramRun once = Once();
    EXPECT_EQ(once.exitCode, 0) << once.output.toStdString();
    EXPECT_NE(once.output.toStdString().find("slot 2: " + WebcamCatalogue::Shipped().Caption(21) +
                                             ": " + words),
              std::string::npos)
        << once.output.toStdString();
    const test::ProgramRun check =
        test::RunProgram(QStringLiteral(ORVENDA_BINARY),
                         Options({QStringLiteral("--check-webcams"), QStringLiteral("21")}));
    EXPECT_EQ(check.exitCode, 1) << check.output.toStdString();
    EXPECT_NE(check.output.toStdString().find(": " + words), std::string::npos)
        << check.output.toStdString();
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
