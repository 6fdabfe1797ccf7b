/*
 * Checks the two halves of the runtime folder's rule on real folders: IsPrivateFolder judges a
 * path by its type, owner and mode, and MakePrivateFolder creates or tightens a folder until that
 * judgement holds, or throws. Cases that need a folder owned by someone else run as root only.
 */
#include "fakes/test_support.h"
#include "platform/runtime_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace orvenda {
namespace {

namespace fs = std::filesystem;

TEST(RuntimeFolder, OnlyAFolderOfThisUserClosedToOthersIsPrivate) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
        bool isPrivate;
        bool needsRoot;
    } cases[] = {
        {"mode 0700", [](const fs::path& f) { fs::create_directory(f), ::chmod(f.c_str(), 0700); },
         true, false},
        {"mode 0710", [](const fs::path& f) { fs::create_directory(f), ::chmod(f.c_str(), 0710); },
         false, false},
        {"mode 1777", [](const fs::path& f) { fs::create_directory(f), ::chmod(f.c_str(), 01777); },
         false, false},
        {"missing", [](const fs::path&) {}, false, false},
        {"a file", [](const fs::path& f) { test::WriteFile(f, ""); }, false, false},
        {"a link to a private folder",
         [](const fs::path& f) {
             fs::create_directory(f.string() + "-real");
             ::chmod((f.string() + "-real").c_str(), 0700);
             // The target would pass by itself, being 0700 and this user's, so the expected false
             // must come from the link.
             fs::create_directory_symlink(f.string() + "-real", f);
         },
         false, false},
        {"another user's, mode 0700",
         [](const fs::path& f) {
             fs::create_directory(f), ::chmod(f.c_str(), 0700);
             // This case runs as root only, so 65534 is certain to be an owner other than the
             // caller.
             ASSERT_EQ(::chown(f.c_str(), 65534, 65534), 0);
         },
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::getuid() != 0)
            continue; // only root can hand a folder to someone else
        // A new parent for each case: nothing named "runtime" exists until make creates it, which
        // the "missing" case depends on.
        test::TempDir dir;
        const fs::path folder = dir.path() / "runtime";
        c.make(folder);
        EXPECT_EQ(IsPrivateFolder(folder.string()), c.isPrivate);
        // On Linux a trailing slash makes path lookup follow a symbolic link even for lstat, so
        // the link case has to be refused in this spelling as well.
        EXPECT_EQ(IsPrivateFolder(folder.string() + "/"), c.isPrivate) << "with a slash";
    }
    EXPECT_FALSE(IsPrivateFolder(""));
    EXPECT_FALSE(IsPrivateFolder("relative"));
}

TEST(RuntimeFolder, AnotherUsersFolderIsRefused) {
    if (::getuid() != 0)
        GTEST_SKIP() << "only root can hand a folder to someone else";
    test::TempDir dir;
    const fs::path folder = dir.path() / "run";
    fs::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    // Root may change the mode of a folder it does not own, so the refusal cannot be left to a
    // failing chmod.
    EXPECT_THROW(MakePrivateFolder(folder.string()), std::runtime_error);
    EXPECT_FALSE(IsPrivateFolder(folder.string()));
}

TEST(RuntimeFolder, MadeWithItsParentsAndClosedToOthers) {
    test::TempDir dir;
    const fs::path folder = dir.path() / "a" / "b" / "run";
    MakePrivateFolder(folder.string());
    EXPECT_TRUE(IsPrivateFolder(folder.string()));
    ::chmod(folder.c_str(), 0777);
    // The folder exists now and is open to everyone: a repeated call must succeed and close it
    // again.
    MakePrivateFolder(folder.string());
    EXPECT_TRUE(IsPrivateFolder(folder.string()));
    test::WriteFile(dir.path() / "file", "");
    EXPECT_THROW(MakePrivateFolder((dir.path() / "file").string()), std::runtime_error);
}

} // namespace
} // namespace orvenda
