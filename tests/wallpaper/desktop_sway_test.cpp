// The sway backend on a real sway (headless output, software renderer): what the output
// shows, taken with grim, is compared pixel for pixel with the composition, and the user's
// background from sway's configuration is noted exactly and shown again at the end. sway
// refuses to run as root, so a root test runs it as the user nobody.
#include "desktops/sway_wallpaper.h"

#include "wallpaper/real_desktop_support.h"

#include <QtCore/QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <unistd.h>

namespace orvenda {
namespace {

namespace fs = std::filesystem;

constexpr QSize kScreen(640, 480);

class SwayDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::CoreApp();
        test::AdoptOrphans();
        for (const char* program : {"sway", "swaybg", "swaymsg", "grim", "setpriv"})
            ASSERT_TRUE(test::HaveProgram(program))
                << program << " is not installed (scripts/test-desktops installs it)";
        // Everything sway reads must be readable by the user it runs as.
        fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
        runtime = dir.str() + "runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        if (geteuid() == 0) {
            ASSERT_EQ(test::Run("chown", {"nobody:nogroup", runtime}).exitCode, 0);
        }
        session = {{"HOME", dir.str()},
                   {"XDG_RUNTIME_DIR", runtime},
                   {"XDG_CURRENT_DESKTOP", "sway"},
                   {"XDG_SESSION_TYPE", "wayland"},
                   {"DESKTOP_SESSION", ""},
                   {"DISPLAY", ""},
                   {"WAYLAND_DISPLAY", ""},
                   {"SWAYSOCK", ""},
                   {"WLR_BACKENDS", "headless"},
                   {"WLR_RENDERER", "pixman"},
                   {"WLR_LIBINPUT_NO_DEVICES", "1"}};
        test::JoinSession(session);
    }
    void TearDown() override {
        sway.reset();
        test::EndAdoptedProcesses();
    }

    // Starts sway with the user's configuration lines after those that size and place its
    // headless outputs (one of kScreen by default).
    void StartSway(const std::string& userConfig,
                   const std::vector<QRect>& outputs = {QRect(QPoint(0, 0), kScreen)}) {
        outputs_ = outputs;
        std::string layout;
        for (std::size_t i = 0; i < outputs.size(); ++i)
            layout += "output HEADLESS-" + std::to_string(i + 1) + " mode " +
                      std::to_string(outputs[i].width()) + "x" +
                      std::to_string(outputs[i].height()) + " position " +
                      std::to_string(outputs[i].x()) + " " + std::to_string(outputs[i].y()) + "\n";
        session["WLR_HEADLESS_OUTPUTS"] = std::to_string(outputs.size());
        test::JoinSession(session);
        const std::string config = dir.str() + "config";
        test::WriteFile(config, layout + userConfig);
        std::vector<std::string> command{"sway", "-c", config};
        if (geteuid() == 0)
            command.insert(command.begin(),
                           {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
        const std::string program = command.front();
        command.erase(command.begin());
        sway = std::make_unique<test::ServerProcess>(program, command,
                                                     std::map<std::string, std::string>{}, false);
        for (int i = 0; i < 200 && !Connected(); ++i)
            QThread::msleep(100);
        ASSERT_TRUE(Connected()) << "sway did not open its sockets in " << runtime;
        test::JoinSession(session);
    }

    // Finds sway's IPC and Wayland sockets and checks that sway answers.
    bool Connected() {
        for (const auto& entry : fs::directory_iterator(runtime)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("sway-ipc.", 0) == 0 && entry.path().extension() == ".sock")
                session["SWAYSOCK"] = entry.path().string();
            else if (name.rfind("wayland-", 0) == 0 && entry.path().extension().empty())
                session["WAYLAND_DISPLAY"] = name;
        }
        if (session["SWAYSOCK"].empty() || session["WAYLAND_DISPLAY"].empty())
            return false;
        test::JoinSession(session);
        return test::Run("swaymsg", {"-t", "get_outputs"}).exitCode == 0;
    }

    // With several outputs grim takes the whole layout; each output is compared.
    test::RealDesktop Desktop() const {
        QRect box;
        for (const QRect& output : outputs_)
            box |= output;
        test::RealDesktop desktop{session,
                                  [] {
                                      const auto shot = test::Run("grim", {"-t", "ppm", "-"});
                                      return QImage::fromData(QByteArray::fromStdString(shot.out),
                                                              "PPM")
                                          .convertToFormat(QImage::Format_RGB32);
                                  },
                                  box.size(), outputs_.front()};
        if (outputs_.size() > 1)
            for (const QRect& output : outputs_) {
                desktop.monitors.push_back(
                    {output.x(), output.y(), output.width(), output.height()});
                if (output != outputs_.front())
                    desktop.moreAreas.push_back(output);
            }
        return desktop;
    }

    std::string UserPictureFile() {
        fs::create_directories(dir.str() + "My Pictures");
        const std::string file = dir.str() + "My Pictures/sea sky 1.png";
        EXPECT_TRUE(test::UserPicture(300, 170).save(QString::fromStdString(file), "PNG"));
        return file;
    }

    test::TempDir dir;
    std::string runtime;
    Environment session;
    std::unique_ptr<test::ServerProcess> sway;
    std::vector<QRect> outputs_;
};

