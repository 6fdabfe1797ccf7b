// SetWallpaper, KeepUserWallpaper and RestoreUserWallpaper: fresh names for every composition,
// the user's wallpaper and layout noted and put back, the program's own files never noted,
// the error reported once per call. Round trips on a real GSettings store and on fakes.
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>

#include "wallpaper/wallpaper_setter.h"

#include "platform/file_io.h"
#include "settings/ini_file.h"
#include "wallpaper/desktops/gsettings_wallpaper.h"

#include "fakes/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <sys/stat.h>

namespace orvenda {
namespace {

// A desktop held in memory.
class FakeDesktop : public DesktopBackend {
public:
    struct State {
        std::optional<CurrentWallpaper> current;
        std::vector<CurrentWallpaper> sets;
        bool failSet = false;
        bool failRead = false;
    };
    explicit FakeDesktop(State* state) : s_(state) {}
    std::string Id() const override { return "fake"; }
    bool Available() override { return true; }
    std::string StyleFor(bool tile) const override { return tile ? "tile" : "stretch"; }
    bool IsStyle(const std::string& style) const override {
        return style == "tile" || style == "stretch" || style == "zoom";
    }
    std::optional<CurrentWallpaper> ReadCurrent() override {
        if (s_->failRead)
            throw std::runtime_error("cannot read");
        return s_->current;
    }
    void Set(const std::string& file, const std::string& style) override {
        if (s_->failSet)
            throw std::runtime_error("refused");
        s_->current = CurrentWallpaper{file, style};
        s_->sets.push_back(*s_->current);
    }

private:
    State* s_;
};

class CountingReporter : public WallpaperErrorReporter {
public:
    void ReportWallpaperError(const std::string& detail) override {
        ++count;
        last = detail;
    }
    int count = 0;
    std::string last;
};

class SetterTest : public ::testing::Test {
protected:
    SetterTest() { settings.DataFolder = dir.str(); }
    std::unique_ptr<DesktopWallpaper> Start() {
        auto w = std::make_unique<DesktopWallpaper>(settings, std::make_unique<FakeDesktop>(&desk));
        w->SetErrorReporter(&reporter);
        return w;
    }
    std::string Ini(const std::string& key) {
        return ReadIniString(dir.str() + "settings.ini", "main", key, "<absent>");
    }
    // Replaces "ready.bmp" the way the composer does: a new file renamed over the old one.
    void Compose(const std::string& content) { ReplaceFile(dir.str() + "ready.bmp", content); }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename() != "settings.ini")
                names.insert(e.path().filename());
        return names;
    }
    static ino_t InodeOf(const std::string& file) {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
    }

    test::TempDir dir;
    Settings settings;
    FakeDesktop::State desk;
    CountingReporter reporter;
};

TEST_F(SetterTest, EveryCompositionReachesTheDesktopUnderAFreshNameSharingItsBlocks) {
    auto w = Start();
    std::vector<std::string> handed;
    std::string shownContent;
    for (const char* content : {"one", "two", "three", "four"}) {
        SCOPED_TRACE(content);
        Compose(content);
        if (desk.current) {
            EXPECT_EQ(test::ReadFile(desk.current->file), shownContent)
                << "the shown file is untouched by the next composition";
        }
        EXPECT_TRUE(w->SetWallpaper(dir.str() + "ready.bmp", false));
        ASSERT_TRUE(desk.current);
        if (!handed.empty()) {
            EXPECT_NE(desk.current->file, handed.back()) << "a name the desktop did not get last";
        }
        handed.push_back(desk.current->file);
        shownContent = content;
        EXPECT_EQ(test::ReadFile(desk.current->file), content);
        EXPECT_EQ(desk.current->style, "stretch");
        // One bitmap's worth of blocks: "ready.bmp" and the name shown, one file.
        const std::string shownName = std::filesystem::path(desk.current->file).filename();
        EXPECT_EQ(Names(), (std::set<std::string>{"ready.bmp", shownName}));
        EXPECT_EQ(InodeOf(desk.current->file), InodeOf(dir.str() + "ready.bmp"));
    }
    EXPECT_EQ(handed,
              (std::vector<std::string>{dir.str() + "ready-a.bmp", dir.str() + "ready-b.bmp",
                                        dir.str() + "ready-a.bmp", dir.str() + "ready-b.bmp"}));
    EXPECT_EQ(reporter.count, 0);

    EXPECT_TRUE(w->SetWallpaper("/home/u/other.png", true));
    EXPECT_EQ(desk.current->file, "/home/u/other.png") << "other files are handed as they are";
    EXPECT_EQ(desk.current->style, "tile");
    EXPECT_EQ(Names(), std::set<std::string>{"ready.bmp"}) << "no name left that is not shown";
}

