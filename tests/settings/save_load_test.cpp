/*
 * Checks how Settings travel to and from settings.ini and how the autostart entry follows the
 * StartUp switch. SaveSettings writes the settings file first and only then creates, rewrites or
 * deletes the entry, so an error on the file leaves the entry alone. LoadSettings fills a Settings
 * from the file in its DataFolder and returns warnings, and LoadOrCreateSettings also writes the
 * first-run defaults when there is no file. Most round trips save from one Settings, load into
 * another that has been given the same DataFolder, and compare the two.
 */
#include "settings/save_load.h"

#include "catalogue/webcam_addresses.h"

#include "catalogue/webcam_table.h"
#include "fakes/file_size_limit.h"
#include "fakes/test_support.h"
#include "platform/write_failure.h"
#include "settings/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

namespace orvenda {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Slots hold the enum value of a category, while the file holds its menu number, so these
// constants are not what stands after WebCat in the file.
constexpr auto kMountains = static_cast<std::uint8_t>(Category::Mountains);
constexpr auto kAll = static_cast<std::uint8_t>(Category::All);

// A data folder and an autostart folder in one temporary folder.
struct Fixture {
    TempDir dir;
    Settings settings;
    AutostartEntry autostart;

    Fixture() {
        // The slash at the end is needed, because File() appends the file name without adding one.
        settings.DataFolder = dir.str() + "data/";
        fs::create_directory(settings.DataFolder);
        // Unlike the data folder, config/autostart is not created here, so a save that writes the
        // entry has to make the folders itself.
        autostart.Path = dir.str() + "config/autostart/orvenda.desktop";
        autostart.ProgramPath = "/opt/orvenda/bin/orvenda";
    }
    void UseFirstRunDefaults() {
        // FirstRunDefaults replaces the whole struct, so the folder is put aside and set again;
        // without that, File() would no longer point into the temporary folder.
        const std::string folder = settings.DataFolder;
        settings = FirstRunDefaults();
        settings.DataFolder = folder;
    }
    std::string File() const { return settings.DataFolder + "settings.ini"; }
};

// The exact text of a first save: one layout key, 14 webcam keys for the layouts of one, four and
// nine pictures, 14 category keys in the same order, and four single switches and numbers.
const char* const kFirstRunFile = "[main]\n"
                                  "CurrentFrames=4\n"
                                  "WebIndex1=2\n"
                                  "WebIndex4_1=2\n"
                                  "WebIndex4_2=21\n"
                                  "WebIndex4_3=75\n"
                                  "WebIndex4_4=99\n"
                                  "WebIndex9_1=2\n"
                                  "WebIndex9_2=21\n"
                                  "WebIndex9_3=75\n"
                                  "WebIndex9_4=99\n"
                                  "WebIndex9_5=55\n"
                                  "WebIndex9_6=102\n"
                                  "WebIndex9_7=100\n"
                                  "WebIndex9_8=97\n"
                                  "WebIndex9_9=24\n"
                                  "WebCat1=1\n"
                                  "WebCat4_1=1\n"
                                  "WebCat4_2=1\n"
                                  "WebCat4_3=1\n"
                                  "WebCat4_4=1\n"
                                  "WebCat9_1=1\n"
                                  "WebCat9_2=1\n"
                                  "WebCat9_3=1\n"
                                  "WebCat9_4=1\n"
                                  "WebCat9_5=1\n"
                                  "WebCat9_6=1\n"
                                  "WebCat9_7=1\n"
                                  "WebCat9_8=1\n"
                                  "WebCat9_9=1\n"
                                  "RefreshTime=1\n"
                                  "StartUp=1\n"
                                  "DaylightCameras=1\n"
                                  "SaveDataOnMetered=1\n";

// Matches the ProgramPath that Fixture sets. Only the path is quoted; /hide is a second argument.
const char* const kEntryText = "[Desktop Entry]\n"
                               "Type=Application\n"
                               "Name=Orvenda\n"
                               "Exec=\"/opt/orvenda/bin/orvenda\" /hide\n";

// Compares field by field with EXPECT, so one run reports each field that differs. A field added
// to Settings must be added here too, or the round trips will not notice its loss. DataFolder
// counts as well, so callers set it to the same folder first.
void ExpectSameSettings(const Settings& a, const Settings& b) {
    EXPECT_EQ(a.Layout, b.Layout);
    EXPECT_EQ(a.SlotWebcam, b.SlotWebcam);
    EXPECT_EQ(a.SlotCategory, b.SlotCategory);
    EXPECT_EQ(a.Refresh, b.Refresh);
    EXPECT_EQ(a.StartUp, b.StartUp);
    EXPECT_EQ(a.DaylightCameras, b.DaylightCameras);
    EXPECT_EQ(a.SaveDataOnMetered, b.SaveDataOnMetered);
    EXPECT_EQ(a.DataFolder, b.DataFolder);
}

// Pins the positions that other code here counts on: 0 is the layout, 1 to 14 are webcams, 15 to
// 28 are categories and 29 to 32 are the rest.
TEST(SaveLoad, KeyNamesInFileOrder) {
    const auto& names = SettingsKeyNames();
    EXPECT_EQ(names.front(), "CurrentFrames");
    EXPECT_EQ(names[1], "WebIndex1");
    EXPECT_EQ(names[2], "WebIndex4_1");
    EXPECT_EQ(names[14], "WebIndex9_9");
    EXPECT_EQ(names[15], "WebCat1");
    EXPECT_EQ(names[29], "RefreshTime");
    EXPECT_EQ(names[30], "StartUp");
    EXPECT_EQ(names[31], "DaylightCameras");
    EXPECT_EQ(names.back(), "SaveDataOnMetered");
}

TEST(SaveLoad, FirstStartWritesDefaultsAndAutostartEntryAndSecondStartReadsThem) {
    Fixture f;
    // The first-run layout is 4, so a 9 left over from before would show in the comparison.
    f.settings.Layout = 9; // anything from before is replaced by the first-run defaults
    EXPECT_TRUE(LoadOrCreateSettings(f.settings, f.autostart).empty());

    Settings expected = FirstRunDefaults();
    expected.DataFolder = f.settings.DataFolder;
    ExpectSameSettings(f.settings, expected);
    EXPECT_EQ(ReadFile(f.File()), kFirstRunFile);
    EXPECT_EQ(ReadFile(f.autostart.Path), kEntryText);

    // Second start: the file is read, not rewritten.
    WriteFile(f.File(), std::string(kFirstRunFile) + "UserWallpaper=/home/u/w.png\n");
    const std::string stored = ReadFile(f.File());
    Settings second;
    second.DataFolder = f.settings.DataFolder;
    // These three values differ from what the file holds, so they match afterwards only if they
    // were really read.
    second.Layout = 1;
    second.StartUp = false;
    second.SaveDataOnMetered = false;
    EXPECT_TRUE(LoadOrCreateSettings(second, f.autostart).empty());
    ExpectSameSettings(second, expected);
    EXPECT_EQ(ReadFile(f.File()), stored);
}

// The read defaults are not the first-run defaults: a missing webcam key gives 0 and a missing
// refresh time gives 10, while a first start writes 2 for the first webcam and 1 for the refresh
// time.
TEST(SaveLoad, EmptySectionLoadsTheReadDefaults) {
    Fixture f;
    WriteFile(f.File(), "[main]\n");
    // Each field starts at a value unlike its default, so a field that the load left alone would
    // fail below.
    f.settings.Layout = 1;
    f.settings.SlotWebcam.fill(50);
    f.settings.SlotCategory.fill(kMountains);
    f.settings.Refresh = 3;
    f.settings.StartUp = false;

    EXPECT_TRUE(LoadSettings(f.settings).empty()) << "missing keys are no news";

    EXPECT_EQ(f.settings.Layout, 4);
    for (int e = 0; e < StoredSlotCount; ++e) {
        EXPECT_EQ(f.settings.SlotWebcam[e], 0) << "storedSlot " << e;
        EXPECT_EQ(f.settings.SlotCategory[e], kAll) << "storedSlot " << e;
    }
    EXPECT_EQ(f.settings.Refresh, 10);
    EXPECT_TRUE(f.settings.StartUp);
}

// Numbers out of range give the key's default, and a warning names the key, the value read and
// the value used; text that is no number gives the default as a missing key does.
TEST(SaveLoad, ReadsValuesByTheIntegerRulesAndReplacesThoseOutOfRange) {
    Fixture f;
    // The rows mix limits and notations. 17 is one past the last category and 0 one before the
    // first, 1000 is too large for a webcam while 103 is accepted, and $FFFFFFFF reads as -1. The
    // text in WebIndex4_4 is no number, so it gives 0 without a warning.
    WriteFile(f.File(), "[MAIN]\n"
                        "currentframes=7\n"
                        "WebIndex1=1000\n"
                        "WebIndex4_1=-1\n"
                        "WebIndex4_2=102\n"
                        "WebIndex4_3=0x10\n"
                        "WebIndex4_4=not a number\n"
                        "WebIndex9_1=$FFFFFFFF\n"
                        "WebIndex9_2=103\n"
                        "WebCat1=9\n"
                        "WebCat4_1=0\n"
                        "WebCat4_2=17\n"
                        "WebCat4_3=16\n"
                        "WebCat4_4=x2\n"
                        "RefreshTime=0x0A\n"
                        "StartUp=2\n");
    const std::vector<std::string> warnings = LoadSettings(f.settings);

    const std::string file = f.File() + ": ";
    // The whole list is compared, so a surplus warning fails too. The key appears in its standard
    // spelling although the file has "currentframes", and the number is the one parsed, so
    // $FFFFFFFF is reported as -1.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            file + "CurrentFrames=7 is out of range; 4 is used instead",
                            file + "WebIndex1=1000 is out of range; 0 is used instead",
                            file + "WebIndex4_1=-1 is out of range; 0 is used instead",
                            file + "WebIndex9_1=-1 is out of range; 0 is used instead",
                            file + "WebCat4_1=0 is out of range; 1 is used instead",
                            file + "WebCat4_2=17 is out of range; 1 is used instead",
                        }));
    EXPECT_EQ(f.settings.Layout, 4);
    // Slot 0 belongs to the layout of one picture, slots 1 to 4 to the layout of four and slots 5
    // to 13 to the layout of nine. WebIndex4_3 is therefore slot 3, and WebIndex9_2 is slot 6.
    EXPECT_EQ(f.settings.SlotWebcam[0], 0);
    EXPECT_EQ(f.settings.SlotWebcam[1], 0);
    EXPECT_EQ(f.settings.SlotWebcam[2], 102);
    EXPECT_EQ(f.settings.SlotWebcam[3], 16);
    EXPECT_EQ(f.settings.SlotWebcam[4], 0);
    EXPECT_EQ(f.settings.SlotWebcam[5], 0);
    EXPECT_EQ(f.settings.SlotWebcam[6], 103) << "a row the user's webcams.ini may add";
    EXPECT_EQ(f.settings.SlotCategory[0], kMountains);
    EXPECT_EQ(f.settings.SlotCategory[1], kAll);
    EXPECT_EQ(f.settings.SlotCategory[2], kAll);
    // The file holds menu numbers, so the expected enum value is looked up through CategoryFromId
    // and not written as 16.
    EXPECT_EQ(f.settings.SlotCategory[3], CategoryFromId(16));
    EXPECT_EQ(f.settings.SlotCategory[4], CategoryFromId(2));
    EXPECT_EQ(f.settings.Refresh, 10);
    EXPECT_TRUE(f.settings.StartUp);
}

