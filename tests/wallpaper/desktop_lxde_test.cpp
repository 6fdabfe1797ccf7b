// The LXDE backend on a real pcmanfm desktop under Xvfb: the composition shown pixel for pixel,
// the user's wallpaper in each picture mode noted from pcmanfm's desktop settings and shown
// again at the end.
#include "wallpaper/pcmanfm_desktop_fixture.h"

namespace orvenda {
namespace {

const test::PcmanfmDesktop kLxde{
    "pcmanfm",
    {"--desktop", "--profile", "LXDE"},
    {{"XDG_CURRENT_DESKTOP", "LXDE"}},
    "pcmanfm/LXDE/desktop-items-0.conf",
    [](const std::string& file, const std::string& mode) {
        return "[*]\nwallpaper_mode=" + mode + "\nwallpaper_common=1\nwallpaper=" + file +
               "\ndesktop_bg=#203040\nshow_trash=0\nshow_documents=0\nshow_mounts=0\n";
    }};

class LxdeUserMode : public test::PcmanfmDesktopTest,
                     public ::testing::WithParamInterface<std::string> {};

TEST_P(LxdeUserMode, IsNotedExactlyAndShownAgainAfterTheProgramsWallpaper) {
    ExpectNotedAndShownAgain(kLxde, "lxde", GetParam());
}

INSTANTIATE_TEST_SUITE_P(EveryPictureMode, LxdeUserMode,
                         ::testing::Values("stretch", "fit", "crop", "center", "tile", "screen"),
                         [](const auto& info) { return info.param; });

using LxdeDesktopTest = test::PcmanfmDesktopTest;

TEST_F(LxdeDesktopTest, TiledPictureRepeatsFromTheTopLeftCorner) {
    ExpectTiledFromTheTopLeft(kLxde);
}

} // namespace
} // namespace orvenda
