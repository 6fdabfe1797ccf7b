// gio before any Qt header: Qt's "signals" macro breaks its declarations.
#include <gio/gio.h>

#include "wallpaper/real_desktop_support.h"

#include "composer_test_support.h"
#include "fakes/test_support.h"
#include "fakes/wallpaper_fakes.h"
#include "settings/ini_file.h"
#include "settings/settings.h"
#include "desktops/desktop_factory.h"
#include "composer/wallpaper_composer.h"
#include "desktops/wallpaper_setter.h"

#include <QtCore/QThread>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvenda::test {
namespace {

using Clock = std::chrono::steady_clock;
// Deadline shared by the waits below. They poll, so a passing test goes on as soon as its
// condition holds and only a failing one spends the full time.
constexpr auto kPatience = std::chrono::seconds(30);

// The RandR output of monitor i on Xorg's dummy driver.
std::string DummyOutput(std::size_t i) {
    // The same name goes into the server's configuration, the xrandr check and
    // RealDesktop::monitorNames, so all three must count the monitors in the same order from 0.
    return "DUMMY" + std::to_string(i);
}
constexpr int kPollMs = 200;

// A webcam picture of its own look for each slot and set: stripes and gradients that show any
// misplaced, mirrored or rescaled pixel.
std::string WebcamJpeg(int slot, int set) {
    // Every slot and set has a size of its own: slot 1 of set 1 is 360 x 230, slot 4 of set 2 is
    // 480 x 260.
    const int width = 320 + 40 * slot, height = 200 + 30 * set;
    TestPicture picture = Blank(width, height);
    // Red rises from left to right, green climbs by 7 a row and wraps at 256 from a start that
    // depends on the slot, and blue alternates in a checkerboard whose columns are 5 pixels wide
    // in set 1 and 6 in set 2.
    for (int r = 0; r < height; ++r)
        for (int x = 0; x < width; ++x)
            picture.At(x, r) =
                MakePixel(unsigned(x * 255 / width), unsigned((r * 7 + slot * 50) & 0xff),
                          ((x / (4 + set)) + (r / 6)) % 2 ? 40u * unsigned(slot) : 230u);
    return EncodeJpeg(picture, 90);
}

// Fills the four slots of layout 4, which ProgramSettings and ComposeWallpaper(4) use as well. A
// second set goes to the same slots, so a desktop stuck on the first composition is noticed.
void WriteWebcamPictures(const std::string& dataFolder, int set) {
    for (int slot = 1; slot <= 4; ++slot) {
        const std::string file = SlotPictureFile(dataFolder, 4, slot);
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        WriteFile(file, WebcamJpeg(slot, set));
    }
}

WallpaperSetter MakeSetter(const RealDesktop& desktop, const Settings& settings) {
    // The monitors as the program gives them from Qt's screens; this process has no GUI.
    std::vector<NamedMonitor> monitors;
    // monitorNames may be shorter than monitors; a monitor without a name is then called by its
    // index, "monitor0" for the first.
    for (const MonitorArea& m : desktop.monitors) {
        const std::size_t i = monitors.size();
        monitors.push_back({i < desktop.monitorNames.size() ? desktop.monitorNames[i]
                                                            : "monitor" + std::to_string(i),
                            m.left, m.top, m.width, m.height});
    }
    // The callback holds its own copy of the monitor list, because the backend keeps it after this
    // function's local vector is gone.
    return WallpaperSetter(
        settings,
        MakeRunningDesktopBackend(
            desktop.session, DesktopContext{settings.DataFolder, [monitors] { return monitors; }}));
}

// The settings of a program whose data folder has been made, as at its start.
Settings ProgramSettings(const std::string& dataFolder) {
    std::filesystem::create_directories(dataFolder);
    Settings settings = FirstRunDefaults();
    settings.DataFolder = dataFolder;
    settings.Layout = 4;
    return settings;
}

// An Xorg Monitor section that enables its output at m's place in m's size.
std::string DummyMonitorSection(const std::string& name, QRect m, bool primary) {
    const std::string w = std::to_string(m.width()), h = std::to_string(m.height());
    // Any timing does for the dummy driver: 60 Hz with small blanking.
    const int htotal = m.width() + 224, vtotal = m.height() + 22;
    // Pixel clock in MHz, as a Modeline wants it: 640 x 480 gives totals of 864 and 502, and 864 *
    // 502 * 60 / 1e6 is 26.02368.
    const double clock = double(htotal) * vtotal * 60 / 1e6;
    // After the clock come the horizontal and then the vertical timings, each as size, sync start,
    // sync end and total: 640 672 752 864 and 480 481 484 502. PreferredMode has to repeat the
    // Modeline's name exactly, or the output would not start in this size.
    return "Section \"Monitor\"\n    Identifier \"" + name +
           "\"\n    HorizSync 5.0-1000.0\n    VertRefresh 5.0-200.0\n    Modeline \"" + w + "x" +
           h + "\" " + std::to_string(clock) + " " + w + " " + std::to_string(m.width() + 32) +
           " " + std::to_string(m.width() + 112) + " " + std::to_string(htotal) + " " + h + " " +
           std::to_string(m.height() + 1) + " " + std::to_string(m.height() + 4) + " " +
           std::to_string(vtotal) + "\n    Option \"PreferredMode\" \"" + w + "x" + h +
           "\"\n    Option \"Position\" \"" + std::to_string(m.x()) + " " + std::to_string(m.y()) +
           "\"\n    Option \"Enable\" \"true\"\n" +
           (primary ? "    Option \"Primary\" \"true\"\n" : "") + "EndSection\n";
}

} // namespace