TEST_F(SetterTest, KeepAndRestoreGiveBackFileAndLayout) {
    desk.current = CurrentWallpaper{"/home/u/My Pictures/sea.jpg", "zoom"};
    test::WriteFile(dir.path() / "settings.ini", "[main]\nCurrentFrames=9\n");
    auto w = Start();
    w->KeepUserWallpaper();
    EXPECT_EQ(Ini("UserWallpaper"), "/home/u/My Pictures/sea.jpg");
    EXPECT_EQ(Ini("UserWallpaperMode"), "fake:zoom");
    EXPECT_EQ(Ini("CurrentFrames"), "9") << "other keys are kept";

    Compose("x");
    w->SetWallpaper(dir.str() + "ready.bmp", false);
    w->RestoreUserWallpaper();
    EXPECT_EQ(desk.current->file, "/home/u/My Pictures/sea.jpg");
    EXPECT_EQ(desk.current->style, "zoom");
    w->RestoreUserWallpaper(); // session end and window close both restore
    EXPECT_EQ(desk.sets.size(), 3u);
    EXPECT_EQ(reporter.count, 0);
}

TEST_F(SetterTest, KilledWithOwnWallpaperShownAndStartedAgain) {
    desk.current = CurrentWallpaper{"/home/u/sea.jpg", "zoom"};
    {
        auto first = Start();
        first->KeepUserWallpaper();
        Compose("first run");
        first->SetWallpaper(dir.str() + "ready.bmp", false);
    } // killed: no restore
    ASSERT_EQ(desk.current->file, dir.str() + "ready-a.bmp");

    auto second = Start();
    second->KeepUserWallpaper();
    EXPECT_EQ(Ini("UserWallpaper"), "/home/u/sea.jpg") << "the program's own file is not noted";
    EXPECT_EQ(Ini("UserWallpaperMode"), "fake:zoom");
    Compose("second run");
    second->SetWallpaper(dir.str() + "ready.bmp", false);
    EXPECT_EQ(desk.current->file, dir.str() + "ready-b.bmp") << "a name the desktop is not showing";
    second->RestoreUserWallpaper();
    EXPECT_EQ(desk.current->file, "/home/u/sea.jpg");
    EXPECT_EQ(desk.current->style, "zoom");
}

TEST_F(SetterTest, OwnFilesAreNeverNoted) {
    auto w = Start();
    for (const std::string own : {"ready.bmp", "ready-a.bmp", "ready-b.bmp"}) {
        desk.current = CurrentWallpaper{dir.str() + own, "stretch"};
        w->KeepUserWallpaper();
        EXPECT_EQ(Ini("UserWallpaper"), "<absent>") << own;
    }
    // The same file reached through another spelling of the folder.
    Compose("x");
    desk.current = CurrentWallpaper{dir.str() + "./ready.bmp", "stretch"};
    w->KeepUserWallpaper();
    EXPECT_EQ(Ini("UserWallpaper"), "<absent>");
    // Other letter case is another file on Linux and is noted.
    desk.current = CurrentWallpaper{dir.str() + "READY.bmp", "stretch"};
    w->KeepUserWallpaper();
    EXPECT_EQ(Ini("UserWallpaper"), dir.str() + "READY.bmp");
}

TEST_F(SetterTest, NothingToNote) {
    test::WriteFile(dir.path() / "settings.ini", "[main]\nUserWallpaper=/earlier.png\n");
    auto w = Start();
    desk.current.reset();
    w->KeepUserWallpaper();
    desk.failRead = true;
    w->KeepUserWallpaper();
    desk.failRead = false;
    desk.current = CurrentWallpaper{"/home/u/line\nbreak.png", "tile"};
    w->KeepUserWallpaper(); // cannot be stored on one line: nothing noted
    EXPECT_EQ(Ini("UserWallpaper"), "/earlier.png") << "a path noted before stays";
    EXPECT_EQ(reporter.count, 0) << "keeping never shows anything";
    EXPECT_TRUE(desk.sets.empty());
}

