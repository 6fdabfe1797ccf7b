// A desktop that refuses the wallpaper: the user is told once, with the real cause, and again
// only when something changed; every failure is logged.
#include "desktops/wallpaper_error_notice.h"

#include "desktops/desktop_factory.h"
#include "desktops/wallpaper_setter.h"
#include "fakes/fake_desktop_backend.h"
#include "fakes/log_capture.h"
#include "fakes/test_support.h"
#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orvenda {
namespace {

// The fields are, in order, named, name, wayland, tried and reportTo. Because tried is not empty,
// a result of "none" in use reads as a desktop that did not answer rather than one that is
// unknown. The order of tried matters too: the details print it as "swaymsg (sway), then the X11
// root window".
const DesktopFacts kFacts{"XDG_CURRENT_DESKTOP is \"Hyprland\"",
                          "Hyprland",
                          false,
                          {"sway", "x11"},
                          "https://example.org/report"};

// The real setter, on a desktop held in memory, told through the notice.
class Notice : public ::testing::Test {
protected:
    Notice() {
        settings.DataFolder = dir.str();
        setter.SetErrorReporter(&notice);
        ReplaceFile(dir.str() + "ready.bmp", "a composition");
    }
    // True when the desktop took the picture. The path is the same each time, so rounds differ
    // only by what a test changes in desk between them.
    bool Round() { return setter.SetWallpaper(dir.str() + "ready.bmp", false); }

    test::TempDir dir;
    Settings settings;
    // The fake backend inside the setter works on this same object through the pointer, so a
    // change here takes effect at the next round. It is declared before the setter so that it
    // outlives the backend.
    test::FakeDesktopBackend::State desk;
    WallpaperSetter setter{settings, std::make_unique<test::FakeDesktopBackend>(&desk)};
    std::vector<std::string> shown;
    // The first callback asks the setter when it is called, not when the notice is built, so a
    // changed desk.id shows up in the next text. The second stands in for the message box, and the
    // third counts successes.
    WallpaperErrorNotice notice{kFacts, [this] { return setter.DesktopInUse(); },
                                [this](const std::string& text) { shown.push_back(text); },
                                [this] { ++taken; }};
    int taken = 0; // wallpapers the desktop took, as the notice hears them
    test::LogCapture log;
};

TEST_F(Notice, ADesktopThatAlwaysFailsIsToldOnceAndEveryFailureLogged) {
    desk.id = "sway";
    desk.failSet = true;
    for (int round = 0; round < 6; ++round)
        EXPECT_FALSE(Round());
    EXPECT_EQ(desk.failedSets, 6) << "every round still asks the desktop";
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], WallpaperErrorNotice::Text(kFacts, "sway"));
    const auto lines = log.Of("orvenda.wallpaper");
    // Six failure lines and one line of details make seven. By level that is one warning for the
    // first failure, then five repeated failures and the details as info.
    ASSERT_EQ(lines.size(), 7u) << "six failures and the details of the one told";
    EXPECT_EQ(test::LogCapture::CountOf(lines, QtWarningMsg), 1) << "the first one warns";
    EXPECT_EQ(test::LogCapture::CountOf(lines, QtInfoMsg), 6)
        << "the others, and the details of what the user was told, with --verbose";
    // Both forms must carry the cause "refused"; the failure lines also name the backend in use.
    for (const auto& line : lines)
        EXPECT_TRUE(line.message.contains(QStringLiteral("(sway): refused")) ||
                    line.message.contains(QStringLiteral("what went wrong: refused")))
            << line.message.toStdString();
}

TEST_F(Notice, TheUserIsToldAgainOnlyWhenSomethingChanged) {
    desk.id = "sway";
    desk.failSet = true;
    Round();
    Round();
    // The second failure has the same backend and the same cause, so it adds no message.
    ASSERT_EQ(shown.size(), 1u);

    // Another backend is in use and fails as well: that is news.
    desk.id = "x11";
    // failSet is still true and only the id differs, so the id alone must be enough to bring the
    // second message.
    Round();
    Round();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[1].find("(the X11 root window)"), std::string::npos) << shown[1];

    // The desktop comes back: nothing to tell; when it fails after that, it is news again.
    desk.failSet = false;
    // The four failed rounds so far must not have counted as wallpapers taken.
    ASSERT_EQ(taken, 0);
    EXPECT_TRUE(Round());
    EXPECT_TRUE(Round());
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(taken, 2) << "each wallpaper taken is heard (the tray's tip tells it)";
    // The id is still "x11", the one last told. Only the successes in between make this failure
    // news, so a notice that did not forget on success would stay at two messages.
    desk.failSet = true;
    Round();
    Round();
    EXPECT_EQ(shown.size(), 3u);
}

