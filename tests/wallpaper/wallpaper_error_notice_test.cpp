// A desktop that refuses the wallpaper: the user is told once, with the real cause, and again
// only when something changed; every failure is logged.
#include "desktops/wallpaper_error_notice.h"

#include "fakes/fake_desktop_backend.h"
#include "fakes/log_capture.h"
#include "fakes/test_support.h"
#include "platform/file_io.h"
#include "desktops/desktop_factory.h"
#include "desktops/wallpaper_setter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orvenda {
namespace {

const DesktopFacts kFacts{
    "XDG_CURRENT_DESKTOP is \"Hyprland\"", {"sway", "x11"}, "https://example.org/report"};

// The real setter, on a desktop held in memory, told through the notice.
class Notice : public ::testing::Test {
protected:
    Notice() {
        settings.DataFolder = dir.str();
        setter.SetErrorReporter(&notice);
        ReplaceFile(dir.str() + "ready.bmp", "a composition");
    }
    bool Round() { return setter.SetWallpaper(dir.str() + "ready.bmp", false); }

    test::TempDir dir;
    Settings settings;
    test::FakeDesktopBackend::State desk;
    WallpaperSetter setter{settings, std::make_unique<test::FakeDesktopBackend>(&desk)};
    std::vector<std::string> shown;
    WallpaperErrorNotice notice{kFacts, [this] { return setter.DesktopInUse(); },
                                [this](const std::string& text) { shown.push_back(text); }};
    test::LogCapture log;
};

TEST_F(Notice, ADesktopThatAlwaysFailsIsToldOnceAndEveryFailureLogged) {
    desk.id = "sway";
    desk.failSet = true;
    for (int round = 0; round < 6; ++round)
        EXPECT_FALSE(Round());
    EXPECT_EQ(desk.failedSets, 6) << "every round still asks the desktop";
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], WallpaperErrorNotice::Text(kFacts, "sway", "refused"));
    const auto lines = log.Of("orvenda.wallpaper");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(test::LogCapture::CountOf(lines, QtWarningMsg), 1) << "the first one warns";
    EXPECT_EQ(test::LogCapture::CountOf(lines, QtInfoMsg), 5) << "the others with --verbose";
    for (const auto& line : lines)
        EXPECT_TRUE(line.message.contains(QStringLiteral("(sway): refused")))
            << line.message.toStdString();
}

TEST_F(Notice, TheUserIsToldAgainOnlyWhenSomethingChanged) {
    desk.id = "sway";
    desk.failSet = true;
    Round();
    Round();
    ASSERT_EQ(shown.size(), 1u);

    // Another backend is in use and fails as well: that is news.
    desk.id = "x11";
    Round();
    Round();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[1].find("In use: the X11 root window."), std::string::npos) << shown[1];

    // The desktop comes back: nothing to tell; when it fails after that, it is news again.
    desk.failSet = false;
    EXPECT_TRUE(Round());
    EXPECT_TRUE(Round());
    EXPECT_EQ(shown.size(), 2u);
    desk.failSet = true;
    Round();
    Round();
    EXPECT_EQ(shown.size(), 3u);
}

TEST(WallpaperErrorNotice, TheTextNamesTheDesktopWhatWasTriedTheCauseAndWhereToReport) {
    const std::string text =
        WallpaperErrorNotice::Text(kFacts, "none", "No way to set the wallpaper was found");
    for (const char* part : {"Desktop: XDG_CURRENT_DESKTOP is \"Hyprland\".",
                             "Tried: swaymsg (sway), then the X11 root window.",
                             "In use: none, since none of them answered.",
                             "What went wrong: No way to set the wallpaper was found",
                             "orvenda --verbose", "https://example.org/report"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in:\n" << text;
    EXPECT_EQ(text.find("Windows"), std::string::npos);

    const std::string unnamed = WallpaperErrorNotice::Text({"", {}, "x"}, "none", "c");
    EXPECT_NE(unnamed.find("the session does not name it"), std::string::npos) << unnamed;
    EXPECT_NE(unnamed.find("Tried: nothing"), std::string::npos) << unnamed;
}

TEST(WallpaperErrorNotice, TheSessionsFactsComeFromItsEnvironment) {
    const struct {
        Environment env;
        std::string named;
        std::vector<std::string> tried;
    } cases[] = {
        {{{"XDG_CURRENT_DESKTOP", "Hyprland"}, {"WAYLAND_DISPLAY", "wayland-1"}},
         "XDG_CURRENT_DESKTOP is \"Hyprland\", a Wayland session",
         {}},
        {{{"DESKTOP_SESSION", "openbox"}, {"DISPLAY", ":0"}},
         "DESKTOP_SESSION is \"openbox\"",
         {"x11"}},
        {{{"XDG_CURRENT_DESKTOP", "KDE"}, {"DISPLAY", ":0"}},
         "XDG_CURRENT_DESKTOP is \"KDE\"",
         {"plasma", "x11"}},
        {{}, "", {}},
    };
    for (const auto& c : cases) {
        const DesktopFacts facts = SessionDesktopFacts(c.env, "there");
        EXPECT_EQ(facts.named, c.named);
        EXPECT_EQ(facts.tried, c.tried) << c.named;
        EXPECT_EQ(facts.reportTo, "there");
    }
}

TEST(WallpaperErrorNotice, NoBackendAtAllIsToldAsNoneInUse) {
    test::TempDir dir;
    Settings settings;
    settings.DataFolder = dir.str();
    WallpaperSetter setter(settings, std::make_unique<FallbackWallpaper>(
                                         std::vector<std::unique_ptr<DesktopBackend>>{}));
    std::vector<std::string> shown;
    WallpaperErrorNotice notice(
        {"", {}, "there"}, [&] { return setter.DesktopInUse(); },
        [&](const std::string& text) { shown.push_back(text); });
    setter.SetErrorReporter(&notice);
    ReplaceFile(dir.str() + "ready.bmp", "a composition");
    for (int round = 0; round < 3; ++round)
        setter.SetWallpaper(dir.str() + "ready.bmp", false);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("In use: none"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("No way to set the wallpaper was found on this desktop"),
              std::string::npos)
        << shown[0];
}

} // namespace
} // namespace orvenda
