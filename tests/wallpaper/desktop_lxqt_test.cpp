// The LXQt backend on a real pcmanfm-qt desktop under Xvfb: the composition shown pixel for
// pixel, the user's wallpaper in each picture mode noted from pcmanfm-qt's settings file and
// shown again at the end.
#include "wallpaper/pcmanfm_desktop_fixture.h"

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

} // namespace
} // namespace orvenda
