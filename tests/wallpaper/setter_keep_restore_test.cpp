// SetWallpaper, KeepUserWallpaper and RestoreUserWallpaper: fresh names for every composition,
// the user's wallpaper and layout noted and put back, the program's own files never noted,
// the error reported once per call. Round trips on a real GSettings store and on fakes.
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>

#include "desktops/wallpaper_setter.h"

#include "desktops/gsettings_wallpaper.h"
#include "platform/file_io.h"
#include "settings/ini_file.h"

#include "fakes/fake_desktop_backend.h"
#include "fakes/log_capture.h"
#include "fakes/test_support.h"
#include "fakes/wallpaper_fakes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <sys/stat.h>

namespace orvenda {
namespace {

// Every test works on one temporary data folder and one fake desktop state, which stay in place
// while setters come and go. A test plays a later run of the program by making another setter: it
// knows just what settings.ini, the folder and the desktop still hold.
class SetterTest : public ::testing::Test {
protected:
    // File names are appended straight to this string throughout the tests, so it has to end in
    // '/'.
    SetterTest() { settings.DataFolder = dir.str(); }
    // Each call builds a new backend over the same desk, so what one setter put on the desktop is
    // what the next one reads as the current wallpaper.
    std::unique_ptr<WallpaperSetter> Start() {
        auto w = std::make_unique<WallpaperSetter>(
            settings, std::make_unique<test::FakeDesktopBackend>(&desk));
        w->SetErrorReporter(&reporter);
        return w;
    }
    // Reads the file itself, not the setter's view of it. The default tells a missing key from one
    // noted with an empty value, which UserWallpaperDark relies on.
    std::string Ini(const std::string& key) {
        return ReadIniString(dir.str() + "settings.ini", "main", key, "<absent>");
    }
    // Replaces "ready.bmp" the way the composer does: a new file renamed over the old one.
    void Compose(const std::string& content) { ReplaceFile(dir.str() + "ready.bmp", content); }
    // Whatever lies in the data folder besides settings.ini, so a stale link or a forgotten
    // temporary file fails the comparison. A set, because directory iteration has no fixed order.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename() != "settings.ini")
                names.insert(e.path().filename());
        return names;
    }
    // Equal numbers within the folder mean two names for one file. A failed stat gives 0, so two
    // missing files would compare equal too; callers should also check that both names exist.
    static ino_t InodeOf(const std::string& file) {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
    }

