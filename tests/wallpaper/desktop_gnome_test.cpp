// The GNOME backend on a real GNOME Shell, run headless as a Wayland display server with a
// virtual monitor and the keys in dconf on a private session bus: the shell's own screenshots
// are compared pixel for pixel with the composition, and the user's picture in each of its
// picture options is noted exactly and shown again at the end.
#include "wallpaper/real_desktop_support.h"

#include <QtCore/QThread>
#include <QtCore/QUrl>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>

#include <gtest/gtest.h>

#include <filesystem>

namespace orvenda {
namespace {

namespace fs = std::filesystem;

constexpr QSize kScreen(800, 600);
// The shell's top bar is 32 pixels high at this scale.
constexpr QRect kWallpaperArea(0, 40, 800, 560);

// Opens the shell's screenshot service to this process: the shell serves it only to a few
// well-known names, one of which is the screenshot tool's.
constexpr const char* kScreenshotToolName = "org.gnome.Screenshot";

QDBusMessage ShellCall(const char* service, const char* path, const char* interface,
                       const char* method, const QVariantList& args) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                       QString::fromLatin1(interface), QString::fromLatin1(method));
    call.setArguments(args);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 20000);
}

// One GNOME Shell for every test of this program. It runs as the user's session would, with two
// changes a test needs: a session mode of its own that starts on the desktop rather than in the
// overview, and no notification banners over the wallpaper (a root session gets one).
class GnomeShellTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartShell({QRect(QPoint(0, 0), kScreen)}); }

    // A shell with virtual monitors of these sizes; it places them side by side from the left,
    // their tops at 0.
    static void StartShell(const std::vector<QRect>& monitors) {
        monitors_ = monitors;
        test::CoreApp();
        test::AdoptOrphans();
        for (const char* program : {"gnome-shell", "dbus-daemon", "gsettings"})
            if (!test::HaveProgram(program)) {
                error_ = std::string(program) + " is not installed (scripts/test-desktops " +
                         "installs it)";
                return;
            }
        home_ = std::make_unique<test::TempDir>();
        const std::string home = home_->str();
        for (const char* folder : {".config", ".local/share", ".cache", "runtime",
                                   "shell-data/gnome-shell/modes", "shots"})
            fs::create_directories(home + folder);
        fs::permissions(home + "runtime", fs::perms::owner_all);
        test::WriteFile(home + "shell-data/gnome-shell/modes/orvenda-tests.json",
                        R"({"parentMode": "user", "hasOverview": false})");
        session_ = {{"HOME", home},
                    {"XDG_CONFIG_HOME", home + ".config"},
                    {"XDG_DATA_HOME", home + ".local/share"},
                    {"XDG_CACHE_HOME", home + ".cache"},
                    {"XDG_RUNTIME_DIR", home + "runtime"},
                    {"XDG_DATA_DIRS", home + "shell-data:/usr/local/share:/usr/share"},
                    {"XDG_CURRENT_DESKTOP", "GNOME"},
                    {"XDG_SESSION_TYPE", "wayland"},
                    {"DESKTOP_SESSION", ""},
                    {"DISPLAY", ""},
                    {"WAYLAND_DISPLAY", ""},
                    {"SWAYSOCK", ""},
                    {"GSETTINGS_BACKEND", "dconf"}};
        test::JoinSession(session_);
        bus_ = std::make_unique<test::ServerProcess>(
            "dbus-daemon", std::vector<std::string>{"--session", "--nofork", "--print-address=1"});
        // The shell asks the system bus for logind; a bus of its own answers that no one is
        // there, as on a machine without one.
        systemBus_ = std::make_unique<test::ServerProcess>(
            "dbus-daemon", std::vector<std::string>{"--session", "--nofork", "--print-address=1"});
        if (bus_->line().empty() || systemBus_->line().empty()) {
            error_ = "dbus-daemon did not start";
            return;
        }
        session_["DBUS_SESSION_BUS_ADDRESS"] = bus_->line();
        test::JoinSession(session_);
        const auto banners = test::Run(
            "gsettings", {"set", "org.gnome.desktop.notifications", "show-banners", "false"});
        if (banners.exitCode != 0) {
            error_ = "gsettings: " + banners.err;
            return;
        }
        std::vector<std::string> args{"--headless", "--wayland", "--no-x11",
                                      "--mode=orvenda-tests"};
        for (const QRect& monitor : monitors)
            args.insert(args.end(), {"--virtual-monitor", std::to_string(monitor.width()) + "x" +
                                                              std::to_string(monitor.height())});
        shell_ = std::make_unique<test::ServerProcess>(
            "gnome-shell", args,
            std::map<std::string, std::string>{{"DBUS_SYSTEM_BUS_ADDRESS", systemBus_->line()}},
            false);
        if (!QDBusConnection::sessionBus().registerService(
                QString::fromLatin1(kScreenshotToolName))) {
            error_ = "could not take the screenshot tool's name on the bus";
            return;
        }
        for (int i = 0; i < 600 && Grab().isNull(); ++i)
            QThread::msleep(100);
        if (Grab().isNull())
            error_ = "gnome-shell did not take a screenshot";
    }
    static void TearDownTestSuite() {
        test::KeepProcessWhenTheBusEnds();
        shell_.reset();
        systemBus_.reset();
        bus_.reset();
        test::EndAdoptedProcesses();
        home_.reset();
    }
    void SetUp() override { ASSERT_TRUE(error_.empty()) << error_; }

    // What the monitor shows, as the shell itself takes it.
    static QImage Grab() {
        const std::string file = home_->str() + "shots/screen.png";
        fs::remove(file);
        const QDBusMessage reply =
            ShellCall("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                      "org.gnome.Shell.Screenshot", "Screenshot",
                      {false, false, QString::fromStdString(file)});
        if (reply.type() == QDBusMessage::ErrorMessage || reply.arguments().isEmpty() ||
            !reply.arguments().constFirst().toBool())
            return {};
        QImage shot(QString::fromStdString(file));
        return shot.isNull() ? shot : shot.convertToFormat(QImage::Format_RGB32);
    }

    // The primary monitor away from the top bar, the others whole.
    static test::RealDesktop Desktop() {
        test::RealDesktop desktop{session_, &Grab, kScreen, kWallpaperArea};
        if (monitors_.size() > 1) {
            QRect box;
            for (const QRect& monitor : monitors_) {
                box |= monitor;
                desktop.monitors.push_back(
                    {monitor.x(), monitor.y(), monitor.width(), monitor.height()});
                if (monitor != monitors_.front())
                    desktop.moreAreas.push_back(monitor);
            }
            desktop.size = box.size();
        }
        desktop.mode = [] { return Get("picture-options"); };
        return desktop;
    }

    static std::string Get(const char* key) {
        return test::OutputOf("gsettings", {"get", "org.gnome.desktop.background", key});
    }
    static void Set(const char* key, const std::string& value) {
        const auto r = test::Run("gsettings", {"set", "org.gnome.desktop.background", key, value});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    static std::string UrlOf(const std::string& file) {
        return QUrl::fromLocalFile(QString::fromStdString(file))
            .toString(QUrl::FullyEncoded)
            .toStdString();
    }

    // The user's picture in both styles' keys, in the given picture option.
    std::string SetUserWallpaper(const std::string& option) {
        const std::string folder = dir.str() + "My Pictures/";
        fs::create_directories(folder);
        const std::string file = folder + "sea & sky #1 (100%).png";
        EXPECT_TRUE(test::UserPicture(300, 170).save(QString::fromStdString(file), "PNG"));
        Set("picture-options", option);
        Set("picture-uri", UrlOf(file));
        Set("picture-uri-dark", UrlOf(file));
        return file;
    }

    test::TempDir dir;
    inline static std::unique_ptr<test::TempDir> home_;
    inline static Environment session_;
    inline static std::vector<QRect> monitors_;
    inline static std::unique_ptr<test::ServerProcess> bus_, systemBus_, shell_;
    inline static std::string error_;
};

