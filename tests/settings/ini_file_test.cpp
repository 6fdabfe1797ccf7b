/*
 * Checks how INI text is looked up, how a single key is read from a file with a default, and how a
 * single key is written back. The tests that touch the disk work in a temporary folder of their
 * own and compare the whole file text, so a changed neighbouring line fails as well. The tests for
 * refused or failed writes check two things together: the error, and that what stood on the disk
 * before is still there. FileNames adds the check that the folder holds nothing else afterwards.
 */
#include "settings/ini_file.h"

#include "fakes/file_size_limit.h"
#include "fakes/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <sys/stat.h>

namespace orvenda {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Names of the files in folder, to show that no temporary file stays behind.
std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no set order, so the names are sorted before they are compared with
    // a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(IniFile, ReadsKeysWithoutRegardToCaseAndBlanks) {
    // The text mixes CRLF line ends, an indented header with blanks inside its brackets, a
    // repeated key and a repeated section. Blanks around the key and the value are dropped, but
    // the one inside "a value" stays.
    const IniDocument ini = IniDocument::FromText("; settings\r\n"
                                                  "[Other]\r\n"
                                                  "Key=other\r\n"
                                                  "  [ MAIN ]  \r\n"
                                                  "  key  =  a value  \r\n"
                                                  "KEY=second\r\n"
                                                  "Empty=\r\n"
                                                  "novalue\r\n"
                                                  "[main]\r\n"
                                                  "Late=ignored\r\n");
    EXPECT_EQ(ini.Get("main", "Key"), "a value");
    EXPECT_EQ(ini.Get("Main", "KEY"), "a value"); // the first key line counts
    // A key with nothing after the equals sign is present and empty; the line without an equals
    // sign, checked below, is no key at all and gives nullopt.
    EXPECT_EQ(ini.Get("MAIN", "empty"), "");
    EXPECT_EQ(ini.Get("other", "key"), "other");
    EXPECT_EQ(ini.Get("main", "novalue"), std::nullopt);
    EXPECT_EQ(ini.Get("main", "Late"), std::nullopt); // the first section counts
    EXPECT_EQ(ini.Get("missing", "Key"), std::nullopt);
    EXPECT_EQ(ini.GetString("main", "Absent", "def"), "def");
}

TEST(IniFile, ReadIniStringGivesTheDefaultForMissingFileSectionOrKey) {
    TempDir dir;
    const std::string file = dir.str() + "settings.ini";
    EXPECT_EQ(ReadIniString(file, "main", "UserWallpaper", "def"), "def");
    WriteFile(file, "[main]\nUserWallpaper=/home/u/Pictures/my wall.jpg\n[x]\nA=1\n");
    EXPECT_EQ(ReadIniString(file, "MAIN", "userwallpaper", "def"), "/home/u/Pictures/my wall.jpg");
    // A stands only in [x], so the default shows that the search does not run on into the next
    // section.
    EXPECT_EQ(ReadIniString(file, "main", "A", "def"), "def");
    EXPECT_EQ(ReadIniString(file, "none", "A", "def"), "def");
    // A folder where the file should be reads as a missing file.
    EXPECT_EQ(ReadIniString(dir.str(), "main", "A", "def"), "def");
}

TEST(IniFile, WriteCreatesFileAndSection) {
    TempDir dir;
    const std::string file = dir.str() + "settings.ini";
    // The value has an equals sign of its own. The line is split at the first one, so the rest
    // must come back whole.
    WriteIniString(file, "main", "UserWallpaper", "/usr/share/backgrounds/a=b.png");
    EXPECT_EQ(ReadFile(file), "[main]\nUserWallpaper=/usr/share/backgrounds/a=b.png\n");
    EXPECT_EQ(ReadIniString(file, "main", "UserWallpaper", ""), "/usr/share/backgrounds/a=b.png");

    // A section that the file lacks goes to the end, with an empty line in front of it.
    WriteIniString(file, "second", "K", "v");
    EXPECT_EQ(ReadFile(file),
              "[main]\nUserWallpaper=/usr/share/backgrounds/a=b.png\n\n[second]\nK=v\n");
}

TEST(IniFile, WriteReplacesOrAppendsAndKeepsEveryOtherLine) {
    TempDir dir;
    const std::string file = dir.str() + "settings.ini";
    WriteFile(file, "# written by hand\r\n"
                    "[main]\r\n"
                    "; the layout\r\n"
                    "currentframes = 9\r\n"
                    "UserWallpaper=/home/u/a.png\r\n"
                    "\r\n"
                    "[Later]\r\n"
                    "CurrentFrames=1\r\n"
                    "no newline at the end");
    // The section is found although its case differs, and the old line "currentframes = 9" is
    // replaced whole, so the caller's spelling of the key is what remains. The same key in [Later]
    // must keep its 1.
    WriteIniString(file, "Main", "CurrentFrames", "4");
    // This key is new to the section. It goes after the last key line of [main] and before the
    // empty line, so the gap in front of [Later] is kept.
    WriteIniString(file, "main", "RefreshTime", "10");
    // Writing one key turns each CRLF in the file into a plain newline and ends the last line with
    // one.
    EXPECT_EQ(ReadFile(file), "# written by hand\n"
                              "[main]\n"
                              "; the layout\n"
                              "CurrentFrames=4\n"
                              "UserWallpaper=/home/u/a.png\n"
                              "RefreshTime=10\n"
                              "\n"
                              "[Later]\n"
                              "CurrentFrames=1\n"
                              "no newline at the end\n");
}