    test::TempDir dir;
    Settings settings;
    // The backends hold a pointer to this, so it must outlive them; setters made inside a test
    // body end before the fixture does. Tests switch failures on here and read what was set.
    test::FakeDesktopBackend::State desk;
    test::RecordingReporter reporter;
};

// The four rounds show ready-a, ready-b, ready-a, ready-b. Each is a second name for the composed
// file, and the name shown before is gone once the next one is set.
TEST_F(SetterTest, EveryCompositionReachesTheDesktopUnderAFreshNameSharingItsBlocks) {
    auto w = Start();
    std::vector<std::string> handed;
    std::string shownContent;
    for (const char* content : {"one", "two", "three", "four"}) {
        SCOPED_TRACE(content);
        Compose(content);
        // Checked between composing and setting. Both names share one inode, so writing into
        // ready.bmp in place would change the picture on show; renaming a new file over it leaves
        // the old inode to the shown name. The first round has nothing on show yet.
        if (desk.current) {
            EXPECT_EQ(test::ReadFile(desk.current->file), shownContent)
                << "the shown file is untouched by the next composition";
        }
        EXPECT_TRUE(w->SetWallpaper(dir.str() + "ready.bmp", false));
        ASSERT_TRUE(desk.current);
        // The first round has no earlier name, and back() on an empty vector is undefined.
        if (!handed.empty()) {
            EXPECT_NE(desk.current->file, handed.back()) << "a name the desktop did not get last";
        }
        handed.push_back(desk.current->file);
        shownContent = content;
        EXPECT_EQ(test::ReadFile(desk.current->file), content);
        EXPECT_EQ(desk.current->style, "stretch");
        // One bitmap's worth of blocks: "ready.bmp" and the name shown, one file.
        const std::string shownName = std::filesystem::path(desk.current->file).filename();
        // In round two, for example, this is ready.bmp and ready-b.bmp: ready-a.bmp must have been
        // removed, though it was on show until this call.
        EXPECT_EQ(Names(), (std::set<std::string>{"ready.bmp", shownName}));
        EXPECT_EQ(InodeOf(desk.current->file), InodeOf(dir.str() + "ready.bmp"));
    }
    EXPECT_EQ(handed,
              (std::vector<std::string>{dir.str() + "ready-a.bmp", dir.str() + "ready-b.bmp",
                                        dir.str() + "ready-a.bmp", dir.str() + "ready-b.bmp"}));
    EXPECT_EQ(reporter.Count(), 0);

    // Anything but the composition goes to the desktop under its own path, without a link in the
    // data folder. The last link, ready-b.bmp, is no longer shown and has to go.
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
    // The layout is noted behind the name of the backend that read it, so that another desktop's
    // word for a layout is not applied here when restoring.
    EXPECT_EQ(Ini("UserWallpaperMode"), "fake:zoom");
    EXPECT_EQ(Ini("CurrentFrames"), "9") << "other keys are kept";

    Compose("x");
    w->SetWallpaper(dir.str() + "ready.bmp", false);
    w->RestoreUserWallpaper();
    EXPECT_EQ(desk.current->file, "/home/u/My Pictures/sea.jpg");
    EXPECT_EQ(desk.current->style, "zoom");
    w->RestoreUserWallpaper(); // session end and window close both restore
    // One set for the composition and one for each restore: the second restore repeats the set,
    // since the note stays in settings.ini.
    EXPECT_EQ(desk.sets.size(), 3u);
    EXPECT_EQ(reporter.Count(), 0);
}

// The dark picture is written anew with each note, also when there is none. Keeping an old value
// would bring back a picture the user has since dropped.
TEST_F(SetterTest, TheDarkPictureIsNotedWithEveryNote) {
    struct Case {
        const char* name;
        std::string noted; // what the previous run noted as the dark picture
        std::string dark;  // the desktop's dark picture now
        std::string expected;
    } cases[] = {
        {"a dark picture of its own", "", "/home/u/night.jpg", "/home/u/night.jpg"},
        {"none replaces an earlier one", "/home/u/old-night.jpg", "", ""},
        {"our own leftover is not noted", "/home/u/old-night.jpg", "ready-b.bmp", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteFile(dir.path() / "settings.ini", "[main]\nUserWallpaperDark=" + c.noted + "\n");
        // The data folder's path is known at run time alone, so the table gives our own file by
        // its bare name: "ready-b.bmp" becomes a path in the folder, other values stay as they
        // are.
        const std::string dark = c.dark.rfind("ready", 0) == 0 ? dir.str() + c.dark : c.dark;
        desk.current = CurrentWallpaper{"/home/u/day.jpg", "zoom", dark};
        // Keeping sets nothing, so after this the single entry in sets is the restore of this
        // case.
        desk.sets.clear();
        auto w = Start();
        w->KeepUserWallpaper();
        EXPECT_EQ(Ini("UserWallpaperDark"), c.expected);
        w->RestoreUserWallpaper();
        ASSERT_EQ(desk.sets.size(), 1u);
        EXPECT_EQ(desk.sets[0].file, "/home/u/day.jpg");
        EXPECT_EQ(desk.sets[0].darkFile, c.expected);
    }
}

// Leaving the inner scope stands for the kill: destroying a setter does not restore, so the
// desktop still shows ready-a.bmp when the second run begins.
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
    // The desktop now reports ready-a.bmp. Noting it would overwrite the one record of sea.jpg,
    // and the later restore would have nothing of the user's to go back to.
    second->KeepUserWallpaper();
    EXPECT_EQ(Ini("UserWallpaper"), "/home/u/sea.jpg") << "the program's own file is not noted";
    EXPECT_EQ(Ini("UserWallpaperMode"), "fake:zoom");
    Compose("second run");
    second->SetWallpaper(dir.str() + "ready.bmp", false);
    // A new setter over an empty desktop begins with ready-a.bmp, as the first run did. Here that
    // name is still on show, so it has to begin with ready-b.bmp.
    EXPECT_EQ(desk.current->file, dir.str() + "ready-b.bmp") << "a name the desktop is not showing";
    second->RestoreUserWallpaper();
    EXPECT_EQ(desk.current->file, "/home/u/sea.jpg");
    EXPECT_EQ(desk.current->style, "zoom");
}

// A desktop shown a monitor's part of a composition (Plasma, sway, LXQt's per-screen option).
TEST_F(SetterTest, KilledWithAMonitorsPartShownAndStartedAgain) {
    // No such file exists in the folder, so the name has to be enough, both to recognise the
    // picture as ours and to see that the "a" name is taken.
    desk.current = CurrentWallpaper{dir.str() + "ready-a-DP-1.bmp", "stretch"};
    auto w = Start();
    w->KeepUserWallpaper();
    EXPECT_EQ(Ini("UserWallpaper"), "<absent>");
    Compose("second run");
    w->SetWallpaper(dir.str() + "ready.bmp", false);
    EXPECT_EQ(desk.current->file, dir.str() + "ready-b.bmp")
        << "its parts get names the desktop is not showing";
}

TEST_F(SetterTest, OwnFilesAreNeverNoted) {
    auto w = Start();
    for (const std::string own :
         {"ready.bmp", "ready-a.bmp", "ready-b.bmp", "ready-a-DP-1.bmp", "ready-b-screen0.bmp"}) {
        // None of these files has been created at this point: the path alone must give them away.
        desk.current = CurrentWallpaper{dir.str() + own, "stretch"};
        w->KeepUserWallpaper();
        EXPECT_EQ(Ini("UserWallpaper"), "<absent>") << own;
    }
    // The same file reached through another spelling of the folder.
    Compose("x");
    // Comparing the text with the folder's path plus "ready.bmp" would miss this spelling.
    desk.current = CurrentWallpaper{dir.str() + "./ready.bmp", "stretch"};
    w->KeepUserWallpaper();
    EXPECT_EQ(Ini("UserWallpaper"), "<absent>");
    // Not named as a monitor's part of ours.
    desk.current = CurrentWallpaper{dir.str() + "ready-a-my photo.bmp", "stretch"};
    // It begins with "ready-a-" just like the part for DP-1 above, so that prefix alone must not
    // make a file ours.
    w->KeepUserWallpaper();
    EXPECT_EQ(Ini("UserWallpaper"), dir.str() + "ready-a-my photo.bmp");
    // Other letter case is another file on Linux and is noted.
    desk.current = CurrentWallpaper{dir.str() + "READY.bmp", "stretch"};
    w->KeepUserWallpaper();
    EXPECT_EQ(Ini("UserWallpaper"), dir.str() + "READY.bmp");
}

// Another copy of the program (another XDG_DATA_HOME) showing its composition on the same
// display: that is never the user's wallpaper, whether its file is still there or not, and the
// earlier note stays. A file of the same name elsewhere is the user's.
TEST_F(SetterTest, AnotherCopysCompositionIsNeverNoted) {
    // The earlier note makes a wrong one visible in either form: replaced by the other copy's
    // path, or emptied.
    test::WriteFile(dir.path() / "settings.ini", "[main]\nUserWallpaper=/earlier.png\n");
    auto w = Start();
    test::TempDir other;
    std::filesystem::create_directories(other.path() / "Orvenda");
    // Of the names tried below, the two spellings of this one exist; the others have no file
    // behind them.
    test::WriteFile(other.path() / "Orvenda" / "ready-a.bmp", "theirs");
    for (const std::string theirs :
         {"Orvenda/ready-a.bmp", "Orvenda/ready-b.bmp", "Orvenda/ready.bmp",
          "Orvenda/ready-b-DP-1.bmp", "Orvenda/../Orvenda/ready-a.bmp"}) {
        desk.current = CurrentWallpaper{other.str() + theirs, "stretch"};
        w->KeepUserWallpaper();
        EXPECT_EQ(Ini("UserWallpaper"), "/earlier.png") << theirs;
    }
    // Same file name under the same temporary folder, but in Pictures: the name of the containing
    // folder is what tells the two apart.
    desk.current = CurrentWallpaper{other.str() + "Pictures/ready-a.bmp", "stretch"};
    w->KeepUserWallpaper();
    EXPECT_EQ(Ini("UserWallpaper"), other.str() + "Pictures/ready-a.bmp");
}

// Three ways to have nothing worth noting: the desktop names no picture, reading fails, or the
// path does not fit the file format. Each leaves the earlier note alone.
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
    EXPECT_EQ(reporter.Count(), 0) << "keeping never shows anything";
    EXPECT_TRUE(desk.sets.empty());
}