// Changes the environment of the test process itself, which programs started later inherit. An
// empty value removes the variable, so nothing of the surrounding session, such as its
// WAYLAND_DISPLAY, leaks in.
void JoinSession(const Environment& session) {
    for (const auto& [name, value] : session) {
        if (value.empty())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
}

// Makes this process the parent of descendants whose own parent has ended, such as daemons that
// fork away. Without it they would go to init, and EndAdoptedProcesses, which searches by parent,
// could not find them.
void AdoptOrphans() {
    prctl(PR_SET_CHILD_SUBREAPER, 1);
}

// Ends every direct child of this process, not only adopted ones, so call it after the processes
// that have an owner here are stopped. It asks all of them to end first, then waits for each and
// kills those that stay.
void EndAdoptedProcesses() {
    const std::string parent = std::to_string(getpid());
    std::vector<pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // /proc/<pid>/stat: pid (comm) state ppid ...; comm may hold blanks and parentheses.
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const auto close = line.rfind(')');
        // A process may end between the listing and the read; its line is then empty and it is
        // skipped.
        if (close == std::string::npos)
            continue;
        // Reading starts after the last parenthesis: for "123 (a) b) S 77" that leaves " S 77", so
        // the state is S and the parent 77.
        std::istringstream rest(line.substr(close + 1));
        std::string state, ppid;
        rest >> state >> ppid;
        if (ppid == parent)
            children.push_back(pid_t(std::stoi(name)));
    }
    // All are signalled before any is waited for, so they shut down side by side.
    for (const pid_t child : children)
        kill(child, SIGTERM);
    for (const pid_t child : children) {
        // waitpid gives 0 while the child still runs, so this waits up to 50 * 20 ms, one second,
        // for each child and also reaps it.
        for (int i = 0; i < 50 && waitpid(child, nullptr, WNOHANG) == 0; ++i)
            QThread::msleep(20);
        // A child that was reaped above no longer exists, so kill fails and the blocking wait is
        // skipped. One still running is killed and then reaped, leaving no zombie.
        if (kill(child, SIGKILL) == 0)
            waitpid(child, nullptr, 0);
    }
}

// Red runs from 0 to 255 across and green from 0 to 255 down, so a shift or flip shows, while
// constant blue marks the picture for IsUserPixel. The divisor is at least 1, so a side of one
// pixel does not divide by zero.
QImage UserPicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y,
                             qRgb(x * 255 / std::max(1, width - 1),
                                  y * 255 / std::max(1, height - 1), kUserBlue));
    return picture;
}

// Looks at blue alone, as red and green depend on the place in the picture and on how the desktop
// scales it.
bool IsUserPixel(QRgb pixel) {
    return qBlue(pixel) == kUserBlue;
}

// Gives the screen that results when a tile's top left corner lies at origin and repeats in all
// directions.
QImage Tiled(const QImage& tile, QSize screen, QPoint origin) {
    QImage out(screen, QImage::Format_RGB32);
    // The remainder of a negative number is negative in C++, so n is added: with a 130 pixel tile,
    // -1 becomes 129, the tile's last column.
    auto wrap = [](int v, int n) { return ((v % n) + n) % n; };
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            out.setPixel(x, y,
                         tile.pixel(wrap(x - origin.x(), tile.width()),
                                    wrap(y - origin.y(), tile.height())));
    return out;
}

