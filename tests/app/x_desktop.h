// A desktop for the real program: a real X server (Xvfb), a real window manager (openbox, for
// minimise and Alt+F4), a real XEmbed tray host (trayer) on request, and GNOME's wallpaper
// settings in a keyfile store; xdotool to act as a user would.
#pragma once

#include "fakes/program_runner.h"
#include "fakes/qt_test_app.h"
#include "fakes/test_support.h"
#include "wallpaper/desktop_test_util.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSize>
#include <QUrl>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <list>
#include <sys/prctl.h>

namespace orvenda::test {

namespace fs = std::filesystem;

inline const QString kBinary = QStringLiteral(ORVENDA_BINARY);
inline constexpr int kWaitMs = 15000;

// Root window facts through a connection of our own.
class XQuery {
public:
    explicit XQuery(const std::string& display) : conn_(xcb_connect(display.c_str(), nullptr)) {
        if (!xcb_connection_has_error(conn_))
            root_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
    }
    ~XQuery() { xcb_disconnect(conn_); }
    bool ok() const { return root_ != 0; }

    // Whether a client owns the selection (a tray host owns "_NET_SYSTEM_TRAY_S0").
    bool SelectionOwned(const char* name) const {
        const xcb_atom_t atom = Atom(name);
        auto* reply =
            xcb_get_selection_owner_reply(conn_, xcb_get_selection_owner(conn_, atom), nullptr);
        const bool owned = reply && reply->owner != XCB_NONE;
        std::free(reply);
        return owned;
    }

    // Whether the root window carries the property (a window manager sets
    // "_NET_SUPPORTING_WM_CHECK").
    bool RootHas(const char* name) const {
        auto* reply = xcb_get_property_reply(
            conn_, xcb_get_property(conn_, 0, root_, Atom(name), XCB_ATOM_ANY, 0, 1), nullptr);
        const bool has = reply && reply->type != XCB_NONE;
        std::free(reply);
        return has;
    }

    // The ICCCM state a window manager gives a window: 1 normal, 3 iconic (minimised); 0 when
    // withdrawn (hidden by its program).
    int WmState(const std::string& window) const {
        const xcb_atom_t atom = Atom("WM_STATE");
        auto* reply = xcb_get_property_reply(
            conn_, xcb_get_property(conn_, 0, xcb_window_t(std::stoul(window)), atom, atom, 0, 2),
            nullptr);
        std::uint32_t state = 0;
        if (reply && xcb_get_property_value_length(reply) >= 4)
            std::memcpy(&state, xcb_get_property_value(reply), 4);
        std::free(reply);
        return int(state);
    }

private:
    xcb_atom_t Atom(const char* name) const {
        auto* reply = xcb_intern_atom_reply(
            conn_, xcb_intern_atom(conn_, 0, std::uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return atom;
    }

    xcb_connection_t* conn_;
    xcb_window_t root_ = 0;
};

class XDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoreApp();
        for (const char* program : {"Xvfb", "trayer", "openbox", "xdotool"}) {
            if (!HaveProgram(program))
                GTEST_SKIP() << program << " is not installed";
        }
        if (!CanIsolateNetwork())
            GTEST_SKIP() << "unshare --net is not permitted here";
        xvfb_ = StartXvfb(800, 600);
        ASSERT_FALSE(xvfb_->line().empty()) << "Xvfb did not start";
        display_ = ":" + xvfb_->line();
        x_ = std::make_unique<XQuery>(display_);
        ASSERT_TRUE(x_->ok());
        Helper("openbox", {});
        ASSERT_TRUE(Eventually([&] { return x_->RootHas("_NET_SUPPORTING_WM_CHECK"); }))
            << "openbox did not start";
        SeedHome();
    }

    void TearDown() override {
        for (auto& process : helpers_) {
            process->terminate();
            process->waitForFinished(3000);
        }
    }

    void StartTrayHost() {
        Helper("trayer", {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width",
                          "200", "--height", "30", "--SetDockType", "true"});
        ASSERT_TRUE(Eventually([&] { return x_->SelectionOwned("_NET_SYSTEM_TRAY_S0"); }))
            << "trayer did not take the tray";
    }