// Rows the user's webcams.ini adds are stored and read back like any other, and a number that
// is no row of the catalogue read this time (webcams.ini unreadable at one start) is kept as it
// is: the next save writes it back, so the row is there again once the file reads.
TEST(SaveLoad, AnAddedRowIsStoredAndReadBackWhateverTheCatalogue) {
    Fixture f;
    // These are slots 3 and 13, the second being the last slot there is.
    f.settings.SlotWebcam[StoredSlot(4, 3)] = 150;
    f.settings.SlotWebcam[StoredSlot(9, 9)] = 140;
    SaveSettings(f.settings, f.autostart);
    EXPECT_EQ(ReadIniString(f.File(), "main", "WebIndex4_3", ""), "150");

    Settings read;
    read.DataFolder = f.settings.DataFolder;
    EXPECT_TRUE(LoadSettings(read).empty());
    EXPECT_EQ(read.SlotWebcam[StoredSlot(4, 3)], 150);
    EXPECT_EQ(read.SlotWebcam[StoredSlot(9, 9)], 140);
    // Saves what was loaded, not the first settings, so 150 and 140 come back only if loading kept
    // them.
    SaveSettings(read, f.autostart);
    EXPECT_EQ(ReadIniString(f.File(), "main", "WebIndex4_3", ""), "150");
    EXPECT_EQ(ReadIniString(f.File(), "main", "WebIndex9_9", ""), "140");
}

