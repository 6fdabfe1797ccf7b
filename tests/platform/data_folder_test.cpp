/*
 * Checks how the data folder's path is worked out and how that folder is then made on disk. The
 * path tests hand in the environment and the home lookup as values, so the account running them
 * has no say in the result. The folder tests each work in a temporary folder and call
 * PrepareDataFolder with the sub-folder numbers 1, 4 and 9, looking afterwards at what stands on
 * disk.
 */
#include "fakes/test_support.h"
#include "platform/data_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace orvenda {
namespace {

namespace fs = std::filesystem;

TEST(UserDataFolder, FollowsTheXdgRules) {
    const auto noPasswdHome = [] { return std::string(); };
    const auto passwdHome = [] { return std::string("/home/from-passwd"); };
    // The rows pin down an order: an absolute XDG_DATA_HOME wins, then HOME with .local/share/
    // added, then the passwd lookup. A HOME that is set but blank is an error even where the
    // lookup would give a folder, so the lookup serves for an absent HOME, not an unusable one.
    // Results end in one slash whether or not the input did: /data/x and /data/x/ both give
    // /data/x/.
    const struct {
        Environment env;
        HomeLookup home;
        std::string expected; // or the error message
        bool error;
    } cases[] = {
        {{{"XDG_DATA_HOME", "/data/x"}, {"HOME", "/home/u"}}, noPasswdHome, "/data/x/", false},
        {{{"XDG_DATA_HOME", "/data/x/"}}, noPasswdHome, "/data/x/", false},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}},
         noPasswdHome,
         "/home/u/.local/share/",
         false},
        // A relative XDG_DATA_HOME is invalid and ignored.
        {{{"XDG_DATA_HOME", "rel/dir"}, {"HOME", "/home/u"}},
         noPasswdHome,
         "/home/u/.local/share/",
         false},
        {{{"HOME", "/home/u/"}}, noPasswdHome, "/home/u/.local/share/", false},
        {{}, passwdHome, "/home/from-passwd/.local/share/", false},
        {{}, noPasswdHome, kDataFolderNotFound, true},
        {{{"HOME", "  \t"}}, passwdHome, kDataFolderEmpty, true},
        {{{"HOME", ""}}, passwdHome, kDataFolderEmpty, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        if (c.error) {
            try {
                UserDataFolder(c.env, c.home);
                ADD_FAILURE() << "no error";
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), c.expected.c_str());
            }
        } else {
            EXPECT_EQ(UserDataFolder(c.env, c.home), c.expected);
        }
    }
}

TEST(PrepareDataFolder, MakesTheFolderAndItsThreeSubFoldersAndKeepsExistingOnes) {
    test::TempDir dir;
    const std::string data = dir.str() + "Orvenda/";
    PrepareDataFolder(data, {1, 4, 9});
    for (const char* sub : {"1", "4", "9"})
        EXPECT_TRUE(fs::is_directory(data + sub)) << sub;

    // A second run meets folders that exist: it must neither fail nor empty them.
    test::WriteFile(data + "4/2.jpg", "kept");
    PrepareDataFolder(data, {1, 4, 9});
    EXPECT_EQ(test::ReadFile(data + "4/2.jpg"), "kept");
}

// A cache folder that is a link would have every round write into what it points to (a "1.jpg"
// of the user's overwritten); the link is replaced by a folder, and what it pointed to is left
// as it was. The data folder itself may be a link of the user's.
TEST(PrepareDataFolder, ReplacesACacheFolderThatIsALinkAndKeepsALinkedDataFolder) {
    test::TempDir dir;
    const std::filesystem::path pictures = dir.path() / "Pictures";
    const std::filesystem::path elsewhere = dir.path() / "other disk";
    std::filesystem::create_directories(pictures);
    // One call meets three states: 1 is a link, 4 is already a folder and 9 is missing.
    std::filesystem::create_directories(elsewhere / "4");
    test::WriteFile(pictures / "1.jpg", "the user's own");
    std::filesystem::create_directory_symlink(elsewhere, dir.path() / "Orvenda");
    std::filesystem::create_directory_symlink(pictures, elsewhere / "1");

    PrepareDataFolder(dir.str() + "Orvenda/", {1, 4, 9});
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "Orvenda"));
    // is_directory follows links, so a link left in place would pass it; the is_symlink check is
    // what tells the two apart.
    for (const char* layout : {"1", "4", "9"}) {
        EXPECT_FALSE(std::filesystem::is_symlink(elsewhere / layout)) << layout;
        EXPECT_TRUE(std::filesystem::is_directory(elsewhere / layout)) << layout;
    }
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere / "1"));
    EXPECT_EQ(test::ReadFile(pictures / "1.jpg"), "the user's own");
}

TEST(PrepareDataFolder, CreatesAMissingXdgDataFolderFirst) {
    test::TempDir dir;
    const std::string data = dir.str() + "new-account/.local/share/Orvenda/";
    PrepareDataFolder(data, {1, 4, 9});
    EXPECT_TRUE(fs::is_directory(data + "9"));
}

TEST(PrepareDataFolder, ReportsAFolderThatCannotBeMade) {
    test::TempDir dir;
    test::WriteFile(dir.path() / "Orvenda", "a file where the folder should be");
    EXPECT_THROW(PrepareDataFolder(dir.str() + "Orvenda/", {1, 4, 9}), fs::filesystem_error);

    fs::create_directory(dir.path() / "Other");
    test::WriteFile(dir.path() / "Other" / "4", "a file where a sub-folder should be");
    EXPECT_THROW(PrepareDataFolder(dir.str() + "Other/", {1, 4, 9}), fs::filesystem_error);
    // A failure at 4 does not undo the 1 made before it.
    EXPECT_TRUE(fs::is_directory(dir.path() / "Other" / "1")) << "made in order, one by one";
}

} // namespace
} // namespace orvenda