struct UserBackground {
    const char* name;
    const char* config; // %s stands for the user's picture
    const char* style;
};

void PrintTo(const UserBackground& background, std::ostream* out) {
    *out << background.name;
}

class SwayUserBackground : public SwayDesktopTest,
                           public ::testing::WithParamInterface<UserBackground> {};

TEST_P(SwayUserBackground, IsNotedExactlyAndShownAgainAfterTheProgramsWallpaper) {
    const std::string user = UserPictureFile();
    std::string config = GetParam().config;
    config.replace(config.find("%s"), 2, user);
    StartSway(config);

    const test::Noted noted = test::RunProgramOnDesktop(Desktop(), dir.str() + "data/");
    EXPECT_EQ(noted.file, user);
    EXPECT_EQ(noted.mode, std::string("sway:") + GetParam().style);
}

INSTANTIATE_TEST_SUITE_P(
    EveryMode, SwayUserBackground,
    ::testing::Values(
        UserBackground{"stretch", "output * bg \"%s\" stretch\n", "stretch"},
        UserBackground{"fill", "output * bg '%s' fill\n", "fill"},
        UserBackground{"fit", "output * bg \"%s\" fit #203040\n", "fit #203040"},
        UserBackground{"center", "output HEADLESS-1 bg \"%s\" center #a0b0c0\n", "center #a0b0c0"},
        UserBackground{"tile", "output * background \"%s\" tile\n", "tile"},
        UserBackground{"block", "set $pic \"%s\"\noutput * {\n    bg $pic fill\n}\n", "fill"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwayDesktopTest, TiledPictureRepeatsFromTheTopLeftCorner) {
    StartSway("output * bg \"" + UserPictureFile() + "\" fill\n");
    test::ExpectTiledFromTheTopLeft(Desktop(), dir.str(), dir.str() + "data/", kScreen);
}

// A landscape output and a portrait one lower down: each shows its own grid, cut out of the
// picture of both; the user's background comes back on both.
TEST_F(SwayDesktopTest, TwoOutputsEachShowTheirOwnGridAndTheUsersBackgroundComesBack) {
    const std::string user = UserPictureFile();
    StartSway("output * bg \"" + user + "\" fill\n",
              {QRect(0, 0, 640, 480), QRect(640, 100, 360, 560)});
    const std::string data = dir.str() + "data/";
    const test::Noted noted = test::RunProgramOnDesktop(Desktop(), data);
    EXPECT_EQ(noted.file, user);
    EXPECT_EQ(noted.mode, "sway:fill");
    // Only the program's own two names of its wallpaper are left; the outputs' parts are gone.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().extension() == ".bmp")
            left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"ready.bmp"}));
}

} // namespace
} // namespace orvenda