TEST_F(SetterTest, OldNoteOrForeignLayoutRestoresTiled) {
    auto w = Start();
    test::WriteFile(dir.path() / "settings.ini", "[main]\nUserWallpaper=/home/u/a.png\n");
    // The note was written after the setter was made, so restoring has to read settings.ini at the
    // time of the call.
    w->RestoreUserWallpaper();
    EXPECT_EQ(desk.current->style, "tile");
    // In turn: another backend's layout, our backend with an unknown layout, no separator, an
    // empty backend name, and a layout without a backend. The last is a word the fake knows, yet
    // without its prefix it does not count.
    for (const char* mode : {"gnome:zoom", "fake:nonsense", "fake", ":zoom", "zoom"}) {
        WriteIniString(dir.str() + "settings.ini", "main", "UserWallpaperMode", mode);
        w->RestoreUserWallpaper();
        EXPECT_EQ(desk.current->style, "tile") << mode;
    }
}

// A missing key and an empty value mean the same: the desktop is left as it is, and this is no
// error to report.
TEST_F(SetterTest, NothingNotedRestoresNothing) {
    auto w = Start();
    w->RestoreUserWallpaper();
    test::WriteFile(dir.path() / "settings.ini", "[main]\nUserWallpaper=\n");
    w->RestoreUserWallpaper();
    EXPECT_TRUE(desk.sets.empty());
    EXPECT_EQ(reporter.Count(), 0);
}