// Returns a null image on any failure, which the waiting functions take as "not yet" and try
// again.
QImage GrabWindow(xcb_connection_t* conn, xcb_window_t window, QSize size) {
    auto* reply = xcb_get_image_reply(conn,
                                      xcb_get_image(conn, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                                    std::uint16_t(size.width()),
                                                    std::uint16_t(size.height()), ~0u),
                                      nullptr);
    if (!reply)
        return {};
    QImage image(size, QImage::Format_RGB32);
    const auto bytes = std::size_t(size.width()) * std::size_t(size.height()) * 4;
    // The bytes are copied in one go, which is right only for 4 bytes a pixel without row padding.
    // A screen of another pixel size gives another length and is refused rather than misread.
    if (std::size_t(xcb_get_image_data_length(reply)) == bytes)
        std::memcpy(image.bits(), xcb_get_image_data(reply), bytes);
    else
        image = QImage();
    std::free(reply);
    return image;
}

// Connects anew for each grab and reads the first screen's root window; windows of the same depth
// lying over it are in the picture too. xcb_connect returns an object even when it fails, so
// has_error decides and the disconnect is needed either way.
QImage GrabRootWindow(const std::string& display, QSize size) {
    xcb_connection_t* conn = xcb_connect(display.c_str(), nullptr);
    QImage image;
    if (!xcb_connection_has_error(conn))
        image = GrabWindow(conn, xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root, size);
    xcb_disconnect(conn);
    return image;
}

::testing::AssertionResult SamePixels(const QImage& got, const QImage& want, QRect area) {
    if (got.isNull())
        return ::testing::AssertionFailure() << "no screenshot";
    // Checked first because QImage::pixel must not be asked for a place outside the image.
    if (!got.rect().contains(area) || !want.rect().contains(area))
        return ::testing::AssertionFailure()
               << "pictures of " << got.width() << "x" << got.height() << " and " << want.width()
               << "x" << want.height() << " do not cover the compared area";
    long differing = 0;
    QPoint first;
    // QRect's bottom and right are the last row and column inside it, hence <=. The top byte is
    // masked off since it carries no colour, and the counter moves only on a difference, so first
    // keeps the topmost, leftmost one.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((got.pixel(x, y) & 0xffffff) != (want.pixel(x, y) & 0xffffff) && differing++ == 0)
                first = QPoint(x, y);
    if (differing == 0)
        return ::testing::AssertionSuccess();
    std::ostringstream why;
    why << differing << " of " << area.width() * area.height() << " pixels differ; the first at "
        << first.x() << "," << first.y() << ": " << std::hex << (got.pixel(first) & 0xffffff)
        << " instead of " << (want.pixel(first) & 0xffffff);
    return ::testing::AssertionFailure() << why.str();
}

::testing::AssertionResult WaitForScreen(const RealDesktop& desktop, const QImage& want) {
    const auto end = Clock::now() + kPatience;
    for (;;) {
        const QImage got = desktop.grab();
        auto same = SamePixels(got, want, desktop.area);
        for (const QRect& area : desktop.moreAreas)
            if (same)
                same = SamePixels(got, want, area);
        // The deadline is looked at after the comparison, so at least one grab is made and a
        // timeout returns the last mismatch, with its pixel count and first place, for the test's
        // message.
        if (same || Clock::now() > end)
            return same;
        QThread::msleep(kPollMs);
    }
}

// Returns a screen only when two grabs in a row, 600 ms apart, are both accepted by shows and
// agree in desktop.area, so a picture still fading in or half drawn is not taken. After the
// deadline it returns a null image.
QImage WaitForSteadyScreen(const RealDesktop& desktop,
                           const std::function<bool(const QImage&)>& shows) {
    const auto end = Clock::now() + kPatience;
    QImage last;
    while (Clock::now() < end) {
        QImage now = desktop.grab();
        if (!now.isNull() && shows(now)) {
            if (!last.isNull() && SamePixels(now, last, desktop.area))
                return now;
            last = now;
        } else {
            // A rejected grab breaks the row: two new accepted ones are needed.
            last = QImage();
        }
        QThread::msleep(3 * kPollMs);
    }
    return {};
}

// Judges by one pixel, userSpot or else the centre of the area, for desktops that cover the centre
// with something else.
QImage WaitForUserScreen(const RealDesktop& desktop) {
    return WaitForSteadyScreen(desktop, [&desktop](const QImage& screen) {
        return IsUserPixel(screen.pixel(desktop.userSpot.value_or(desktop.area.center())));
    });
}

