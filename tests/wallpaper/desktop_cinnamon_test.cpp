// The Cinnamon backend on a real Cinnamon 5.6 under Xvfb (or Xorg's dummy driver for two
// monitors), with the keys in dconf on the session's bus. Cinnamon 5 draws no picture itself:
// its settings daemon's background part (csd-background) paints org.cinnamon.desktop.background
// onto the root window, which Cinnamon's compositor shows under its panel. What the screen
// shows is compared pixel for pixel with the composition, and the user's picture in each
// picture option is noted exactly and shown again at the end.
#include "wallpaper/real_desktop_support.h"

#include "fakes/test_support.h"

#include <QtCore/QThread>
#include <QtCore/QUrl>
#include <QtDBus/QDBusConnection>

#include <gtest/gtest.h>

#include <filesystem>

namespace orvenda {
namespace {

namespace fs = std::filesystem;

constexpr QSize kScreen(800, 600);
// Cinnamon's panel takes the bottom 40 pixels of the primary monitor.
constexpr QRect kWallpaperArea(0, 0, 800, 560);
constexpr const char* kBackground = "org.cinnamon.desktop.background";

// csd-background lives in the settings daemon's folder under the architecture's library folder.
std::string BackgroundDaemon() {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator("/usr/lib", ignored)) {
        const fs::path daemon = entry.path() / "cinnamon-settings-daemon" / "csd-background";
        if (fs::exists(daemon, ignored))
            return daemon.string();
    }
    return {};
}

// Keeps muffin to the layout the X server was given: without a stored configuration it gives
// every dummy output that output's preferred mode. The dummy driver's outputs have no EDID,
// hence "unknown"; the session's modes are all 60 Hz.
std::string MonitorsXml(const std::vector<QRect>& monitors) {
    std::string xml = "<monitors version=\"2\">\n  <configuration>\n";
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const QRect& m = monitors[i];
        xml += "    <logicalmonitor>\n      <x>" + std::to_string(m.x()) + "</x><y>" +
               std::to_string(m.y()) + "</y><scale>1</scale>" +
               (i == 0 ? "<primary>yes</primary>" : "") +
               "\n      <monitor>\n        <monitorspec><connector>DUMMY" + std::to_string(i) +
               "</connector><vendor>unknown</vendor><product>unknown</product>"
               "<serial>unknown</serial></monitorspec>\n        <mode><width>" +
               std::to_string(m.width()) + "</width><height>" + std::to_string(m.height()) +
               "</height><rate>60</rate></mode>\n      </monitor>\n    </logicalmonitor>\n";
    }
    return xml + "  </configuration>\n</monitors>\n";
}

} // namespace

// csd-background paints only once the session manager says the session is running; a login
// has cinnamon-session for that, whose autostarted programs (nemo's desktop among them) would
// cover the background here.
class SessionManagerStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager")
public Q_SLOTS:
    bool IsSessionRunning() { return true; }
};

namespace {

// The stand-in on a connection of its own to the session's bus, answering from a thread of its
// own while the test waits for the screen.
class SessionManager {
public:
    explicit SessionManager(const std::string& busAddress)
        : name_(QStringLiteral("orvenda-session-manager")),
          bus_(QDBusConnection::connectToBus(QString::fromStdString(busAddress), name_)) {
        standIn_.moveToThread(&thread_);
        thread_.start();
        ok_ = bus_.registerObject(QStringLiteral("/org/gnome/SessionManager"), &standIn_,
                                  QDBusConnection::ExportAllSlots) &&
              bus_.registerService(QStringLiteral("org.gnome.SessionManager"));
    }
    ~SessionManager() {
        bus_.unregisterObject(QStringLiteral("/org/gnome/SessionManager"));
        QDBusConnection::disconnectFromBus(name_);
        thread_.quit();
        thread_.wait();
    }
    SessionManager(const SessionManager&) = delete;
    SessionManager& operator=(const SessionManager&) = delete;

