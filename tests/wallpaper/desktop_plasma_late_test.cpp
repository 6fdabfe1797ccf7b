// A real plasmashell (Plasma 5) under Xvfb that starts after the program needs the wallpaper,
// as when the program's autostart comes first at log-in: the setter waits for the shell, sets
// the wallpaper there once the shell has loaded its desktop, and notes the user's picture and
// fill mode from it, not from the X root window behind it.
#include "desktops/desktop_factory.h"
#include "desktops/wallpaper_setter.h"

#include "settings/ini_file.h"
#include "wallpaper/real_desktop_support.h"

#include <QtCore/QThread>
#include <QtCore/QUrl>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>

#include <gtest/gtest.h>

#include <filesystem>

namespace orvenda {
namespace {

constexpr QSize kScreen(800, 600);
// Leaves the bottom 60 of the 600 rows out of the picture comparison.
constexpr QRect kWallpaperArea(0, 0, 800, 540); // above Plasma's panel

// The shell runs the script and its reply carries what the script printed. The call blocks for up
// to 20 seconds.
QDBusMessage Call(const std::string& script) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
        QStringLiteral("org.kde.PlasmaShell"), QStringLiteral("evaluateScript"));
    call << QString::fromStdString(script);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 20000);
}

// A reply without arguments gives an empty string, so callers that poll can simply compare the
// text and try again.
std::string Printed(const std::string& script) {
    const QDBusMessage reply = Call(script);
    return reply.arguments().isEmpty() ? std::string()
                                       : reply.arguments().constFirst().toString().toStdString();
}

// Asks the bus about the name's owner and sends the shell nothing, so it can also be used while no
// shell is running.
bool ShellRegistered() {
    return QDBusConnection::sessionBus()
        .interface()
        ->isServiceRegistered(QStringLiteral("org.kde.plasmashell"))
        .value();
}

// The shell runs as long as the returned pointer is held; the test ends its first shell by leaving
// a scope.
std::unique_ptr<test::ServerProcess> StartShell() {
    return std::make_unique<test::ServerProcess>("plasmashell", std::vector<std::string>{},
                                                 std::map<std::string, std::string>{}, false);
}

// The name appears on the bus before the desktop is loaded, so the layout is asked for too: "1 1"
// means one desktop and one panel.
bool ShellReady() {
    return ShellRegistered() &&
           Printed("print(desktops().length + ' ' + panels().length)") == "1 1";
}

std::string ShownImages() {
    return Printed("desktops().forEach(function (d) {"
                   " d.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];"
                   " print(d.readConfig('Image') + '|' + d.readConfig('FillMode') + '\\n'); });");
}

// A first shell stores the user's picture and ends. The setter is then asked for a wallpaper with
// no shell there, a second shell starts, and the setter must finish the job by itself.
TEST(PlasmaStartingLate, IsWaitedForTakesTheWallpaperAndIsWhereTheUsersPictureIsNotedFrom) {
    test::X11Session session(kScreen, Environment{{"XDG_CURRENT_DESKTOP", "KDE"},
                                                  {"KDE_SESSION_VERSION", "5"},
                                                  {"KDE_FULL_SESSION", "true"},
                                                  {"QT_QUICK_BACKEND", "software"},
                                                  {"LIBGL_ALWAYS_SOFTWARE", "1"}});
    ASSERT_TRUE(session.error().empty()) << session.error();
    if (!test::HaveProgram("plasmashell"))
        GTEST_SKIP() << "plasmashell is not installed (scripts/test-desktops installs it)";

    // The user's own picture, set in an earlier session and kept in the shell's configuration.
    const std::string user = session.Home() + "My Pictures/lake_at_dusk.png";
    std::filesystem::create_directories(session.Home() + "My Pictures");
    ASSERT_TRUE(test::UserPicture(300, 170).save(QString::fromStdString(user), "PNG"));
    {
        auto shell = StartShell();
        ASSERT_TRUE(test::ProcessEventsUntil(ShellReady, 60'000)) << "plasmashell did not start";
        // The space in "My Pictures" becomes %20, so the value read back can be compared as text.
        const std::string url = QUrl::fromLocalFile(QString::fromStdString(user))
                                    .toString(QUrl::FullyEncoded)
                                    .toStdString();
        // The plugin is chosen first, then its config group, and only then are the values written,
        // as writeConfig goes to the current group.
        Printed("desktops().forEach(function (d) { d.wallpaperPlugin = 'org.kde.image';"
                " d.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];"
                " d.writeConfig('Image', '" +
                url + "'); d.writeConfig('FillMode', 1); });");
        ASSERT_EQ(ShownImages(), url + "|1\n");
    }
    // The old shell must be off the bus, or the setter would find it and have nothing to wait for.
    ASSERT_TRUE(test::ProcessEventsUntil([] { return !ShellRegistered(); }, 30'000));

    // The program needs the wallpaper before the shell is back.
    test::TempDir data;
    Settings settings = FirstRunDefaults();
    settings.DataFolder = data.str();
    const test::RealDesktop desktop = session.Desktop(kWallpaperArea);
    WallpaperSetter setter(settings, MakeRunningDesktopBackend(
                                         desktop.session, DesktopContext{settings.DataFolder, {}}));
    // Turned by 180 degrees, so that it differs from the user's picture, and of the screen's size,
    // so that it can be compared without scaling.
    const QImage ours = test::UserPicture(kScreen.width(), kScreen.height()).mirrored(true, true);
    ASSERT_TRUE(ours.save(QString::fromStdString(data.str() + "ready.bmp"), "BMP"));
    // False together with DesktopStarting means that the wallpaper is pending, not refused.
    EXPECT_FALSE(setter.SetWallpaper(data.str() + "ready.bmp", false));
    EXPECT_TRUE(setter.DesktopStarting());

    auto shell = StartShell();
    // SetWallpaper is not called again: the setter does its work while this wait processes events.
    // It shows ready.bmp under the name ready-a.bmp, which is what the search looks for.
    ASSERT_TRUE(test::ProcessEventsUntil(
        [&] { return ShownImages().find("ready-a.bmp") != std::string::npos; }, 90'000))
        << ShownImages();
    const std::string ini = data.str() + "settings.ini";
    EXPECT_EQ(ReadIniString(ini, "main", kUserWallpaperKey, ""), user);
    // The mode is noted as the desktop's name and the FillMode value written above, 1.
    EXPECT_EQ(ReadIniString(ini, "main", kUserWallpaperModeKey, ""), "plasma:1");
    // The configuration can name the picture before it is drawn, so the screen is waited for
    // separately.
    EXPECT_TRUE(test::WaitForScreen(desktop, ours.convertToFormat(QImage::Format_RGB32)));

    setter.RestoreUserWallpaper();
    // One search covers both the file and the fill mode.
    EXPECT_NE(ShownImages().find("lake_at_dusk.png|1"), std::string::npos) << ShownImages();
}

} // namespace
} // namespace orvenda