class GnomeUserPictureOption : public GnomeShellTest,
                               public ::testing::WithParamInterface<std::string> {};

TEST_P(GnomeUserPictureOption, IsNotedExactlyAndShownAgainAfterTheProgramsWallpaper) {
    const std::string option = GetParam();
    const std::string user = SetUserWallpaper(option);

    const test::Noted noted = test::RunProgramOnDesktop(Desktop(), dir.str() + "data/");
    EXPECT_EQ(noted.file, user);
    EXPECT_EQ(noted.mode, "gnome:" + option);
    EXPECT_EQ(noted.shownModes, (std::vector<std::string>{"'stretched'", "'stretched'"}));
    EXPECT_EQ(Get("picture-options"), "'" + option + "'");
    EXPECT_EQ(Get("picture-uri"), "'" + UrlOf(user) + "'");
    EXPECT_EQ(Get("picture-uri-dark"), "'" + UrlOf(user) + "'");
}

// "none" shows no picture, so the user's screen could not be recognised; every option that
// shows one.
INSTANTIATE_TEST_SUITE_P(EveryPictureOption, GnomeUserPictureOption,
                         ::testing::Values("wallpaper", "centered", "scaled", "stretched", "zoom",
                                           "spanned"),
                         [](const auto& info) { return info.param; });

// A landscape and a portrait monitor of other heights: one picture of both in the spanned mode,
// each monitor showing its own grid.
class GnomeTwoMonitorsTest : public GnomeShellTest {
protected:
    static void SetUpTestSuite() { StartShell({QRect(0, 0, 800, 600), QRect(800, 0, 600, 800)}); }
};

TEST_F(GnomeTwoMonitorsTest, EachMonitorShowsItsGridInTheSpannedModeAndTheUsersComesBack) {
    const std::string user = SetUserWallpaper("zoom");
    const test::Noted noted = test::RunProgramOnDesktop(Desktop(), dir.str() + "data/");
    EXPECT_EQ(noted.file, user);
    EXPECT_EQ(noted.mode, "gnome:zoom");
    EXPECT_EQ(noted.shownModes, (std::vector<std::string>{"'spanned'", "'spanned'"}));
    EXPECT_EQ(Get("picture-options"), "'zoom'");
    EXPECT_EQ(Get("picture-uri"), "'" + UrlOf(user) + "'");
}

} // namespace
} // namespace orvenda