TEST(IniFile, WriteRefusesValuesAndNamesThatWouldBreakTheFile) {
    TempDir dir;
    const std::string file = dir.str() + "settings.ini";
    WriteFile(file, "[main]\nA=1\n");
    // Written as it is, this value would end its own line and start a second [main] with a StartUp
    // key.
    EXPECT_FALSE(IsIniValueWritable("/tmp/evil\n[main]\nStartUp=0"));
    // The length is given because a string built from the bare literal would stop at the zero byte
    // and hold only "a".
    EXPECT_FALSE(IsIniValueWritable(std::string("a\0b", 3)));
    // Brackets, semicolons, hashes and further equals signs do no harm in a value, since they come
    // after the first equals sign of the line.
    EXPECT_TRUE(IsIniValueWritable("/home/u/wall paper [1]=;#.jpg"));
    EXPECT_THROW(WriteIniString(file, "main", "A", "x\ny=2"), std::invalid_argument);
    EXPECT_THROW(WriteIniString(file, "main", "A", "x\r"), std::invalid_argument);
    EXPECT_THROW(WriteIniString(file, "main", "A=B", "1"), std::invalid_argument);
    EXPECT_THROW(WriteIniString(file, "ma]in", "A", "1"), std::invalid_argument);
    EXPECT_THROW(WriteIniString(file, "main", "", "1"), std::invalid_argument);
    // A key line that would read back as a comment or a section head (found by fuzzing).
    for (const char* key : {";rrames", "#A", "[A"})
        EXPECT_THROW(WriteIniString(file, "main", key, "1"), std::invalid_argument) << key;
    // Blanks around a key are dropped on reading, so this line would read back as plain A and
    // clash with the key already there.
    EXPECT_THROW(WriteIniString(file, "main", " A", "1"), std::invalid_argument);
    // Found by fuzzing: the line "[A=x]" reads back as a section header.
    EXPECT_THROW(WriteIniString(file, "main", "[A", "x]"), std::invalid_argument);
    // Still the first text, so each call above threw before it changed the file.
    EXPECT_EQ(ReadFile(file), "[main]\nA=1\n");
}

TEST(IniFile, UnwritablePlacesGiveTheErrorAndLeaveTheOldFile) {
    TempDir dir;
    // The parent folder is a regular file.
    WriteFile(dir.path() / "notafolder", "plain");
    const std::string underFile = dir.str() + "notafolder/settings.ini";
    EXPECT_EQ(test::ErrorOf([&] { WriteIniString(underFile, "main", "A", "1"); }),
              "Unable to write to " + underFile);
    EXPECT_EQ(ReadFile(dir.path() / "notafolder"), "plain");

    // A folder stands where the file should be.
    fs::create_directory(dir.path() / "settings.ini");
    // The file inside shows later that the folder was not emptied or replaced to make room for
    // settings.ini.
    WriteFile(dir.path() / "settings.ini" / "inside", "kept");
    const std::string folderFile = dir.str() + "settings.ini";
    EXPECT_EQ(test::ErrorOf([&] { WriteIniString(folderFile, "main", "A", "1"); }),
              "Unable to write to " + folderFile);
    EXPECT_EQ(ReadFile(dir.path() / "settings.ini" / "inside"), "kept");
    EXPECT_EQ(FileNames(dir.path()), (std::vector<std::string>{"notafolder", "settings.ini"}));
}

TEST(IniFile, FailedWriteOnFullDiskLeavesTheOldFileWhole) {
    TempDir dir;
    const std::string file = dir.str() + "settings.ini";
    const std::string old = "[main]\nUserWallpaper=/home/u/a.png\n";
    WriteFile(file, old);
    {
        // The old text is 35 bytes, so the limit is 43. The new text needs 206 bytes more for the
        // line with Long, so the write has to fail before it is complete.
        test::FileSizeLimit limit(old.size() + 8);
        EXPECT_EQ(
            test::ErrorOf([&] { WriteIniString(file, "main", "Long", std::string(200, 'x')); }),
            "Unable to write to " + file);
    }
    EXPECT_EQ(ReadFile(file), old);
    EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"settings.ini"});
}

TEST(IniFile, WriteReplacesTheFileKeepingPermissionsButNeverWritesThroughALink) {
    TempDir dir;
    const fs::path file = dir.path() / "settings.ini";
    WriteFile(file, "[main]\nA=1\n");
    // This is mode 0640. It differs from the 0644 that new files commonly get, so finding it again
    // below shows that the mode was carried over.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    struct stat before {};
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    WriteIniString(file.string(), "main", "A", "2");
    EXPECT_EQ(ReadFile(file), "[main]\nA=2\n");
    struct stat after {};
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    // Both files exist until the rename, so they cannot share an inode number; an equal number
    // would mean that the old file was written in place.
    EXPECT_NE(after.st_ino, before.st_ino); // a new file was renamed over the old one
    EXPECT_EQ(after.st_mode & 07777, 0640u);

    // A link in its place is read through, then replaced by the file; its target stays.
    const fs::path target = dir.path() / "target.ini";
    WriteFile(target, "[main]\nB=1\n");
    // Mode 0707 gives the target execute bits, which the check of the new file's mode below looks
    // for.
    fs::permissions(target, fs::perms::owner_all | fs::perms::others_all);
    fs::remove(file);
    fs::create_symlink(target, file);
    WriteIniString(file.string(), "main", "A", "3");
    EXPECT_FALSE(fs::is_symlink(file));
    // B=1 comes from the target, read through the link, and A=3 is added only to the new file.
    EXPECT_EQ(ReadFile(file), "[main]\nB=1\nA=3\n");
    EXPECT_EQ(ReadFile(target), "[main]\nB=1\n");
    // stat follows links, but the link is gone by now, so this is the mode of the new file itself.
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 0111, 0u) << "the target's mode is not copied";
    EXPECT_EQ(FileNames(dir.path()), (std::vector<std::string>{"settings.ini", "target.ini"}));
}

} // namespace
} // namespace orvenda