// The count runs on through the test, so each step must add exactly one, whichever method failed.
TEST_F(SetterTest, FailuresAreReportedOncePerCall) {
    auto w = Start();
    desk.failSet = true;
    Compose("x");
    w->SetWallpaper(dir.str() + "ready.bmp", false);
    EXPECT_EQ(reporter.Count(), 1);
    w->SetWallpaper("/home/u/a.png", true);
    EXPECT_EQ(reporter.Count(), 2);
    test::WriteFile(dir.path() / "settings.ini", "[main]\nUserWallpaper=/home/u/a.png\n");
    w->RestoreUserWallpaper();
    EXPECT_EQ(reporter.Count(), 3) << "also at the end of the program";
    EXPECT_EQ(reporter.errors.back(), "refused");

    // With the desktop accepting again, the missing ready.bmp is the one reason left to fail. The
    // empty sets below show that the desktop was not handed a name without a picture.
    desk.failSet = false;
    std::filesystem::remove(dir.path() / "ready.bmp");
    w->SetWallpaper(dir.str() + "ready.bmp", false);
    EXPECT_EQ(reporter.Count(), 4) << "no composition to hand over";
    EXPECT_TRUE(desk.sets.empty());
}

// Without a reporter (--once) a failure is logged, and the same refusal again (the round asks
// once more) is not logged twice; after a success it is told anew.
TEST_F(SetterTest, WithoutReporterFailuresAreOnlyLoggedOnceInARow) {
    WallpaperSetter w(settings, std::make_unique<test::FakeDesktopBackend>(&desk));
    desk.failSet = true;
    test::LogCapture log;
    EXPECT_NO_THROW(w.SetWallpaper("/home/u/a.png", true));
    EXPECT_NO_THROW(w.SetWallpaper("/home/u/a.png", true));
    // Silence in the log must not come from skipping the work: the second call asks the desktop
    // again and just leaves out the repeated line.
    EXPECT_EQ(desk.failedSets, 2) << "the set was tried";
    EXPECT_TRUE(desk.sets.empty());
    const auto told = [&] {
        int lines = 0;
        for (const auto& line : log.Of("orvenda.wallpaper"))
            lines += line.message.contains(QStringLiteral("Wallpaper not changed")) ? 1 : 0;
        return lines;
    };
    EXPECT_EQ(told(), 1);
    // The success in between ends the run of equal failures, so the next refusal is logged again
    // and the count goes from 1 to 2.
    desk.failSet = false;
    w.SetWallpaper("/home/u/a.png", true);
    desk.failSet = true;
    w.SetWallpaper("/home/u/a.png", true);
    EXPECT_EQ(told(), 2);
}

