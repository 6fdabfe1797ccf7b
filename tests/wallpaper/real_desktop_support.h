// What the tests on real desktops share: the program's wallpaper part run as the program runs
// it, pictures to show, screenshots and their pixel-for-pixel comparison.
#pragma once

#include "fakes/test_support.h"
#include "platform/environment.h"
#include "wallpaper/desktop_test_util.h"
#include "wallpaper_ports/screen_size_port.h"

#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtGui/QImage>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orvenda::test {

// Makes this test process part of a desktop session: every variable of session is set (an
// empty value unsets it), so that the backends' D-Bus connection and the programs they start
// reach that session. Call before the first D-Bus use.
void JoinSession(const Environment& session);

// Desktops start helpers in sessions of their own that outlive the desktop (and keep the test's
// output open). AdoptOrphans makes this process the parent of every descendant whose parent
// ends; EndAdoptedProcesses then ends the children that no QProcess of ours owns any longer.
void AdoptOrphans();
void EndAdoptedProcesses();

// A picture whose look differs in every direction and every way of laying it out: red grows
// to the right, green downwards, and every pixel's blue is kUserBlue, which smoothing keeps.
inline constexpr int kUserBlue = 0x5a;
QImage UserPicture(int width, int height);
bool IsUserPixel(QRgb pixel);

// tile repeated over a screen of the given size, one copy's top left corner at origin.
QImage Tiled(const QImage& tile, QSize screen, QPoint origin);

// The pixels of a window (the root window: what the screen shows) on a 24-bit screen.
QImage GrabWindow(xcb_connection_t* conn, xcb_window_t window, QSize size);
// The root window of an X display through a connection of its own; null on failure.
QImage GrabRootWindow(const std::string& display, QSize size);

// Whether got shows want's pixels everywhere in area; names the first difference.
::testing::AssertionResult SamePixels(const QImage& got, const QImage& want, QRect area);

// A desktop as the tests see it.
struct RealDesktop {
    Environment session; // as the program would find it
    std::function<QImage()> grab;
    QSize size; // of the whole virtual screen
    QRect area; // where the desktop shows the wallpaper at screen size, away from panels
    // With several monitors: each one's place (empty: one monitor of size), and the areas of
    // the other monitors compared besides area.
    std::vector<MonitorArea> monitors = {};
    std::vector<QRect> moreAreas = {};
    // Each monitor's name as the program finds it on its screen (the RandR output); empty:
    // made-up names.
    std::vector<std::string> monitorNames = {};
    // The desktop's own word for how it lays out the picture it shows, read while the
    // program's wallpaper shows; none when not given.
    std::function<std::string()> mode = {};
    // What the screen shows for a composition where that is not the composition itself.
    std::function<QImage(const QImage& composition)> shows = {};
    // Where the user's picture shows for certain when not at area's centre (a picture centred
    // over several monitors).
    std::optional<QPoint> userSpot = {};
};

// Waits (up to 30 s) until the screen shows want in the desktop's area.
::testing::AssertionResult WaitForScreen(const RealDesktop& desktop, const QImage& want);
// Waits (up to 30 s) until the screen shows a picture for which shows holds and that stays
// the same for a moment (desktops fade between pictures); returns it, or a null image.
QImage WaitForSteadyScreen(const RealDesktop& desktop,
                           const std::function<bool(const QImage&)>& shows);
// The screen once it steadily shows the user's picture at its centre (or userSpot).
QImage WaitForUserScreen(const RealDesktop& desktop);

// Waits (up to 30 s) until a window manager manages the screen of an X display.
bool WaitForWindowManager(const std::string& display);

// Lets this process live on when the session bus it joined ends: GLib's connection, which the
// setter's GSettings use for dconf, would end it with SIGTERM.
void KeepProcessWhenTheBusEnds();

// A private X11 session for a desktop: a home folder of its own, Xvfb at the given size and a
// session bus, all of which this test process joins (JoinSession). desktop adds or overrides
// variables (XDG_CURRENT_DESKTOP, ...); the programs the desktop starts inherit them.
class X11Session {
public:
    // With monitors (size is then their bounding box) the X server is Xorg with the dummy
    // driver, whose RandR outputs DUMMY0, DUMMY1, ... are connected in the monitors' sizes and
    // places from its start (the first one primary); without, Xvfb with one output of the
    // screen's size.
    X11Session(QSize size, const Environment& desktop, const std::vector<QRect>& monitors = {});
    ~X11Session();
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    // Empty when the session is up, else what failed.
    const std::string& error() const { return error_; }
    // The home folder, ending in '/'; its .config is XDG_CONFIG_HOME.
    std::string Home() const { return home_.str(); }
    std::string ConfigHome() const { return home_.str() + ".config"; }
    // The screen, compared in area (and with several monitors, each of the others whole).
    RealDesktop Desktop(QRect area) const;
    // Starts a window manager (openbox) and waits until it manages the screen: desktops that
    // draw in a window of their own leave it unsized without one. Empty on success.
    std::string StartWindowManager();

private:
    std::unique_ptr<ServerProcess> StartDummyXorg(const std::vector<QRect>& monitors);
    // Empty when every monitor's output is connected at its place, else what differs.
    std::string DummyLayoutMismatch(const std::vector<QRect>& monitors) const;

    TempDir home_;
    QSize size_;
    std::vector<QRect> monitors_;
    Environment session_;
    std::unique_ptr<ServerProcess> xvfb_, bus_, windowManager_;
    std::string error_;
};

// What settings.ini held after the program noted the user's wallpaper.
struct Noted {
    std::string file;
    std::string mode;
    // RealDesktop::mode while each composition showed.
    std::vector<std::string> shownModes = {};
};

// One run of the program's wallpaper part on a desktop, the way the program wires it: the
// setter over the backend the factory picks for the session notes the user's wallpaper; the
// real composer composes two different sets of webcam pictures (layout 4) at the screen's size,
// each of which the screen must then show exactly; the end puts the user's wallpaper back.
// No wallpaper error may be reported. Returns what was noted.
Noted RunProgramOnDesktop(const RealDesktop& desktop, const std::string& dataFolder);

// The program's setter making a picture file the wallpaper, tiled or stretched.
void SetWallpaperAsTheProgramDoes(const RealDesktop& desktop, const std::string& dataFolder,
                                  const std::string& file, bool tile);

// Once the user's picture shows, a small picture (saved in folder) set tiled by the program's
// setter must repeat from the top left corner of a screen of that size.
void ExpectTiledFromTheTopLeft(const RealDesktop& desktop, const std::string& folder,
                               const std::string& dataFolder, QSize screen);

} // namespace orvenda::test