// The box speaks plainly: what happened, the desktops that work, what to do; no variables of
// the environment. The details for a bug report are all in the log line.
TEST(WallpaperErrorNotice, TheTextSaysWhatHappenedWhichDesktopsWorkAndWhatToDo) {
    const DesktopFacts wayland{"XDG_CURRENT_DESKTOP is \"Hyprland\", a Wayland session",
                               "Hyprland",
                               true,
                               {},
                               "https://example.org/report"};
    // What happened follows from two things. "none" with nothing tried gives "does not know how",
    // with "your desktop" in place of an empty name; "none" with backends tried gives "did not
    // answer"; a backend in use gives "did not take the picture" and its readable name.
    const struct {
        DesktopFacts facts;
        std::string inUse;
        std::string happened;
    } cases[] = {
        {wayland, "none",
         "Orvenda does not know how to set the wallpaper of Hyprland in a Wayland session."},
        {{"", "", false, {}, "x"},
         "none",
         "Orvenda does not know how to set the wallpaper of your desktop."},
        {kFacts, "none", "The desktop did not answer; it may still be starting."},
        {kFacts, "sway", "The desktop did not take the picture (swaymsg (sway))."},
    };
    for (const auto& c : cases) {
        const std::string text = WallpaperErrorNotice::Text(c.facts, c.inUse);
        // The literals are wrapped in std::string because a braced list in a range-for needs
        // elements of one type.
        for (const std::string& part :
             {c.happened, std::string("GNOME, Cinnamon, MATE, KDE Plasma, Xfce"),
              std::string("and X11 window managers such as Openbox"),
              std::string("What you can do:"), std::string("orvenda --once --verbose"),
              c.facts.reportTo})
            EXPECT_NE(text.find(part), std::string::npos) << part << " in:\n" << text;
        // The named field of two of these cases holds XDG_CURRENT_DESKTOP, so a text that printed
        // it would fail here.
        for (const char* technical : {"XDG_", "DESKTOP_SESSION", "Tried:", "In use:"})
            EXPECT_EQ(text.find(technical), std::string::npos) << technical << " in:\n" << text;
    }

    const std::string details =
        WallpaperErrorNotice::Details(kFacts, "none", "No way to set the wallpaper was found");
    for (const char* part : {"desktop: XDG_CURRENT_DESKTOP is \"Hyprland\"",
                             "tried: swaymsg (sway), then the X11 root window",
                             "in use: none, since none of them answered",
                             "what went wrong: No way to set the wallpaper was found"})
        EXPECT_NE(details.find(part), std::string::npos) << part << " in:\n" << details;
}

TEST(WallpaperErrorNotice, TheSessionsFactsComeFromItsEnvironment) {
    // The variable is quoted whole in named, while name is shortened: "ubuntu:GNOME" gives
    // "ubuntu" and a session path gives its last part, "openbox". The backend can still come from
    // the later part, as "gnome" does. Either WAYLAND_DISPLAY or XDG_SESSION_TYPE marks Wayland,
    // and DISPLAY alone puts "x11" last in tried.
    const struct {
        Environment env;
        std::string named;
        std::string name;
        bool wayland;
        std::vector<std::string> tried;
    } cases[] = {
        {{{"XDG_CURRENT_DESKTOP", "Hyprland"}, {"WAYLAND_DISPLAY", "wayland-1"}},
         "XDG_CURRENT_DESKTOP is \"Hyprland\", a Wayland session",
         "Hyprland",
         true,
         {}},
        {{{"DESKTOP_SESSION", "/usr/share/xsessions/openbox"}, {"DISPLAY", ":0"}},
         "DESKTOP_SESSION is \"/usr/share/xsessions/openbox\"",
         "openbox",
         false,
         {"x11"}},
        {{{"XDG_CURRENT_DESKTOP", "KDE"}, {"DISPLAY", ":0"}},
         "XDG_CURRENT_DESKTOP is \"KDE\"",
         "KDE",
         false,
         {"plasma", "x11"}},
        {{{"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}, {"XDG_SESSION_TYPE", "wayland"}},
         "XDG_CURRENT_DESKTOP is \"ubuntu:GNOME\", a Wayland session",
         "ubuntu",
         true,
         {"gnome"}},
        {{}, "", "", false, {}},
    };
    for (const auto& c : cases) {
        const DesktopFacts facts = SessionDesktopFacts(c.env, "there");
        EXPECT_EQ(facts.named, c.named);
        EXPECT_EQ(facts.name, c.name) << c.named;
        EXPECT_EQ(facts.wayland, c.wayland) << c.named;
        // Comparing vectors also checks the order, so "plasma" has to come before "x11".
        EXPECT_EQ(facts.tried, c.tried) << c.named;
        EXPECT_EQ(facts.reportTo, "there");
    }
}

TEST(WallpaperErrorNotice, NoBackendAtAllIsToldAsNoneInUse) {
    test::TempDir dir;
    Settings settings;
    settings.DataFolder = dir.str();
    // A fallback over an empty list has no backend to choose, so each round fails without a
    // desktop being asked.
    WallpaperSetter setter(settings, std::make_unique<FallbackWallpaper>(
                                         std::vector<std::unique_ptr<DesktopBackend>>{}));
    std::vector<std::string> shown;
    // The callback for wallpapers taken is left out here; the notice can be built without it.
    WallpaperErrorNotice notice(
        {"", "", false, {}, "there"}, [&] { return setter.DesktopInUse(); },
        [&](const std::string& text) { shown.push_back(text); });
    setter.SetErrorReporter(&notice);
    ReplaceFile(dir.str() + "ready.bmp", "a composition");
    for (int round = 0; round < 3; ++round)
        setter.SetWallpaper(dir.str() + "ready.bmp", false);
    // Three failures with "none" in use count as the same news, just as repeated failures of a
    // real backend do.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("Orvenda does not know how to set the wallpaper of your desktop."),
              std::string::npos)
        << shown[0];
}

} // namespace
} // namespace orvenda