// Builds the session in a fixed order: folders, variables, X server, then bus. A failure leaves
// its text in error_ and returns early instead of throwing, so callers check error() before using
// the session.
X11Session::X11Session(QSize size, const Environment& desktop, const std::vector<QRect>& monitors)
    : size_(size), monitors_(monitors) {
    CoreApp();
    AdoptOrphans();
    for (const char* program : {"Xvfb", "dbus-daemon"})
        if (!HaveProgram(program)) {
            error_ = std::string(program) + " is not installed";
            return;
        }
    const std::string home = Home();
    namespace fs = std::filesystem;
    for (const char* folder : {".config", ".local/share", ".cache", "runtime", "Desktop"})
        fs::create_directories(home + folder);
    fs::permissions(home + "runtime", fs::perms::owner_all);
    session_ = {{"HOME", home},
                {"XDG_CONFIG_HOME", home + ".config"},
                {"XDG_DATA_HOME", home + ".local/share"},
                {"XDG_CACHE_HOME", home + ".cache"},
                {"XDG_RUNTIME_DIR", home + "runtime"},
                {"WAYLAND_DISPLAY", ""},
                {"SWAYSOCK", ""},
                {"XDG_SESSION_TYPE", "x11"},
                {"DESKTOP_SESSION", ""},
                {"QT_QPA_PLATFORM", "xcb"}};
    // Comes after the defaults so that a desktop's own variables can replace them.
    for (const auto& [name, value] : desktop)
        session_[name] = value;
    // -displayfd 1: the X server picks a free display and prints its number when ready.
    xvfb_ = monitors.empty() ? StartXvfb(size.width(), size.height()) : StartDummyXorg(monitors);
    if (xvfb_->line().empty()) {
        error_ =
            monitors.empty() ? "Xvfb did not start" : "Xorg with the dummy driver did not start";
        return;
    }
    // Set only once the server has printed its number. Desktop() and StartWindowManager() read
    // DISPLAY with at(), which throws if the constructor returned before this.
    session_["DISPLAY"] = ":" + xvfb_->line();
    // Joined before the bus starts, since dbus-daemon and the services it launches inherit this
    // environment. The second JoinSession below adds the bus address, known only then.
    JoinSession(session_);
    // The bus starts the desktop's services on demand, inside this session.
    bus_ = std::make_unique<ServerProcess>(
        "dbus-daemon", std::vector<std::string>{"--session", "--nofork", "--print-address=1"});
    if (bus_->line().empty()) {
        error_ = "dbus-daemon did not start";
        return;
    }
    session_["DBUS_SESSION_BUS_ADDRESS"] = bus_->line();
    JoinSession(session_);
    // The layout comes from the server's configuration (StartDummyXorg); the check says
    // plainly when the driver did not take it, rather than a desktop on a different screen.
    if (!monitors.empty())
        error_ = DummyLayoutMismatch(monitors);
}

std::unique_ptr<ServerProcess> X11Session::StartDummyXorg(const std::vector<QRect>& monitors) {
    // Each output has a Monitor section of its own that enables it at its place from the start.
    // Outputs laid out with xrandr later are not enough: the dummy driver reports DUMMY1, ...
    // as connected only once they have a mode, and the server's cached state, which clients
    // read without probing (Qt 5, GTK 3), keeps them disconnected, so pcmanfm-qt and xfdesktop
    // covered the first monitor only.
    QRect box;
    std::string device, sections;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        // The union becomes the Virtual size: 640 x 480 at 0,0 beside 800 x 600 at 640,0 needs
        // 1440 x 600.
        box |= monitors[i];
        const std::string name = "monitor" + std::to_string(i);
        device += "    Option \"Monitor-" + DummyOutput(i) + "\" \"" + name + "\"\n";
        sections += DummyMonitorSection(name, monitors[i], i == 0);
    }
    const std::string config = Home() + "xorg-dummy.conf";
    WriteFile(config, "Section \"Device\"\n    Identifier \"dummy\"\n    Driver \"dummy\"\n"
                      "    VideoRam 256000\n" +
                          device + "EndSection\n" + sections +
                          "Section \"Screen\"\n    Identifier \"screen\"\n"
                          "    Device \"dummy\"\n    Monitor \"monitor0\"\n"
                          "    DefaultDepth 24\n    SubSection \"Display\"\n        Depth 24\n"
                          "        Virtual " +
                          std::to_string(box.width()) + " " + std::to_string(box.height()) +
                          "\n    EndSubSection\nEndSection\n");
    // An empty folder passed as -configdir, so snippets from the server's default one are not
    // mixed into this layout.
    std::filesystem::create_directories(Home() + "xorg.conf.d");
    // With -noreset the server keeps its state when the last client leaves, which matters because
    // helpers such as GrabRootWindow connect only briefly.
    return std::make_unique<ServerProcess>(
        "Xorg",
        std::vector<std::string>{"-displayfd", "1", "-config", config, "-configdir",
                                 Home() + "xorg.conf.d", "-logfile", Home() + "xorg.log",
                                 "-nolisten", "tcp", "-noreset", "-novtswitch", "-sharevts"});
}