// A settings file no real one resembles is not read: too large (a sparse file of 100 MB, whose
// first line would give layout 1 if anything were read), a FIFO (which would wait for a writer
// for ever) or a link to a device. One warning; the settings start from the read defaults, the
// file is left as it is at start-up, and the next save replaces it with a settings file.
TEST(SaveLoad, ASettingsFileTooLargeOrNotAFileIsNotReadAndOnlyASaveReplacesIt) {
    // Each case has its own way to put the odd file in place, and the start of the one warning
    // that is expected for it.
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* warning;
    } cases[] = {
        {"100 MB",
         [](const fs::path& file) {
             WriteFile(file, "[main]\nCurrentFrames=1\nRefreshTime=3\n");
             // Growing the file fills it with zero bytes after the three lines of text. Those
             // lines are valid settings, so a reader that took only the beginning would give
             // layout 1 and refresh 3, not 4 and 10.
             fs::resize_file(file, 100 * 1024 * 1024);
         },
         " is larger than 1 MB, which no settings file is: the settings start from their "
         "defaults, and the file is left as it is until they are saved"},
        {"a FIFO", [](const fs::path& file) { test::MakeFifo(file); }, " is a FIFO, not a file"},
        {"a link to a device", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
         " is a device, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        c.make(f.File());
        // symlink_status looks at the link itself. With status, the link to /dev/zero would count
        // as a device, and its replacement by something else could go unseen.
        const auto before = fs::symlink_status(f.File()).type();
        std::vector<std::string> warnings;
        // Opening a FIFO without a writer, or reading /dev/zero to its end, would never finish, so
        // the load runs under a time limit. ASSERT ends the case if the limit is passed, as the
        // warnings would mean nothing then.
        ASSERT_TRUE(test::EndsWithin(
            2000, [&] { warnings = LoadOrCreateSettings(f.settings, f.autostart); }, {f.File()}));
        ASSERT_EQ(warnings.size(), 1u);
        // A search that may match only at position 0 is a test for a prefix; for the FIFO and the
        // device the table gives just the beginning of the message.
        EXPECT_EQ(warnings[0].rfind(f.File() + c.warning, 0), 0u) << warnings[0];
        EXPECT_EQ(f.settings.Layout, 4);
        EXPECT_EQ(f.settings.Refresh, 10);
        EXPECT_EQ(fs::symlink_status(f.File()).type(), before) << "left alone at start-up";
        // StartUp is on by default, yet no entry appears: a start that refuses the file saves
        // nothing at all.
        EXPECT_FALSE(fs::exists(f.autostart.Path));

        // Layout 9 is neither the default nor the 1 in the large file, so reading 9 back shows
        // that this save wrote the new file.
        f.settings.Layout = 9;
        SaveSettings(f.settings, f.autostart);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(f.File())));
        // The new file holds only the settings keys; nothing of the 100 MB is carried over.
        EXPECT_LT(fs::file_size(f.File()), 1000u);
        EXPECT_EQ(ReadIniString(f.File(), "main", "CurrentFrames", ""), "9");
    }
}

