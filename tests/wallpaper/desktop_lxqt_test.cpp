// The LXQt backend on a real pcmanfm-qt desktop under Xvfb: the composition shown pixel for
// pixel, the user's wallpaper in each picture mode noted from pcmanfm-qt's settings file and
// shown again at the end; on two monitors of other shapes (Xorg's dummy driver) with and
// without pcmanfm-qt's per-screen option.
#include "wallpaper/pcmanfm_desktop_fixture.h"

#include "settings/ini_file.h"

#include <filesystem>

namespace orvenda {
namespace {

const test::PcmanfmDesktop kLxqt{"pcmanfm-qt",
                                 {"--desktop", "--profile=lxqt"},
                                 {{"XDG_CURRENT_DESKTOP", "LXQt"}},
                                 "pcmanfm-qt/lxqt/settings.conf",
                                 [](const std::string& file, const std::string& mode) {
                                     return "[Desktop]\nBgColor=#203040\nWallpaper=" + file +
                                            "\nWallpaperMode=" + mode + "\n";
                                 }};

class LxqtUserMode : public test::PcmanfmDesktopTest,
                     public ::testing::WithParamInterface<std::string> {};

TEST_P(LxqtUserMode, IsNotedExactlyAndShownAgainAfterTheProgramsWallpaper) {
    ExpectNotedAndShownAgain(kLxqt, "lxqt", GetParam());
}

INSTANTIATE_TEST_SUITE_P(EveryPictureMode, LxqtUserMode,
                         ::testing::Values("stretch", "fit", "center", "tile", "zoom"),
                         [](const auto& info) { return info.param; });

using LxqtDesktopTest = test::PcmanfmDesktopTest;

TEST_F(LxqtDesktopTest, TiledPictureRepeatsFromTheTopLeftCorner) {
    ExpectTiledFromTheTopLeft(kLxqt);
}

// The monitors are outputs of Xorg's dummy driver, connected from the server's start: pcmanfm-qt
// (Qt 5) leaves out outputs the server reports disconnected, as it did those xrandr laid out
// later, and then covered the first monitor only.
class LxqtTwoMonitors : public test::PcmanfmDesktopTest {
protected:
    // pcmanfm-qt centres a picture over the monitors' bounding box, whose centre every mode
    // covers.
    test::RealDesktop Desktop() const {
        test::RealDesktop desktop = PcmanfmDesktopTest::Desktop();
        desktop.userSpot = QRect(QPoint(0, 0), desktop.size).center();
        return desktop;
    }

    std::string Setting(const char* key) const {
        return ReadIniString(session->ConfigHome() + "/" + kLxqt.settingsFile, "Desktop", key, "");
    }

    // The program's run, the user's picture, mode and per-screen option noted or kept and
    // there again at the end, the parts cut for the monitors removed.
    void ExpectRunKeepsTheUsersSettings(const test::RealDesktop& desktop,
                                        const std::string& userMode, const char* perScreen) {
        const test::Noted noted = test::RunProgramOnDesktop(desktop, DataFolder());
        EXPECT_EQ(noted.file, user);
        EXPECT_EQ(noted.mode, "lxqt:" + userMode);
        EXPECT_EQ(Setting("Wallpaper"), user);
        EXPECT_EQ(Setting("WallpaperMode"), userMode);
        EXPECT_EQ(Setting("PerScreenWallpaper"), perScreen);
        for (const auto& entry : std::filesystem::directory_iterator(DataFolder()))
            EXPECT_EQ(entry.path().filename().string().find("-monitor"), std::string::npos)
                << entry.path();
    }
};

// A landscape and a portrait monitor of other heights.
const std::vector<QRect> kLandscapeAndPortrait = {QRect(0, 0, 800, 600), QRect(800, 0, 600, 800)};

class LxqtTwoMonitorsUserMode : public LxqtTwoMonitors,
                                public ::testing::WithParamInterface<std::string> {};

// pcmanfm-qt lays one picture over the bounding box of all monitors in every mode: the
// composition, of just that size, shows on each monitor as it is.
TEST_P(LxqtTwoMonitorsUserMode, EachShowsItsGridAndTheUsersPictureComesBack) {
    Start(kLxqt, GetParam(), kLandscapeAndPortrait);
    if (HasFatalFailure())
        return;
    ExpectRunKeepsTheUsersSettings(Desktop(), GetParam(), "false");
}

INSTANTIATE_TEST_SUITE_P(EveryPictureMode, LxqtTwoMonitorsUserMode,
                         ::testing::Values("stretch", "fit", "center", "tile", "zoom"),
                         [](const auto& info) { return info.param; });

// The per-screen option has pcmanfm-qt draw the picture on each monitor on its own: it gets the
// larger monitor's part, which the smaller one shows scaled as pcmanfm-qt scales it.
TEST_F(LxqtTwoMonitors, PerScreenOptionShowsTheLargerMonitorsGridOnEveryMonitor) {
    const QRect large(0, 0, 800, 600), small(800, 0, 480, 640);
    Start(kLxqt, "stretch", {large, small}, "PerScreenWallpaper=true\n");
    if (HasFatalFailure())
        return;
    test::RealDesktop desktop = Desktop();
    desktop.shows = [large, small](const QImage& composition) {
        const QImage scaled = composition.copy(large).scaled(small.size(), Qt::IgnoreAspectRatio,
                                                             Qt::SmoothTransformation);
        QImage want = composition.copy();
        for (int y = 0; y < small.height(); ++y)
            for (int x = 0; x < small.width(); ++x)
                want.setPixel(small.x() + x, small.y() + y, scaled.pixel(x, y));
        return want;
    };
    ExpectRunKeepsTheUsersSettings(desktop, "stretch", "true");
}

// Tiling ignores the per-screen option: the composition spans the monitors as it is.
TEST_F(LxqtTwoMonitors, PerScreenOptionInTileModeShowsEachMonitorsGrid) {
    Start(kLxqt, "tile", kLandscapeAndPortrait, "PerScreenWallpaper=true\n");
    if (HasFatalFailure())
        return;
    ExpectRunKeepsTheUsersSettings(Desktop(), "tile", "true");
}

} // namespace
} // namespace orvenda
