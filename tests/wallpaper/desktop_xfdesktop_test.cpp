// The XFCE backend on a real xfdesktop under Xvfb, with its settings in a real xfconfd that the
// session bus starts: what the desktop shows is compared pixel for pixel with the composition,
// and the user's picture in each image style is noted exactly and shown again at the end.
#include "wallpaper/real_desktop_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orvenda {
namespace {

namespace fs = std::filesystem;

constexpr QSize kScreen(800, 600);

// The settings of workspace 0 of a monitor, named as xfdesktop names it: by its RandR output
// ("screen" for Xvfb's one output, DUMMY0, DUMMY1, ... on Xorg's dummy driver).
std::string Backdrop(const std::string& output) {
    return "/backdrop/screen0/monitor" + output + "/workspace0/";
}

// The desktop's settings as a login finds them: the user's picture in its style on every
// monitor, no icons.
std::string DesktopChannel(const std::string& picture, int style,
                           const std::vector<std::string>& monitors) {
    std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-desktop" version="1.0">
  <property name="desktop-icons" type="empty">
    <property name="style" type="int" value="0"/>
  </property>
  <property name="backdrop" type="empty">
    <property name="screen0" type="empty">
)";
    for (const std::string& monitor : monitors)
        text += R"(      <property name="monitor)" + monitor + R"(" type="empty">
        <property name="workspace0" type="empty">
          <property name="color-style" type="int" value="0"/>
          <property name="image-style" type="int" value=")" +
                std::to_string(style) + R"("/>
          <property name="last-image" type="string" value=")" +
                picture + R"("/>
        </property>
      </property>
)";
    return text + "    </property>\n  </property>\n</channel>\n";
}

class XfdesktopTest : public ::testing::Test {
protected:
    void Start(int userStyle, const std::vector<QRect>& monitors = {}) {
        QRect box(QPoint(0, 0), kScreen);
        std::vector<std::string> outputs{"screen"};
        if (!monitors.empty())
            outputs.clear();
        for (const QRect& m : monitors) {
            box |= m;
            outputs.push_back("DUMMY" + std::to_string(outputs.size()));
        }
        first = outputs.front();
        session = std::make_unique<test::X11Session>(
            box.size(), Environment{{"XDG_CURRENT_DESKTOP", "XFCE"}}, monitors);
        ASSERT_TRUE(session->error().empty()) << session->error();
        for (const char* program : {"xfdesktop", "xfconf-query"})
            ASSERT_TRUE(test::HaveProgram(program))
                << program << " is not installed (scripts/test-desktops installs it)";
        const std::string folder = session->Home() + "My Pictures/";
        fs::create_directories(folder);
        user = folder + "sea sky 1.png";
        ASSERT_TRUE(test::UserPicture(300, 170).save(QString::fromStdString(user), "PNG"));
        const std::string channels = session->ConfigHome() + "/xfce4/xfconf/xfce-perchannel-xml/";
        fs::create_directories(channels);
        test::WriteFile(channels + "xfce4-desktop.xml", DesktopChannel(user, userStyle, outputs));
        const std::string windowManager = session->StartWindowManager();
        ASSERT_TRUE(windowManager.empty()) << windowManager;
        desktop = std::make_unique<test::ServerProcess>(
            "xfdesktop", std::vector<std::string>{}, std::map<std::string, std::string>{}, false);
    }
    void TearDown() override {
        desktop.reset();
        session.reset();
    }

    static std::string Query(const std::string& property) {
        return test::OutputOf("xfconf-query", {"-c", "xfce4-desktop", "-p", property});
    }

    // The first monitor, and with several the others besides.
    test::RealDesktop Desktop() const {
        test::RealDesktop desktop = session->Desktop(QRect(QPoint(0, 0), kScreen));
        desktop.mode = [backdrop = Backdrop(first)] { return Query(backdrop + "image-style"); };
        return desktop;
    }

    std::unique_ptr<test::X11Session> session;
    std::unique_ptr<test::ServerProcess> desktop;
    std::string user;
    std::string first; // the first monitor's output
};

class XfdesktopUserStyle : public XfdesktopTest, public ::testing::WithParamInterface<int> {};

TEST_P(XfdesktopUserStyle, IsNotedExactlyAndShownAgainAfterTheProgramsWallpaper) {
    const int style = GetParam();
    Start(style);
    if (HasFatalFailure())
        return;
    const test::Noted noted = test::RunProgramOnDesktop(Desktop(), session->Home() + "data/");
    EXPECT_EQ(noted.file, user);
    EXPECT_EQ(noted.mode, "xfce:" + std::to_string(style));
    EXPECT_EQ(noted.shownModes, (std::vector<std::string>{"3", "3"})) << "stretched";
    EXPECT_EQ(Query(Backdrop(first) + "last-image"), user);
    EXPECT_EQ(Query(Backdrop(first) + "image-style"), std::to_string(style));
}

// Every style that shows the picture: centred, tiled, stretched, scaled, zoomed and spanning
// screens (0 shows none). The user's picture is a small PNG (under 4 KiB): xfdesktop 4.18
// crashed, leaving the screen black, when the backend's two changes made it drop a load of
// such a picture, as restoring it did in about one run in forty before XfceWallpaper::Set
// chose which change goes first.
INSTANTIATE_TEST_SUITE_P(EveryImageStyle, XfdesktopUserStyle, ::testing::Range(1, 7));

TEST_F(XfdesktopTest, TiledPictureRepeatsFromTheTopLeftCorner) {
    Start(3);
    ASSERT_FALSE(HasFatalFailure());
    test::ExpectTiledFromTheTopLeft(Desktop(), session->Home(), session->Home() + "data/", kScreen);
}

// A landscape and a portrait monitor of other heights: each monitor's properties show its own
// part of the composition stretched, each monitor showing its own grid, and the user's picture
// on each monitor again at the end.
TEST_F(XfdesktopTest, TwoMonitorsEachShowTheirOwnGridAndTheUsersComesBack) {
    Start(5, {QRect(0, 0, 800, 600), QRect(800, 0, 600, 800)});
    if (HasFatalFailure())
        return;
    const test::Noted noted = test::RunProgramOnDesktop(Desktop(), session->Home() + "data/");
    EXPECT_EQ(noted.file, user);
    EXPECT_EQ(noted.mode, "xfce:5");
    EXPECT_EQ(noted.shownModes, (std::vector<std::string>{"3", "3"})) << "each part stretched";
    for (const char* output : {"DUMMY0", "DUMMY1"}) {
        EXPECT_EQ(Query(Backdrop(output) + "last-image"), user) << output;
        EXPECT_EQ(Query(Backdrop(output) + "image-style"), "5") << output;
    }
}

} // namespace
} // namespace orvenda
