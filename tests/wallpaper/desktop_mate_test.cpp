// The MATE backend on a real MATE desktop: caja drawing the desktop under Xvfb from the keys
// in dconf on the session's bus. What the desktop shows is compared pixel for pixel with the
// composition, and the user's picture in each picture option is noted exactly and shown again
// at the end.
#include "wallpaper/real_desktop_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orvenda {
namespace {

namespace fs = std::filesystem;

constexpr QSize kScreen(800, 600);

class MateDesktopTest : public ::testing::Test {
protected:
    void Start(const std::string& userOption, const std::vector<QRect>& monitors = {}) {
        QRect box(QPoint(0, 0), kScreen);
        for (const QRect& m : monitors)
            box |= m;
        session = std::make_unique<test::X11Session>(
            box.size(),
            Environment{{"XDG_CURRENT_DESKTOP", "MATE"}, {"GSETTINGS_BACKEND", "dconf"}}, monitors);
        ASSERT_TRUE(session->error().empty()) << session->error();
        for (const char* program : {"caja", "gsettings"})
            ASSERT_TRUE(test::HaveProgram(program))
                << program << " is not installed (scripts/test-desktops installs it)";
        const std::string folder = session->Home() + "My Pictures/";
        fs::create_directories(folder);
        user = folder + "sea sky 1.png";
        ASSERT_TRUE(test::UserPicture(300, 170).save(QString::fromStdString(user), "PNG"));
        // The user's desktop as a login finds it: their picture, no icons over it.
        for (const char* icon : {"computer-icon-visible", "home-icon-visible", "trash-icon-visible",
                                 "volumes-visible", "network-icon-visible"})
            Set("org.mate.caja.desktop", icon, "false");
        Set("org.mate.background", "picture-options", userOption);
        Set("org.mate.background", "picture-filename", user);
        const std::string windowManager = session->StartWindowManager();
        ASSERT_TRUE(windowManager.empty()) << windowManager;
        desktop = std::make_unique<test::ServerProcess>(
            "caja", std::vector<std::string>{"--no-default-window", "--force-desktop"},
            std::map<std::string, std::string>{}, false);
    }
    void TearDown() override {
        desktop.reset();
        session.reset();
    }

    static void Set(const char* schema, const char* key, const std::string& value) {
        const auto r = test::Run("gsettings", {"set", schema, key, value});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    static std::string Get(const char* key) {
        return test::OutputOf("gsettings", {"get", "org.mate.background", key});
    }

    // The first monitor, and with several the others besides.
    test::RealDesktop Desktop() const {
        test::RealDesktop desktop = session->Desktop(QRect(QPoint(0, 0), kScreen));
        desktop.mode = [] { return Get("picture-options"); };
        return desktop;
    }

    std::unique_ptr<test::X11Session> session;
    std::unique_ptr<test::ServerProcess> desktop;
    std::string user;
};

class MateUserOption : public MateDesktopTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(MateUserOption, IsNotedExactlyAndShownAgainAfterTheProgramsWallpaper) {
    const std::string option = GetParam();
    Start(option);
    if (HasFatalFailure())
        return;
    const test::Noted noted = test::RunProgramOnDesktop(Desktop(), session->Home() + "data/");
    EXPECT_EQ(noted.file, user);
    EXPECT_EQ(noted.mode, "mate:" + option);
    EXPECT_EQ(noted.shownModes, (std::vector<std::string>{"'stretched'", "'stretched'"}));
    EXPECT_EQ(Get("picture-filename"), "'" + user + "'");
    EXPECT_EQ(Get("picture-options"), "'" + option + "'");
}

INSTANTIATE_TEST_SUITE_P(EveryPictureOption, MateUserOption,
                         ::testing::Values("wallpaper", "zoom", "centered", "scaled", "stretched",
                                           "spanned"),
                         [](const auto& info) { return info.param; });

TEST_F(MateDesktopTest, TiledPictureRepeatsFromTheTopLeftCorner) {
    Start("stretched");
    ASSERT_FALSE(HasFatalFailure());
    test::ExpectTiledFromTheTopLeft(Desktop(), session->Home(), session->Home() + "data/", kScreen);
}

// A landscape and a portrait monitor of other heights: one picture of both in the spanned mode,
// each monitor showing its own grid. The user's picture is centred, unscaled: zoomed to each
// monitor, caja's drawing of the same settings after the end differed from its first in a
// quarter of the portrait monitor's pixels (4a005a for 49005a, in 4 runs of 4), though both keys
// were set back exactly.
TEST_F(MateDesktopTest, TwoMonitorsEachShowTheirGridInTheSpannedModeAndTheUsersComesBack) {
    Start("centered", {QRect(0, 0, 800, 600), QRect(800, 0, 600, 800)});
    if (HasFatalFailure())
        return;
    const test::Noted noted = test::RunProgramOnDesktop(Desktop(), session->Home() + "data/");
    EXPECT_EQ(noted.file, user);
    EXPECT_EQ(noted.mode, "mate:centered");
    EXPECT_EQ(noted.shownModes, (std::vector<std::string>{"'spanned'", "'spanned'"}));
    EXPECT_EQ(Get("picture-options"), "'centered'");
}

} // namespace
} // namespace orvenda