// Returns an empty string when every monitor is where it was asked for, otherwise a text for
// error_.
std::string X11Session::DummyLayoutMismatch(const std::vector<QRect>& monitors) const {
    // --current reads the state as clients find it, without the probe that would refresh it.
    const RunResult query = Run("xrandr", {"--current"});
    if (query.exitCode != 0)
        return "xrandr could not read the screen: " + query.err;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const QRect& m = monitors[i];
        // The first output reads "DUMMY0 connected primary 640x480+0+0 ". The closing blank keeps
        // a position of 64 from matching 640.
        const std::string want = DummyOutput(i) + " connected " + (i == 0 ? "primary " : "") +
                                 std::to_string(m.width()) + "x" + std::to_string(m.height()) +
                                 "+" + std::to_string(m.x()) + "+" + std::to_string(m.y()) + " ";
        if (query.out.find(want) == std::string::npos)
            return "Xorg's dummy driver did not lay out \"" + want + "\"; xrandr --current:\n" +
                   query.out;
    }
    return {};
}

// The setter's GSettings reach dconf over GLib's own connection to the session bus, which by
// default ends the process with SIGTERM when the bus goes away: a session's end must not.
void KeepProcessWhenTheBusEnds() {
    // g_bus_get_sync hands out the one connection shared in the process, so the flag set here also
    // holds for GSettings. No connection means nothing to change.
    if (GDBusConnection* gdbus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
        g_dbus_connection_set_exit_on_close(gdbus, FALSE);
        g_object_unref(gdbus);
    }
}

// Takes the session down in reverse. The exit flag must change while the bus still runs, and bus_
// is null if the constructor gave up early. Leftover children come last, when the owned processes
// have already been stopped by their owners.
X11Session::~X11Session() {
    windowManager_.reset();
    if (bus_)
        KeepProcessWhenTheBusEnds();
    bus_.reset();
    xvfb_.reset();
    EndAdoptedProcesses();
}

// Polls for a property that a window manager following the EWMH standard sets on the root window;
// its presence counts, not its value.
bool WaitForWindowManager(const std::string& display) {
    xcb_connection_t* conn = xcb_connect(display.c_str(), nullptr);
    bool managed = false;
    if (!xcb_connection_has_error(conn)) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;
        const char* name = "_NET_SUPPORTING_WM_CHECK";
        auto* atom = xcb_intern_atom_reply(
            conn, xcb_intern_atom(conn, 0, std::uint16_t(std::strlen(name)), name), nullptr);
        const auto end = Clock::now() + kPatience;
        while (atom && !managed && Clock::now() < end) {
            auto* reply = xcb_get_property_reply(
                conn, xcb_get_property(conn, 0, root, atom->atom, XCB_ATOM_ANY, 0, 1), nullptr);
            // The server answers for a missing property with type None rather than with an error.
            managed = reply && reply->type != XCB_NONE;
            std::free(reply);
            if (!managed)
                QThread::msleep(100);
        }
        std::free(atom);
    }
    xcb_disconnect(conn);
    return managed;
}

// Returns an empty string once openbox manages the screen, otherwise the reason.
std::string X11Session::StartWindowManager() {
    if (!HaveProgram("openbox"))
        return "openbox is not installed";
    windowManager_ = std::make_unique<ServerProcess>("openbox", std::vector<std::string>{},
                                                     std::map<std::string, std::string>{}, false);
    return WaitForWindowManager(session_.at("DISPLAY")) ? std::string()
                                                        : "openbox did not manage the screen";
}