    bool ok() const { return ok_; }

private:
    QString name_;
    QDBusConnection bus_;
    QThread thread_;
    SessionManagerStandIn standIn_;
    bool ok_ = false;
};

class CinnamonDesktopTest : public ::testing::Test {
protected:
    // One monitor of kScreen on Xvfb, or these monitors on Xorg's dummy driver.
    void Start(const std::string& userOption, const std::vector<QRect>& monitors = {}) {
        QRect box(QPoint(0, 0), kScreen);
        for (const QRect& m : monitors)
            box |= m;
        session = std::make_unique<test::X11Session>(
            box.size(),
            Environment{{"XDG_CURRENT_DESKTOP", "X-Cinnamon"}, {"GSETTINGS_BACKEND", "dconf"}},
            monitors);
        ASSERT_TRUE(session->error().empty()) << session->error();
        for (const char* program : {"cinnamon", "gsettings"})
            ASSERT_TRUE(test::HaveProgram(program))
                << program << " is not installed (scripts/test-desktops installs it)";
        const std::string daemon = BackgroundDaemon();
        ASSERT_FALSE(daemon.empty())
            << "csd-background is not installed (scripts/test-desktops installs it)";
        if (!monitors.empty())
            test::WriteFile(session->ConfigHome() + "/cinnamon-monitors.xml",
                            MonitorsXml(monitors));
        const std::string folder = session->Home() + "My Pictures/";
        fs::create_directories(folder);
        user = folder + "sea & sky #1 (100%).png";
        ASSERT_TRUE(test::UserPicture(300, 170).save(QString::fromStdString(user), "PNG"));
        Set(kBackground, "picture-options", userOption);
        Set(kBackground, "picture-uri", UrlOf(user));
        // The desktop as the test must see it: no fade-in, and no banners over the wallpaper
        // (the printers applet fails without a system bus, and the shell says so in one).
        Set("org.cinnamon", "startup-animation", "false");
        Set("org.cinnamon.desktop.notifications", "display-notifications", "false");

        // As in a login: the shell first, and the background once the session manager says
        // the session runs, which is after the shell has set up the monitors. Drawn earlier, it
        // can keep the geometry of a monitor the shell then changes.
        shell = std::make_unique<test::ServerProcess>("cinnamon",
                                                      std::vector<std::string>{"--sm-disable"},
                                                      std::map<std::string, std::string>{}, false);
        const test::RealDesktop desktop = Desktop();
        ASSERT_TRUE(test::WaitForWindowManager(desktop.session.at("DISPLAY")))
            << "cinnamon did not manage the screen";
        sessionManager =
            std::make_unique<SessionManager>(desktop.session.at("DBUS_SESSION_BUS_ADDRESS"));
        ASSERT_TRUE(sessionManager->ok()) << "could not stand in for the session manager";
        backgroundDaemon = std::make_unique<test::ServerProcess>(
            daemon, std::vector<std::string>{}, std::map<std::string, std::string>{}, false);
    }
    void TearDown() override {
        shell.reset();
        backgroundDaemon.reset();
        sessionManager.reset();
        session.reset();
    }

    static std::string Get(const char* key) {
        return test::OutputOf("gsettings", {"get", kBackground, key});
    }
    static void Set(const char* schema, const char* key, const std::string& value) {
        const auto r = test::Run("gsettings", {"set", schema, key, value});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    static std::string UrlOf(const std::string& file) {
        return QUrl::fromLocalFile(QString::fromStdString(file))
            .toString(QUrl::FullyEncoded)
            .toStdString();
    }

    // The primary monitor above the panel, and with several the others whole.
    test::RealDesktop Desktop() const {
        test::RealDesktop desktop = session->Desktop(kWallpaperArea);
        desktop.mode = [] { return Get("picture-options"); };
        return desktop;
    }

    std::unique_ptr<test::X11Session> session;
    std::unique_ptr<SessionManager> sessionManager;
    std::unique_ptr<test::ServerProcess> backgroundDaemon, shell;
    std::string user;
};

class CinnamonUserOption : public CinnamonDesktopTest,
                           public ::testing::WithParamInterface<std::string> {};

TEST_P(CinnamonUserOption, IsNotedExactlyAndShownAgainAfterTheProgramsWallpaper) {
    const std::string option = GetParam();
    Start(option);
    if (HasFatalFailure())
        return;
    const test::Noted noted = test::RunProgramOnDesktop(Desktop(), session->Home() + "data/");
    EXPECT_EQ(noted.file, user);
    EXPECT_EQ(noted.mode, "cinnamon:" + option);
    EXPECT_EQ(noted.shownModes, (std::vector<std::string>{"'stretched'", "'stretched'"}));
    EXPECT_EQ(Get("picture-uri"), test::SingleQuoted(UrlOf(user)));
    EXPECT_EQ(Get("picture-options"), test::SingleQuoted(option));
}

// "none" shows no picture, so the user's screen could not be recognised; every option that
// shows one.
INSTANTIATE_TEST_SUITE_P(EveryPictureOption, CinnamonUserOption,
                         ::testing::Values("wallpaper", "zoom", "centered", "scaled", "stretched",
                                           "spanned"),
                         [](const auto& info) { return info.param; });

TEST_F(CinnamonDesktopTest, TiledPictureRepeatsFromTheTopLeftCorner) {
    Start("stretched");
    ASSERT_FALSE(HasFatalFailure());
    test::ExpectTiledFromTheTopLeft(Desktop(), session->Home(), session->Home() + "data/", kScreen);
}

// A landscape and a portrait monitor of other heights: one picture of both in the spanned mode,
// each monitor showing its own grid. The user's picture is centred, unscaled: scaled to each
// monitor (zoom), csd-background's drawing of the same settings after the end once differed
// from its first in a quarter of the portrait monitor's pixels (4a005a for 49005a), though
// both keys were set back exactly.
TEST_F(CinnamonDesktopTest, TwoMonitorsEachShowTheirGridInTheSpannedModeAndTheUsersComesBack) {
    Start("centered", {QRect(0, 0, 800, 600), QRect(800, 0, 600, 800)});
    if (HasFatalFailure())
        return;
    const test::Noted noted = test::RunProgramOnDesktop(Desktop(), session->Home() + "data/");
    EXPECT_EQ(noted.file, user);
    EXPECT_EQ(noted.mode, "cinnamon:centered");
    EXPECT_EQ(noted.shownModes, (std::vector<std::string>{"'spanned'", "'spanned'"}));
    EXPECT_EQ(Get("picture-options"), "'centered'");
    EXPECT_EQ(Get("picture-uri"), test::SingleQuoted(UrlOf(user)));
}

} // namespace
} // namespace orvenda

#include "desktop_cinnamon_test.moc"