    // A user who has a wallpaper of their own, settings from an earlier run that lack most
    // keys (so any save rewrites the file), and every picture of layout 4 in the cache (so the
    // program composes and sets its wallpaper at once).
    void SeedHome() {
        const fs::path photos = fs::path(ORVENDA_TEST_DATA_DIR) / "photos";
        userWallpaper_ = dir_.str() + "my wallpaper.jpg";
        fs::copy_file(photos / "cam_800x600_sunset.jpg", userWallpaper_);
        const fs::path cache = DataFolder() / "4";
        fs::create_directories(cache);
        const char* pictures[] = {"cam_640x480_boats.jpg", "cam_640x480_grey_pier.jpg",
                                  "cam_1280x720_kite.jpg", "cam_1023x767_422_dragonfly.jpg"};
        for (int slot = 1; slot <= 4; ++slot)
            fs::copy_file(photos / pictures[slot - 1], cache / (std::to_string(slot) + ".jpg"));
        WriteFile(SettingsFile(), "[main]\nCurrentFrames=4\nStartUp=0\nDaylightCameras=0\n");
        fs::create_directories(KeyFile().parent_path());
        WriteFile(KeyFile(), "[org/gnome/desktop/background]\npicture-uri='" + UserUri() +
                                 "'\npicture-options='zoom'\n");
    }

    fs::path DataFolder() const { return dir_.path() / "data" / "Orvenda"; }
    fs::path SettingsFile() const { return DataFolder() / "settings.ini"; }
    fs::path KeyFile() const {
        return dir_.path() / "config" / "glib-2.0" / "settings" / "keyfile";
    }
    std::string UserUri() const {
        return QUrl::fromLocalFile(QString::fromStdString(userWallpaper_))
            .toString(QUrl::FullyEncoded)
            .toStdString();
    }

    // The wallpaper GNOME would show: picture-uri in the keyfile store.
    std::string PictureUri() const {
        const std::string text = ReadFile(KeyFile());
        const auto at = text.find("\npicture-uri=");
        if (at == std::string::npos)
            return {};
        const auto end = text.find('\n', at + 1);
        return text.substr(at + 13, end - at - 13);
    }
    bool ShowsUserWallpaper() const { return PictureUri() == SingleQuoted(UserUri()); }
    bool ShowsProgramWallpaper() const {
        return PictureUri().find("/Orvenda/ready-") != std::string::npos;
    }