// The whole round trip on GNOME's real schema in a keyfile store.
TEST_F(SetterTest, GnomeRoundTripOnARealStore) {
    std::filesystem::create_directories(dir.path() / "store");
    // The schema is the installed one, but the values live in a file of this test, so the settings
    // of whoever runs it stay untouched.
    GSettingsBackend* backend =
        g_keyfile_settings_backend_new((dir.path() / "store" / "keyfile").c_str(), "/", nullptr);
    // A new object over the shared backend at each call, so the checks read what reached the store
    // and not what a setter's own backend remembers.
    auto gnome = [&] { return std::make_unique<GSettingsWallpaper>(GnomeProfile(), backend); };
    // The space and the '#' have to survive the way through a URI, where a bare '#' would start a
    // fragment and cut the path short.
    gnome()->Set("/home/u/My Pictures/sea #1.jpg", "zoom"); // the user's own

    {
        WallpaperSetter w(settings, gnome());
        w.SetErrorReporter(&reporter);
        w.KeepUserWallpaper();
        Compose("c1");
        w.SetWallpaper(dir.str() + "ready.bmp", false);
        const auto shown = gnome()->ReadCurrent();
        EXPECT_EQ(shown->file, dir.str() + "ready-a.bmp");
        // GNOME's own word; the fake desktop says "stretch" for the same request.
        EXPECT_EQ(shown->style, "stretched");
    } // killed
    WallpaperSetter w(settings, gnome());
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
    EXPECT_EQ(reporter.Count(), 0);
    g_object_unref(backend);
}

// GNOME keeps a second picture for its dark style; the composed wallpaper takes both keys, so
// the user's two pictures are noted apart and both come back.
TEST_F(SetterTest, GnomeDarkPictureIsNotedAndRestoredOnARealStore) {
    const auto folder = dir.path() / "store";
    std::filesystem::create_directories(folder);
    GSettingsBackend* backend =
        g_keyfile_settings_backend_new((folder / "keyfile").c_str(), "/", nullptr);
    GSettingsSchema* schema = g_settings_schema_source_lookup(
        g_settings_schema_source_get_default(), "org.gnome.desktop.background", TRUE);
    // The lookup gives null when the schema is not installed, and g_settings_new_full needs a
    // valid one, so the test has to stop here.
    ASSERT_TRUE(schema) << "gsettings-desktop-schemas is needed";
    // A second client on the same backend: it plays the user who picks the pictures and later
    // reads the raw keys, independently of the setter.
    GSettings* store = g_settings_new_full(schema, backend, nullptr);
    // g_settings_get_string returns a new string that the caller must free, hence the copy.
    auto get = [&](const char* key) {
        gchar* value = g_settings_get_string(store, key);
        std::string s = value;
        g_free(value);
        return s;
    };
    // The keys are compared as stored, so the escaping must come back too: the path noted with a
    // plain space has to be written as %20 again.
    const std::string day = "file:///home/u/Pictures/day%201.jpg";
    const std::string night = "file:///home/u/Pictures/night.jpg";
    const struct {
        const char* name;
        std::string light, dark;
    } cases[] = {
        {"different pictures", day, night},
        {"the same picture", day, day},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(g_settings_set_string(store, "picture-uri", c.light.c_str()));
        ASSERT_TRUE(g_settings_set_string(store, "picture-uri-dark", c.dark.c_str()));
        ASSERT_TRUE(g_settings_set_string(store, "picture-options", "zoom"));
        g_settings_sync();

        // A new setter for each case, while settings.ini carries over: the second case also has to
        // replace the night picture noted by the first.
        WallpaperSetter w(settings, std::make_unique<GSettingsWallpaper>(GnomeProfile(), backend));
        w.SetErrorReporter(&reporter);
        w.KeepUserWallpaper();
        Compose("composed");
        w.SetWallpaper(dir.str() + "ready.bmp", false);
        // Without this the check of the dark key after restoring would prove nothing, since a key
        // that was not touched would pass as well.
        ASSERT_EQ(get("picture-uri-dark"), get("picture-uri"))
            << "both styles show the composition";
        w.RestoreUserWallpaper();

        EXPECT_EQ(get("picture-uri"), c.light);
        EXPECT_EQ(get("picture-uri-dark"), c.dark);
        EXPECT_EQ(get("picture-options"), "zoom");
        EXPECT_EQ(reporter.Count(), 0);
    }
    g_object_unref(store);
    g_settings_schema_unref(schema);
    g_object_unref(backend);
}

} // namespace
} // namespace orvenda