// Nothing is written through a link at settings.ini: the link itself is replaced.
TEST(SaveLoad, ALinkAtTheSettingsFileIsReplacedAndItsTargetKept) {
    Fixture f;
    // The target lies outside the data folder and is no INI file, so a write through the link
    // would be plain to see in its text.
    const fs::path sentinel = f.dir.path() / "bashrc";
    WriteFile(sentinel, "export KEEP=1\n");
    fs::create_symlink(sentinel, f.File());
    f.UseFirstRunDefaults();
    SaveSettings(f.settings, f.autostart);
    EXPECT_EQ(ReadFile(sentinel), "export KEEP=1\n");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(f.File())));
    EXPECT_EQ(ReadIniString(f.File(), "main", "CurrentFrames", ""), "4");
}

TEST(SaveLoad, YesNoKeysReadAnyNumberAndAreWrittenBackAsOneOrZero) {
    // The pointer to a member lets one loop set and check a different switch in each case.
    const struct {
        const char* key;
        const char* value;
        bool Settings::*field;
        bool expected;
        const char* written;
    } cases[] = {
        {"StartUp", "2", &Settings::StartUp, true, "1"},
        {"DaylightCameras", "2", &Settings::DaylightCameras, true, "1"},
        {"DaylightCameras", "0", &Settings::DaylightCameras, false, "0"},
        {"DaylightCameras", "", &Settings::DaylightCameras, true, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        Fixture f;
        // Starts from the opposite value, so the load has to set the field and cannot pass by
        // leaving it alone.
        f.settings.*c.field = !c.expected;
        WriteFile(f.File(), std::string("[main]\n") + c.key + "=" + c.value + "\n");
        (void)LoadSettings(f.settings);
        // ASSERT, because the save that follows writes this field back; with a wrong value the
        // next check would only repeat the same failure.
        ASSERT_EQ(f.settings.*c.field, c.expected);
        SaveSettings(f.settings, f.autostart);
        EXPECT_EQ(ReadIniString(f.File(), "main", c.key, ""), c.written);
    }
}

TEST(SaveLoad, SaveDataOnMeteredIsOnUnlessTheFileSaysOff) {
    // A missing key and a text that is no number both leave the switch on, and neither brings a
    // warning. The save then writes a plain 1 or 0 in place of what stood there.
    const struct {
        const char* file;
        bool expected;
        const char* written;
    } cases[] = {
        {"[main]\nStartUp=1\n", true, "1"}, // a file from before the switch existed
        {"[main]\nSaveDataOnMetered=0\n", false, "0"},
        {"[main]\nSaveDataOnMetered=1\n", true, "1"},
        {"[main]\nSaveDataOnMetered=yes please\n", true, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Fixture f;
        WriteFile(f.File(), c.file);
        // The opposite of what is expected, so that a load which skipped the key would be caught.
        f.settings.SaveDataOnMetered = !c.expected;
        EXPECT_TRUE(LoadSettings(f.settings).empty());
        EXPECT_EQ(f.settings.SaveDataOnMetered, c.expected);
        SaveSettings(f.settings, f.autostart);
        EXPECT_EQ(ReadIniString(f.File(), "main", "SaveDataOnMetered", ""), c.written);
    }
}

TEST(SaveLoad, CategoriesAreStoredByTheirMenuNumber) {
    Fixture f;
    f.UseFirstRunDefaults();
    f.settings.SlotCategory[0] = kMountains;
    // Slot 13 is the last one, stored as WebCat9_9, so the first and the last category key are
    // both covered.
    f.settings.SlotCategory[13] = static_cast<std::uint8_t>(Category::HD);
    SaveSettings(f.settings, f.autostart);
    EXPECT_EQ(ReadIniString(f.File(), "main", "WebCat1", ""), "9");
    // A slot left at the first-run default holds the category All, whose menu number is 1.
    EXPECT_EQ(ReadIniString(f.File(), "main", "WebCat4_1", ""), "1");
    EXPECT_EQ(ReadIniString(f.File(), "main", "WebCat9_9", ""),
              std::to_string(CategoryToId(static_cast<int>(Category::HD))));

    Settings loaded;
    loaded.DataFolder = f.settings.DataFolder;
    EXPECT_TRUE(LoadSettings(loaded).empty());
    ExpectSameSettings(loaded, f.settings);
}

TEST(SaveLoad, SaveKeepsOtherKeysSectionsCommentsAndUserWallpaper) {
    Fixture f;
    // [General] and [Extra] hold keys with the same names as settings in [Main], and a save must
    // leave those alone. Inside [Main], two settings keys stand among a comment, the wallpaper and
    // an unknown key.
    WriteFile(f.File(), "; Orvenda settings\r\n"
                        "[General]\r\n"
                        "CurrentFrames=1\r\n"
                        "\r\n"
                        "[Main]\r\n"
                        "# my favourite layout\r\n"
                        "currentframes=9\r\n"
                        "UserWallpaper=/home/u/Pictures/the wall=1.jpg\r\n"
                        "FutureKey=keep me\r\n"
                        "WebIndex1=5\r\n"
                        "\r\n"
                        "[Extra]\r\n"
                        "StartUp=0\r\n");
    f.UseFirstRunDefaults();
    // Layout, webcam, refresh time and StartUp all move away from the first-run defaults, so the
    // expected text cannot come from defaults alone.
    f.settings.Layout = 1;
    f.settings.SlotWebcam[0] = 42;
    f.settings.Refresh = 30;
    f.settings.StartUp = false;
    SaveSettings(f.settings, f.autostart);

    // The two settings keys that were present keep their places among the other lines and only
    // change their text; the CRLF line ends become plain newlines.
    std::string expected = "; Orvenda settings\n"
                           "[General]\n"
                           "CurrentFrames=1\n"
                           "\n"
                           "[Main]\n"
                           "# my favourite layout\n"
                           "CurrentFrames=1\n"
                           "UserWallpaper=/home/u/Pictures/the wall=1.jpg\n"
                           "FutureKey=keep me\n"
                           "WebIndex1=42\n";
    // The keys the file lacked are appended to the section in their order.
    const auto& names = SettingsKeyNames();
    // Starts at 2 because names 0 and 1, CurrentFrames and WebIndex1, were already in the file.
    // The webcam of key k is in slot k - 1: key 2 is WebIndex4_1 in slot 1, and key 14 is
    // WebIndex9_9 in slot 13. Keys 15 to 28 are categories, all still 1.
    for (std::size_t k = 2; k < names.size(); ++k) {
        expected += names[k] + "=";
        if (k < 15)
            expected += std::to_string(f.settings.SlotWebcam[k - 1]);
        else if (k < 29)
            expected += "1";
        else if (k == 29)
            expected += "30";
        else if (k == 30)
            expected += "0"; // StartUp
        else
            expected += "1"; // DaylightCameras, SaveDataOnMetered
        expected += "\n";
    }
    // The appended keys come before the empty line that closed the section, so [Extra] still
    // follows after a gap.
    expected += "\n[Extra]\nStartUp=0\n";
    EXPECT_EQ(ReadFile(f.File()), expected);
    EXPECT_EQ(ReadIniString(f.File(), "main", "UserWallpaper", ""),
              "/home/u/Pictures/the wall=1.jpg");

    // Loads from the mixed file as well, which shows that [Main] and the appended keys are found
    // and that the keys in the other sections do not get in the way.
    Settings written;
    written.DataFolder = f.settings.DataFolder;
    EXPECT_TRUE(LoadSettings(written).empty());
    ExpectSameSettings(written, f.settings);
}

TEST(SaveLoad, StartUpOffDeletesTheEntryAndAnAbsentEntryIsNoError) {
    Fixture f;
    f.UseFirstRunDefaults();
    SaveSettings(f.settings, f.autostart);
    // The entry has to exist first, or its absence after the next save would prove nothing.
    ASSERT_TRUE(fs::exists(f.autostart.Path));

    f.settings.StartUp = false;
    SaveSettings(f.settings, f.autostart);
    EXPECT_FALSE(fs::exists(f.autostart.Path));
    // Turning the switch off is also stored in the file, so the next start reads it as off.
    EXPECT_EQ(ReadIniString(f.File(), "main", "StartUp", ""), "0");
    // The entry is already gone here, so this save has nothing to delete and must accept that.
    EXPECT_NO_THROW(SaveSettings(f.settings, f.autostart));
    EXPECT_FALSE(fs::exists(f.autostart.Path));
}

TEST(SaveLoad, EntryFollowsTheProgramFileThatSavedLast) {
    Fixture f;
    f.UseFirstRunDefaults();
    SaveSettings(f.settings, f.autostart);
    // The new path has a space in it, which the quotes in the Exec line keep inside one argument.
    // StartUp has not changed between the two saves, so the entry is rewritten even when it
    // already exists.
    f.autostart.ProgramPath = "/home/u/new place/orvenda";
    SaveSettings(f.settings, f.autostart);
    EXPECT_EQ(ReadFile(f.autostart.Path), "[Desktop Entry]\n"
                                          "Type=Application\n"
                                          "Name=Orvenda\n"
                                          "Exec=\"/home/u/new place/orvenda\" /hide\n");
}

TEST(SaveLoad, UnwritableSettingsFileGivesTheErrorAndChangesNothing) {
    // A folder in place of settings.ini, and a data folder that is a regular file.
    Fixture f;
    f.UseFirstRunDefaults();
    // A folder with the name of the settings file cannot be replaced by a renamed file, so the
    // save has to fail.
    fs::create_directory(f.File());
    EXPECT_EQ(test::ErrorOf([&] { SaveSettings(f.settings, f.autostart); }),
              "Unable to write to " + f.File());
    EXPECT_TRUE(fs::is_directory(f.File()));
    EXPECT_FALSE(fs::exists(f.autostart.Path)); // the entry is not touched after the error
    // The first start reports it too instead of loading a folder.
    Settings start;
    start.DataFolder = f.settings.DataFolder;
    // Here a start throws. A FIFO, a device or a file that is too large gives a warning instead
    // and lets the program go on with defaults.
    EXPECT_EQ(test::ErrorOf([&] { (void)LoadOrCreateSettings(start, f.autostart); }),
              "Unable to write to " + f.File());

    Settings other = f.settings;
    WriteFile(f.dir.path() / "plain", "plain");
    // The data folder is a regular file here, so no file can be created below it, and the error
    // names the full path that was tried.
    other.DataFolder = f.dir.str() + "plain/";
    EXPECT_EQ(test::ErrorOf([&] { SaveSettings(other, f.autostart); }),
              "Unable to write to " + f.dir.str() + "plain/settings.ini");
    EXPECT_EQ(ReadFile(f.dir.path() / "plain"), "plain");
}

TEST(SaveLoad, FullDiskLeavesTheOldSettingsFileAndEntryWhole) {
    Fixture f;
    // Holds only two keys, of which one is a setting, so a save has to add the other settings and
    // make the file longer.
    const std::string old = "[main]\nUserWallpaper=/home/u/a.png\nCurrentFrames=9\n";
    WriteFile(f.File(), old);
    fs::create_directories(fs::path(f.autostart.Path).parent_path());
    WriteFile(f.autostart.Path, "old entry");
    f.UseFirstRunDefaults();
    // With StartUp off, a save that got past the settings file would delete the entry, so the old
    // entry still being there shows that the error came first.
    f.settings.StartUp = false;
    {
        // The limit is the size of the old text, and the new text is longer, so it cannot be
        // written in full.
        test::FileSizeLimit limit(old.size());
        EXPECT_EQ(test::ErrorOf([&] { SaveSettings(f.settings, f.autostart); }),
                  "Unable to write to " + f.File());
        // Saves a second time because the check above compares only the message, while
        // WriteProblemOf needs the exception itself to tell the cause.
        try {
            SaveSettings(f.settings, f.autostart);
        } catch (const std::exception& e) {
            EXPECT_EQ(WriteProblemOf(e), WriteProblem::DiskFull) << "the cause goes with it";
        }
    }
    // Two failed saves have run by now, and neither may have shortened or emptied the old file.
    EXPECT_EQ(ReadFile(f.File()), old);
    EXPECT_EQ(ReadFile(f.autostart.Path), "old entry");
    // Counts the entries of the data folder: one means that settings.ini is alone and neither
    // failed save left a temporary file.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(f.settings.DataFolder), fs::directory_iterator()), 1);
}

TEST(SaveLoad, AutostartFolderThatCannotBeMadeIsNotReported) {
    Fixture f;
    // A regular file named config stands in the way, so config/autostart cannot be created below
    // it. Compare the next test, where the folder is there but the entry itself cannot be written.
    WriteFile(f.dir.path() / "config", "a file where the config folder should be");
    f.UseFirstRunDefaults();
    EXPECT_NO_THROW(SaveSettings(f.settings, f.autostart));
    // The settings file is complete although no entry could be made, so the missing folder costs
    // only the autostart.
    EXPECT_EQ(ReadFile(f.File()), kFirstRunFile);
}

TEST(SaveLoad, AutostartEntryThatCannotBeWrittenGivesItsError) {
    Fixture f;
    // The parent folders are created along with it, so the save gets as far as writing the entry
    // and fails there, which is reported, unlike a folder that cannot be made.
    fs::create_directories(f.autostart.Path); // a folder in place of the entry
    f.UseFirstRunDefaults();
    EXPECT_EQ(test::ErrorOf([&] { SaveSettings(f.settings, f.autostart); }),
              "Failed to set data for 'Orvenda'");
    EXPECT_EQ(ReadFile(f.File()), kFirstRunFile); // the settings file was written first
    // The folder at the path of the entry is left in place and not removed to make room.
    EXPECT_TRUE(fs::is_directory(f.autostart.Path));
}

} // namespace
} // namespace orvenda