    ProgramOptions Options(QStringList args) const {
        ProgramOptions options;
        options.args = std::move(args);
        options.home = dir_.str();
        options.isolateNetwork = isolateNetwork_;
        options.extra.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display_));
        options.extra.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        options.extra.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
        options.extra.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
        // No session bus: Qt docks the icon through XEmbed, into trayer.
        options.unset = {QStringLiteral("WAYLAND_DISPLAY"),
                         QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                         QStringLiteral("SESSION_MANAGER")};
        for (const QString& key : extraEnv_.keys())
            options.extra.insert(key, extraEnv_.value(key));
        return options;
    }

    // Starts the program and waits until it has set its own wallpaper and answers a second
    // start: its start-up is over and its event loop runs.
    std::unique_ptr<RunningProgram> Start(QStringList args) {
        auto program = std::make_unique<RunningProgram>(kBinary, Options(std::move(args)));
        EXPECT_TRUE(program->Started());
        EXPECT_TRUE(Eventually([&] { return ShowsProgramWallpaper() || !program->Running(); }));
        EXPECT_TRUE(program->Running()) << program->Output().toStdString();
        EXPECT_EQ(RunAgain({QStringLiteral("/hide")}).exitCode, 0);
        return program;
    }

    // Runs the program to its end. No session manager of the test's: it is served by this
    // test's event loop, which does not run meanwhile.
    ProgramRun RunAgain(QStringList args) const {
        ProgramOptions options = Options(std::move(args));
        options.runMs = kWaitMs;
        options.extra.remove(QStringLiteral("SESSION_MANAGER"));
        return RunProgram(kBinary, options);
    }

    // xdotool's standard output; the command's success when ok is given.
    std::string Xdo(const std::vector<std::string>& args, bool* ok = nullptr) const {
        const RunResult r = test::Run("xdotool", args, {{"DISPLAY", display_}});
        if (ok)
            *ok = r.exitCode == 0;
        return r.out;
    }
    std::vector<std::string> Search(const std::vector<std::string>& args) const {
        std::vector<std::string> found;
        std::vector<std::string> all{"search", "--onlyvisible"};
        all.insert(all.end(), args.begin(), args.end());
        const std::string out = Xdo(all);
        for (std::size_t at = 0; at < out.size();) {
            const auto end = std::min(out.find('\n', at), out.size());
            if (end > at)
                found.push_back(out.substr(at, end - at));
            at = end + 1;
        }
        return found;
    }
    QSize Size(const std::string& window) const {
        const std::string out = Xdo({"getwindowgeometry", "--shell", window});
        auto value = [&](const std::string& key) {
            const auto at = out.find(key + "=");
            return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + key.size() + 1);
        };
        return {value("WIDTH"), value("HEIGHT")};
    }

    // The docked icon: the program's small visible window. Empty when not docked.
    std::string TrayIcon() const {
        for (const std::string& window : Search({"--classname", "^orvenda$"})) {
            const QSize size = Size(window);
            if (size.width() > 0 && size.width() <= 64 && size.height() <= 64)
                return window;
        }
        return {};
    }
    std::string Visible(const std::string& title) const {
        const auto found = Search({"--name", "^" + title + "$"});
        return found.empty() ? std::string() : found.front();
    }
    std::string MainWindow() const { return Visible("Orvenda " ORVENDA_VERSION); }
    std::string Question() const { return Visible("Confirm"); }

    void ClickIcon(const char* button) {
        const std::string icon = TrayIcon();
        ASSERT_FALSE(icon.empty());
        bool ok = false;
        Xdo({"mousemove", "--window", icon, "8", "8", "click", button}, &ok);
        ASSERT_TRUE(ok);
    }
    // Presses keys in the window that has the keyboard (the open menu or box).
    void Keys(const std::vector<std::string>& keys) {
        std::vector<std::string> args{"key", "--delay", "50"};
        args.insert(args.end(), keys.begin(), keys.end());
        bool ok = false;
        Xdo(args, &ok);
        ASSERT_TRUE(ok);
    }
    // Makes window the active one, then presses keys there.
    void KeysTo(const std::string& window, const std::vector<std::string>& keys) {
        ASSERT_FALSE(window.empty());
        // Through the window manager, which must know the window is active before its own
        // keys (Alt+F4) act on it.
        bool ok = false;
        Xdo({"windowactivate", window}, &ok);
        ASSERT_TRUE(ok);
        ASSERT_TRUE(Eventually([&] { return Xdo({"getactivewindow"}) == window + "\n"; }))
            << "the window manager did not activate " << window;
        Keys(keys);
    }

    // The minimise button of the shown window (the window manager iconifies it); the window is
    // then off the screen. Its id, empty on failure.
    std::string MinimiseMainWindow() {
        if (!Eventually([&] { return !MainWindow().empty(); }))
            return {};
        const std::string window = MainWindow();
        bool ok = false;
        Xdo({"windowminimize", window}, &ok);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(Eventually([&] { return MainWindow().empty(); }));
        return window;
    }

    // A right click on the icon; the menu has the keyboard.
    void OpenTrayMenu() {
        const auto before = Search({"--classname", "^orvenda$"});
        ClickIcon("3");
        ASSERT_TRUE(Eventually([&] {
            return Search({"--classname", "^orvenda$"}).size() > before.size();
        })) << "no menu opened";
    }

    // The menu's "Close", its last item; the question is then open.
    void CloseFromTrayMenu() {
        OpenTrayMenu();
        Keys({"Up", "Return"});
        ASSERT_TRUE(Eventually([&] { return !Question().empty(); })) << "no question";
    }

    // A tray host, then the program, started hidden, with its icon docked.
    std::unique_ptr<RunningProgram> StartDocked(QStringList args = {QStringLiteral("/hide")}) {
        StartTrayHost();
        auto program = Start(std::move(args));
        EXPECT_TRUE(Eventually([&] { return !TrayIcon().empty(); })) << "the icon did not dock";
        return program;
    }

    // The program has ended well, having saved every setting and put the user's wallpaper
    // back.
    void ExpectEndedSavedAndRestored(RunningProgram& program) {
        ASSERT_TRUE(program.WaitForExit(kWaitMs)) << program.Output().toStdString();
        EXPECT_EQ(program.ExitCode(), 0);
        EXPECT_NE(ReadFile(SettingsFile()).find("RefreshTime=10"), std::string::npos)
            << "every key saved";
        EXPECT_TRUE(ShowsUserWallpaper()) << PictureUri();
        EXPECT_TRUE(Question().empty());
    }

    TempDir dir_;
    QProcessEnvironment extraEnv_; // for every start of the program
    // Off only for tests whose webcams.ini points every row at a server on this machine.
    bool isolateNetwork_ = true;
    std::string userWallpaper_;
    std::unique_ptr<ServerProcess> xvfb_;
    std::string display_;
    std::unique_ptr<XQuery> x_;

private:
    void Helper(const QString& program, const QStringList& args) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display_));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        // Their own settings stay out of the tester's home.
        env.insert(QStringLiteral("HOME"), QString::fromStdString(dir_.str() + "helpers"));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        // They go with this test program, even when it crashes.
        process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        process->start(program, args);
        ASSERT_TRUE(process->waitForStarted(5000)) << program.toStdString();
        helpers_.push_back(std::move(process));
    }

    std::list<std::unique_ptr<QProcess>> helpers_;
};

} // namespace orvenda::test
