// The whole job on a real X server with a tray host: webcams.ini points every camera at a
// loopback server; the program, started hidden, downloads, composes and sets the wallpaper,
// and Close and Yes bring back the wallpaper that was there before.
#include "app/x_desktop.h"
#include "composer/bmp_writer.h"
#include "composer/wallpaper_composer.h"
#include "desktops/x11_root_wallpaper.h"
#include "fakes/http_test_server.h"
#include "fakes/wallpaper_fakes.h"
#include "settings/settings.h"
#include "wallpaper/desktop_test_util.h"
#include "wallpaper/real_desktop_support.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

namespace orvenda::test {
namespace {

constexpr int kScreenWidth = 800, kScreenHeight = 600; // the fixture's Xvfb screen

// What the composer makes of these four cached pictures of layout 4 at the screen's size.
QImage Composition(const std::vector<std::string>& pictures) {
    TempDir dir;
    Settings settings = FirstRunDefaults();
    settings.DataFolder = dir.str();
    fs::create_directories(dir.path() / "4");
    for (std::size_t k = 0; k < pictures.size(); ++k)
        WriteFile(dir.path() / "4" / (std::to_string(k + 1) + ".jpg"), pictures[k]);
    FixedScreen screen(kScreenWidth, kScreenHeight);
    RecordingSetter setter;
    WallpaperComposer(settings, screen, setter).ComposeWallpaper(4, Recompose::Always);
    return QImage(QString::fromStdString(setter.calls.back()))
        .convertToFormat(QImage::Format_RGB32);
}

QImage Root(const std::string& display) {
    return GrabRootWindow(display, QSize(kScreenWidth, kScreenHeight));
}

// The rectangle of the screen away from the tray host's panel at the top.
bool SameBelowThePanel(const QImage& a, const QImage& b) {
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return false;
    for (int y = 40; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}

class EndToEnd : public XDesktopTest {
protected:
    void SetUp() override {
        XDesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const fs::path photos = fs::path(ORVENDA_TEST_DATA_DIR) / "photos";
        boats = ReadFile(photos / "cam_640x480_boats.jpg");
        sunset = ReadFile(photos / "cam_800x600_sunset.jpg");
        page = "<html><body>Camera offline</body></html>";
        server.Route("/boats.jpg", HttpTestServer::Ok(boats));
        server.Route("/page.jpg", HttpTestServer::Ok(page));
        // A camera that is down and slow to say so: its answer is the last of every round.
        HttpTestServer::Answer missing = HttpTestServer::Status(404, "Not Found", "gone");
        missing.front().delayMs = 300;
        server.Route("/missing.jpg", missing);
        server.Route("/slow.jpg", {{0, HttpTestServer::Head(200, "OK", boats.size())},
                                   {0, boats.substr(0, 500)},
                                   {8000, boats.substr(500)}});
        // Every row points at the server, so nothing leaves the machine; slots 1 to 4 of
        // layout 4 take rows 10 to 13.
        std::string ini;
        for (int row = 0; row < 103; ++row) {
            const char* path = row == 10   ? "/boats.jpg"
                               : row == 11 ? "/page.jpg"
                               : row == 13 ? "/slow.jpg"
                                           : "/missing.jpg";
            ini += WebcamsIniRow(row, server.Url(path));
        }
        WriteFile(DataFolder() / "webcams.ini", ini);
        WriteFile(SettingsFile(),
                  "[main]\nCurrentFrames=4\nStartUp=0\nDaylightCameras=0\nRefreshTime=1\n"
                  "WebIndex4_1=10\nWebIndex4_2=11\nWebIndex4_3=12\n"
                  "WebIndex4_4=13\n");
        cached2 = ReadFile(DataFolder() / "4" / "2.jpg");
        cached3 = ReadFile(DataFolder() / "4" / "3.jpg");
        isolateNetwork_ = false;
    }

    HttpTestServer server;
    std::string boats, sunset, page, cached2, cached3;
};

// On a plain X server the program draws the root window itself.
TEST_F(EndToEnd, TheRootWindowShowsTheCompositionAndGetsTheUsersPictureBack) {
    extraEnv_.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QString());
    // The user's own wallpaper, set by a root setter before the program starts.
    std::vector<Pixel> mine(std::size_t(kScreenWidth) * kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            mine[std::size_t(y) * kScreenWidth + x] =
                MakePixel(x * 255 / kScreenWidth, 90, y * 255 / kScreenHeight);
    const std::string minePath = (dir_.path() / "mine.bmp").string();
    WriteBmpReplacing(minePath, kScreenWidth, kScreenHeight, mine.data());
    X11RootWallpaper(display_, (dir_.path() / "unused.bmp").string()).Set(minePath, "stretch");
    const QImage before = Root(display_);

    // Started by hand: the fixture's start waits for GNOME's keys, which a plain X server lacks.
    StartTrayHost();
    auto program = std::make_unique<RunningProgram>(kBinary, Options({QStringLiteral("/hide")}));
    ASSERT_TRUE(program->Started());
    ASSERT_TRUE(Eventually([&] { return !TrayIcon().empty(); })) << "the icon did not dock\n"
                                                                 << program->Output().toStdString();
    // The first round: slot 4's camera goes quiet and its download fails after the read
    // time-out, so the round composes with slot 4's older picture. Then that camera sends a
    // new picture, and the next round (10 s later) brings it.
    server.Route("/slow.jpg", HttpTestServer::Ok(sunset));
    const QImage want = Composition({boats, cached2, cached3, sunset});
    ASSERT_FALSE(want.isNull());
    EXPECT_TRUE(Eventually([&] { return SameBelowThePanel(Root(display_), want); }, 40'000))
        << program->Output().toStdString();
    EXPECT_EQ(ReadFile(DataFolder() / "4" / "3.jpg"), cached3) << "a 404 keeps the old picture";
    EXPECT_EQ(ReadFile(DataFolder() / "4" / "2.jpg"), cached2)
        << "a web page sent as the picture keeps the old one";

    CloseFromTrayMenu();
    KeysTo(Question(), {"y"});
    ASSERT_TRUE(program->WaitForExit(kWaitMs)) << program->Output().toStdString();
    EXPECT_TRUE(Eventually([&] { return SameBelowThePanel(Root(display_), before); }))
        << "the user's picture is back";
}

// A plain colour on the root (what xsetroot -solid leaves) is back after --exit, and --exit says
// that the running copy put it back.
TEST_F(EndToEnd, APlainRootColourIsBackAfterExit) {
    extraEnv_.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QString());
    if (!test::HaveProgram("xsetroot"))
        GTEST_SKIP() << "xsetroot is not installed (scripts/packages/setter.txt)";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display_));
    QProcess xsetroot;
    xsetroot.setProcessEnvironment(env);
    xsetroot.start(QStringLiteral("xsetroot"),
                   {QStringLiteral("-solid"), QStringLiteral("#336699")});
    ASSERT_TRUE(xsetroot.waitForFinished(5000) && xsetroot.exitCode() == 0);
    QImage plain(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    plain.fill(QColor(0x33, 0x66, 0x99));
    ASSERT_TRUE(SameBelowThePanel(Root(display_), plain));

    StartTrayHost();
    auto program = std::make_unique<RunningProgram>(kBinary, Options({QStringLiteral("/hide")}));
    ASSERT_TRUE(program->Started());
    ASSERT_TRUE(Eventually([&] { return !SameBelowThePanel(Root(display_), plain); }, 20'000))
        << "the composition never showed\n"
        << program->Output().toStdString();

    const test::ProgramRun exit = RunAgain({QStringLiteral("--exit")});
    EXPECT_EQ(exit.exitCode, 0);
    EXPECT_TRUE(exit.output.contains(QStringLiteral("put the user's wallpaper back")))
        << exit.output.toStdString();
    ASSERT_TRUE(program->WaitForExit(kWaitMs)) << program->Output().toStdString();
    EXPECT_TRUE(Eventually([&] { return SameBelowThePanel(Root(display_), plain); }))
        << "the plain colour is back";
}

// On GNOME both picture keys point at the composition, and at the end at the user's again.
TEST_F(EndToEnd, GnomesPictureKeysFollowTheProgramAndComeBack) {
    auto program = StartDocked();
    const auto keys = [&] { return ReadFile(KeyFile()); };
    EXPECT_TRUE(Eventually([&] {
        const std::string k = keys();
        return k.find("picture-uri='file://" + DataFolder().string() + "/ready-") !=
                   std::string::npos &&
               k.find("picture-uri-dark='file://" + DataFolder().string() + "/ready-") !=
                   std::string::npos;
    })) << keys();
    CloseFromTrayMenu();
    KeysTo(Question(), {"y"});
    ASSERT_TRUE(program->WaitForExit(kWaitMs)) << program->Output().toStdString();
    EXPECT_TRUE(ShowsUserWallpaper()) << keys();
    EXPECT_EQ(keys().find("/Orvenda/ready-"), std::string::npos) << keys();
}

} // namespace
} // namespace orvenda::test