RealDesktop X11Session::Desktop(QRect area) const {
    const std::string display = session_.at("DISPLAY");
    const QSize size = size_;
    // The grab function copies display and size and so does not refer to this object, but it gives
    // pictures only while the X server runs.
    RealDesktop desktop{session_, [display, size] { return GrabRootWindow(display, size); }, size,
                        area};
    for (const QRect& m : monitors_) {
        // The name is made before the monitor is added, so the list's size is the index of this
        // monitor. All but the first go to moreAreas, as the first is the main area.
        desktop.monitorNames.push_back(DummyOutput(desktop.monitors.size()));
        desktop.monitors.push_back({m.x(), m.y(), m.width(), m.height()});
        if (m != monitors_.front())
            desktop.moreAreas.push_back(m);
    }
    return desktop;
}

// Plays one run of the program: wait for the user's wallpaper, note it, show two compositions and
// restore it. It uses EXPECT throughout, as ASSERT cannot be used in a function that returns a
// value, so later steps run even after a failure.
Noted RunProgramOnDesktop(const RealDesktop& desktop, const std::string& dataFolder) {
    const QImage userScreen = WaitForUserScreen(desktop);
    EXPECT_FALSE(userScreen.isNull()) << "the user's own picture never showed";

    const Settings settings = ProgramSettings(dataFolder);
    RecordingReporter reporter;
    WallpaperSetter setter = MakeSetter(desktop, settings);
    setter.SetErrorReporter(&reporter);
    // Has to come before the first composition, after which the desktop would show the program's
    // picture instead of the user's.
    setter.KeepUserWallpaper();
    const std::string settingsFile = SettingsFilePath(dataFolder);
    Noted noted{ReadIniString(settingsFile, kSettingsSection, kUserWallpaperKey, ""),
                ReadIniString(settingsFile, kSettingsSection, kUserWallpaperModeKey, "")};

    FixedScreen screen(desktop.size.width(), desktop.size.height());
    screen.monitors = desktop.monitors;
    WallpaperComposer composer(settings, screen, setter);
    // Two rounds, since a desktop may show a first picture but miss the change to a second.
    for (int set = 1; set <= 2; ++set) {
        WriteWebcamPictures(dataFolder, set);
        composer.ComposeWallpaper(4);
        const QImage composition(QString::fromStdString(ReadyBitmapPath(dataFolder)));
        EXPECT_EQ(composition.size(), desktop.size);
        // Where a desktop does not show the bitmap as it is, shows turns the composition into the
        // expected screen.
        EXPECT_TRUE(
            WaitForScreen(desktop, desktop.shows ? desktop.shows(composition) : composition))
            << "composition " << set;
        if (desktop.mode)
            noted.shownModes.push_back(desktop.mode());
    }

    setter.RestoreUserWallpaper();
    // Without a grab from the start there is nothing to compare with, and the wait would only run
    // into its deadline.
    if (!userScreen.isNull()) {
        EXPECT_TRUE(WaitForScreen(desktop, userScreen)) << "the user's wallpaper after the end";
    }
    EXPECT_EQ(reporter.errors, std::vector<std::string>{});
    return noted;
}

// Sets a single file through the real setter, without noting or restoring the user's wallpaper.
void SetWallpaperAsTheProgramDoes(const RealDesktop& desktop, const std::string& dataFolder,
                                  const std::string& file, bool tile) {
    const Settings settings = ProgramSettings(dataFolder);
    RecordingReporter reporter;
    WallpaperSetter setter = MakeSetter(desktop, settings);
    setter.SetErrorReporter(&reporter);
    setter.SetWallpaper(file, tile);
    EXPECT_EQ(reporter.errors, std::vector<std::string>{});
}

void ExpectTiledFromTheTopLeft(const RealDesktop& desktop, const std::string& folder,
                               const std::string& dataFolder, QSize screen) {
    // Also makes sure the desktop is up and drawing before its wallpaper is changed.
    ASSERT_FALSE(WaitForUserScreen(desktop).isNull());
    // Mirrored, so that red falls from left to right and the tile differs from the user's picture.
    // Neither 640 / 130 nor 480 / 90 comes out even, so tiling from the centre or another corner
    // would shift the pattern and fail.
    const QImage tile = UserPicture(130, 90).mirrored(true, false);
    const std::string file = folder + "tile.png";
    ASSERT_TRUE(tile.save(QString::fromStdString(file), "PNG"));
    SetWallpaperAsTheProgramDoes(desktop, dataFolder, file, true);
    EXPECT_TRUE(WaitForScreen(desktop, Tiled(tile, screen, QPoint(0, 0))));
}

} // namespace orvenda::test
