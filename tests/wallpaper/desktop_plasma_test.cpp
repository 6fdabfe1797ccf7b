// The Plasma backend on a real plasmashell (Plasma 5) under Xvfb: what the desktop shows is
// compared pixel for pixel with the composition, and the user's own wallpaper, set in each
// fill mode, is noted exactly and shown again at the end.
#include "desktops/plasma_wallpaper.h"

#include "wallpaper/real_desktop_support.h"

#include <QtCore/QUrl>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>

#include <gtest/gtest.h>

#include <QtCore/QThread>

#include <filesystem>

namespace orvenda {
namespace {

constexpr QSize kScreen(800, 600);
// Plasma's default panel runs along the bottom, 44 pixels high at Xvfb's resolution.
constexpr QRect kWallpaperArea(0, 0, 800, 540);

// One plasmashell for all tests of this program: each test sets the user's wallpaper first.
class PlasmaDesktopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartShell(kScreen, {}); }

    // A shell on one screen of size, or on monitors (size their bounding box), with one
    // desktop per monitor and one panel.
    static void StartShell(QSize size, const std::vector<QRect>& monitors) {
        monitors_ = monitors;
        session_ = std::make_unique<test::X11Session>(size,
                                                      Environment{{"XDG_CURRENT_DESKTOP", "KDE"},
                                                                  {"KDE_SESSION_VERSION", "5"},
                                                                  {"KDE_FULL_SESSION", "true"},
                                                                  {"QT_QUICK_BACKEND", "software"},
                                                                  {"LIBGL_ALWAYS_SOFTWARE", "1"}},
                                                      monitors);
        if (!session_->error().empty())
            return;
        if (!test::HaveProgram("plasmashell")) {
            error_ = "plasmashell is not installed (scripts/test-desktops installs it)";
            return;
        }
        shell_ = std::make_unique<test::ServerProcess>("plasmashell", std::vector<std::string>{},
                                                       std::map<std::string, std::string>{}, false);
        // The shell answers on the bus before it has loaded its desktops and panel.
        for (int i = 0; i < 600 && !ShellReady(); ++i)
            QThread::msleep(100);
        if (!ShellReady())
            error_ = "plasmashell did not load its desktop and panel";
    }
    static void TearDownTestSuite() {
        shell_.reset();
        session_.reset();
    }
    void SetUp() override {
        ASSERT_TRUE(session_->error().empty()) << session_->error();
        ASSERT_TRUE(error_.empty()) << error_;
    }

    static QDBusMessage Call(const std::string& script) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
            QStringLiteral("org.kde.PlasmaShell"), QStringLiteral("evaluateScript"));
        call << QString::fromStdString(script);
        return QDBusConnection::sessionBus().call(call, QDBus::Block, 20000);
    }
    static std::string Printed(const QDBusMessage& reply) {
        return reply.arguments().isEmpty()
                   ? std::string()
                   : reply.arguments().constFirst().toString().toStdString();
    }
    static bool ShellReady() {
        return Printed(Call("print(desktops().length + ' ' + panels().length)")) ==
               std::to_string(std::max<std::size_t>(1, monitors_.size())) + " 1";
    }

    // Runs a desktop script the way a user's tool does and returns what it printed.
    static std::string Evaluate(const std::string& script) {
        const QDBusMessage reply = Call(script);
        EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
        return Printed(reply);
    }

    static std::string UrlOf(const std::string& file) {
        return QUrl::fromLocalFile(QString::fromStdString(file))
            .toString(QUrl::FullyEncoded)
            .toStdString();
    }

    // The user's own wallpaper, set as plasma-apply-wallpaperimage sets it.
    static void SetUserWallpaper(const std::string& file, int fillMode) {
        Evaluate("desktops().forEach(function (d) { d.wallpaperPlugin = 'org.kde.image';"
                 " d.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];"
                 " d.writeConfig('Image', '" +
                 UrlOf(file) +
                 "');"
                 " d.writeConfig('FillMode', " +
                 std::to_string(fillMode) + "); });");
    }

    // "<Image>|<FillMode>" of every desktop, one line each.
    static std::string ShownWallpapers() {
        return Evaluate("desktops().forEach(function (d) {"
                        " d.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];"
                        " print(d.wallpaperPlugin + '|' + d.readConfig('Image') + '|' +"
                        " d.readConfig('FillMode') + '\\n'); });");
    }

    std::string UserPictureFile(QSize size) {
        const std::string folder = dir.str() + "My Pictures/";
        std::filesystem::create_directories(folder);
        const std::string file = folder + "sea & sky #1 (100%).png";
        EXPECT_TRUE(test::UserPicture(size.width(), size.height())
                        .save(QString::fromStdString(file), "PNG"));
        return file;
    }

    test::RealDesktop Desktop() const { return session_->Desktop(kWallpaperArea); }

    test::TempDir dir;
    inline static std::unique_ptr<test::X11Session> session_;
    inline static std::vector<QRect> monitors_;
    inline static std::unique_ptr<test::ServerProcess> shell_;
    inline static std::string error_;
};

