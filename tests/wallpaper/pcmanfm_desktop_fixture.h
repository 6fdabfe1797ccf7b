// LXQt and LXDE share their way of drawing the desktop: the file manager started with
// --desktop paints the background over the root window from its settings file, which the user's
// wallpaper is written to before it starts, as a login would find it.
#pragma once

#include "wallpaper/real_desktop_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orvenda::test {

struct PcmanfmDesktop {
    std::string program;           // pcmanfm-qt, pcmanfm
    std::vector<std::string> args; // as the desktop session starts it
    Environment variables;         // XDG_CURRENT_DESKTOP, ...
    std::string settingsFile;      // under XDG_CONFIG_HOME
    std::string (*settings)(const std::string& file, const std::string& mode);
};

class PcmanfmDesktopTest : public ::testing::Test {
protected:
    static constexpr QSize kScreen{640, 480};

    // With monitors, on Xorg's dummy driver (their bounding box starting at 0,0); moreSettings
    // ends the settings file.
    void Start(const PcmanfmDesktop& desktop, const std::string& userMode,
               const std::vector<QRect>& monitors = {}, const std::string& moreSettings = "") {
        QRect box;
        for (const QRect& m : monitors)
            box |= m;
        screen = monitors.empty() ? QRect(QPoint(0, 0), kScreen) : monitors.front();
        session = std::make_unique<X11Session>(monitors.empty() ? kScreen : box.size(),
                                               desktop.variables, monitors);
        ASSERT_TRUE(session->error().empty()) << session->error();
        ASSERT_TRUE(HaveProgram(desktop.program))
            << desktop.program << " is not installed (scripts/test-desktops installs it)";
        const std::string folder = session->Home() + "My Pictures/";
        std::filesystem::create_directories(folder);
        user = folder + "sea sky 1.png";
        ASSERT_TRUE(UserPicture(300, 170).save(QString::fromStdString(user), "PNG"));
        const std::string settings = session->ConfigHome() + "/" + desktop.settingsFile;
        std::filesystem::create_directories(std::filesystem::path(settings).parent_path());
        WriteFile(settings, desktop.settings(user, userMode) + moreSettings);
        manager = std::make_unique<ServerProcess>(desktop.program, desktop.args,
                                                  std::map<std::string, std::string>{}, false);
    }

    // The first monitor, and with several the others besides.
    RealDesktop Desktop() const { return session->Desktop(screen); }
    std::string DataFolder() const { return session->Home() + "data/"; }

    // The program's run on a user wallpaper in userMode: noted as id:userMode, shown again.
    void ExpectNotedAndShownAgain(const PcmanfmDesktop& desktop, const std::string& id,
                                  const std::string& userMode) {
        Start(desktop, userMode);
        if (HasFatalFailure())
            return;
        const Noted noted = RunProgramOnDesktop(Desktop(), DataFolder());
        EXPECT_EQ(noted.file, user);
        EXPECT_EQ(noted.mode, id + ":" + userMode);
    }

    // A small picture set tiled by the program repeats from the screen's top left corner.
    void ExpectTiledFromTheTopLeft(const PcmanfmDesktop& desktop) {
        Start(desktop, "stretch");
        if (HasFatalFailure())
            return;
        test::ExpectTiledFromTheTopLeft(Desktop(), session->Home(), DataFolder(), kScreen);
    }

    void TearDown() override {
        manager.reset();
        session.reset();
    }

    std::unique_ptr<X11Session> session;
    std::unique_ptr<ServerProcess> manager;
    std::string user;
    QRect screen; // the first monitor
};

} // namespace orvenda::test