TEST_F(SetterTest, OldNoteOrForeignLayoutRestoresTiled) {
    auto w = Start();
    test::WriteFile(dir.path() / "settings.ini", "[main]\nUserWallpaper=/home/u/a.png\n");
    w->RestoreUserWallpaper();
    EXPECT_EQ(desk.current->style, "tile");
    for (const char* mode : {"gnome:zoom", "fake:nonsense", "fake", ":zoom", "zoom"}) {
        WriteIniString(dir.str() + "settings.ini", "main", "UserWallpaperMode", mode);
        w->RestoreUserWallpaper();
        EXPECT_EQ(desk.current->style, "tile") << mode;
    }
}

TEST_F(SetterTest, NothingNotedRestoresNothing) {
    auto w = Start();
    w->RestoreUserWallpaper();
    test::WriteFile(dir.path() / "settings.ini", "[main]\nUserWallpaper=\n");
    w->RestoreUserWallpaper();
    EXPECT_TRUE(desk.sets.empty());
    EXPECT_EQ(reporter.count, 0);
}

TEST_F(SetterTest, FailuresAreReportedOncePerCall) {
    auto w = Start();
    desk.failSet = true;
    Compose("x");
    w->SetWallpaper(dir.str() + "ready.bmp", false);
    EXPECT_EQ(reporter.count, 1);
    w->SetWallpaper("/home/u/a.png", true);
    EXPECT_EQ(reporter.count, 2);
    test::WriteFile(dir.path() / "settings.ini", "[main]\nUserWallpaper=/home/u/a.png\n");
    w->RestoreUserWallpaper();
    EXPECT_EQ(reporter.count, 3) << "also at the end of the program";
    EXPECT_EQ(reporter.last, "refused");

    desk.failSet = false;
    std::filesystem::remove(dir.path() / "ready.bmp");
    w->SetWallpaper(dir.str() + "ready.bmp", false);
    EXPECT_EQ(reporter.count, 4) << "no composition to hand over";
    EXPECT_TRUE(desk.sets.empty());
}

TEST_F(SetterTest, WithoutReporterFailuresAreOnlyLogged) {
    DesktopWallpaper w(settings, std::make_unique<FakeDesktop>(&desk));
    desk.failSet = true;
    EXPECT_NO_THROW(w.SetWallpaper("/home/u/a.png", true));
}

// The whole round trip on GNOME's real schema in a keyfile store.
TEST_F(SetterTest, GnomeRoundTripOnARealStore) {
    std::filesystem::create_directories(dir.path() / "store");
    GSettingsBackend* backend =
        g_keyfile_settings_backend_new((dir.path() / "store" / "keyfile").c_str(), "/", nullptr);
    auto gnome = [&] { return std::make_unique<GSettingsWallpaper>(GnomeProfile(), backend); };
    gnome()->Set("/home/u/My Pictures/sea #1.jpg", "zoom"); // the user's own

    {
        DesktopWallpaper w(settings, gnome());
        w.SetErrorReporter(&reporter);
        w.KeepUserWallpaper();
        Compose("c1");
        w.SetWallpaper(dir.str() + "ready.bmp", false);
        const auto shown = gnome()->ReadCurrent();
        EXPECT_EQ(shown->file, dir.str() + "ready-a.bmp");
        EXPECT_EQ(shown->style, "stretched");
    } // killed
    DesktopWallpaper w(settings, gnome());
    w.SetErrorReporter(&reporter);
    w.KeepUserWallpaper();
    Compose("c2");
    w.SetWallpaper(dir.str() + "ready.bmp", false);
    EXPECT_EQ(gnome()->ReadCurrent()->file, dir.str() + "ready-b.bmp");
    w.RestoreUserWallpaper();
    const auto back = gnome()->ReadCurrent();
    EXPECT_EQ(back->file, "/home/u/My Pictures/sea #1.jpg");
    EXPECT_EQ(back->style, "zoom");
    EXPECT_EQ(Ini("UserWallpaperMode"), "gnome:zoom");
    EXPECT_EQ(reporter.count, 0);
    g_object_unref(backend);
}

} // namespace
} // namespace orvenda