class PlasmaUserFillMode : public PlasmaDesktopTest, public ::testing::WithParamInterface<int> {};

TEST_P(PlasmaUserFillMode, IsNotedExactlyAndShownAgainAfterTheProgramsWallpaper) {
    const int fillMode = GetParam();
    // Smaller than the screen and of another shape, so that every fill mode looks different.
    const std::string user = UserPictureFile(QSize(300, 170));
    SetUserWallpaper(user, fillMode);
    const std::string expected =
        "org.kde.image|" + UrlOf(user) + "|" + std::to_string(fillMode) + "\n";
    ASSERT_EQ(ShownWallpapers(), expected);

    const test::Noted noted = test::RunProgramOnDesktop(Desktop(), dir.str() + "data/");
    EXPECT_EQ(noted.file, user);
    EXPECT_EQ(noted.mode, "plasma:" + std::to_string(fillMode));
    EXPECT_EQ(ShownWallpapers(), expected);
}

INSTANTIATE_TEST_SUITE_P(EveryFillMode, PlasmaUserFillMode, ::testing::Range(0, 7));

TEST_F(PlasmaDesktopTest, TiledPictureRepeatsAroundTheScreensCentre) {
    SetUserWallpaper(UserPictureFile(QSize(300, 170)), 2);
    ASSERT_FALSE(test::WaitForUserScreen(Desktop()).isNull());
    const QImage tile = test::UserPicture(130, 90).mirrored(true, false);
    const std::string file = dir.str() + "tile.png";
    ASSERT_TRUE(tile.save(QString::fromStdString(file), "PNG"));

    test::SetWallpaperAsTheProgramDoes(Desktop(), dir.str() + "data/", file, true);
    // Plasma centres its tiles: one copy's centre lies at the screen's centre.
    const QPoint origin(kScreen.width() / 2 - tile.width() / 2,
                        kScreen.height() / 2 - tile.height() / 2);
    EXPECT_TRUE(test::WaitForScreen(Desktop(), test::Tiled(tile, kScreen, origin)));
    EXPECT_EQ(ShownWallpapers(), "org.kde.image|" + UrlOf(file) + "|3\n");
}

TEST_F(PlasmaDesktopTest, NothingIsNotedWhenTheDesktopShowsNoPictureFile) {
    Evaluate("desktops().forEach(function (d) { d.wallpaperPlugin = 'org.kde.color'; });");
    PlasmaWallpaper plasma(session_->ConfigHome() + "/plasma-org.kde.plasma.desktop-appletsrc");
    ASSERT_TRUE(plasma.Available());
    EXPECT_FALSE(plasma.ReadCurrent());
}

// A landscape and a portrait monitor: each screen's desktop shows its own grid, cut out of the
// picture of both; the user's picture comes back on both.
class PlasmaTwoMonitorsTest : public PlasmaDesktopTest {
protected:
    static void SetUpTestSuite() {
        StartShell(QSize(1400, 800), {QRect(0, 0, 800, 600), QRect(800, 0, 600, 800)});
    }
};

TEST_F(PlasmaTwoMonitorsTest, EachScreenShowsItsOwnGridAndTheUsersPictureComesBack) {
    const std::string user = UserPictureFile(QSize(300, 170));
    SetUserWallpaper(user, 2);
    // The panel runs along the bottom of the first monitor; the second is compared whole.
    test::RealDesktop desktop = session_->Desktop(kWallpaperArea);
    const test::Noted noted = test::RunProgramOnDesktop(desktop, dir.str() + "data/");
    EXPECT_EQ(noted.file, user);
    EXPECT_EQ(noted.mode, "plasma:2");
    EXPECT_EQ(ShownWallpapers(),
              "org.kde.image|" + UrlOf(user) + "|2\norg.kde.image|" + UrlOf(user) + "|2\n");
    // The screens' parts are gone with the program's wallpaper.
    for (const auto& entry : std::filesystem::directory_iterator(dir.str() + "data/"))
        EXPECT_EQ(entry.path().string().find("-screen"), std::string::npos) << entry.path();
}

} // namespace
} // namespace orvenda
