// What the program finds in its data folder in place of its own files: a symbolic link to a
// file of the user's (a sentinel that must stay as it is), a hard link to it, a FIFO that would
// wait for a writer for ever, a link to a device. Nothing is written through any of them and
// nothing waits on them.
#include "fakes/test_support.h"
#include "platform/file_io.h"
#include "platform/file_lock.h"
#include "platform/picture_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace orvenda {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSentinelText = "export PATH=$HOME/bin:$PATH\n";

struct Hostile {
    const char* what;
    std::function<void(const fs::path& at, const fs::path& sentinel)> make;
};

const Hostile kHostileEntries[] = {
    {"a symbolic link to a file of the user's",
     [](const fs::path& at, const fs::path& sentinel) { fs::create_symlink(sentinel, at); }},
    {"a dangling symbolic link",
     [](const fs::path& at, const fs::path& sentinel) {
         fs::create_symlink(sentinel.string() + ".new", at);
     }},
    {"a hard link to a file of the user's",
     [](const fs::path& at, const fs::path& sentinel) { fs::create_hard_link(sentinel, at); }},
    {"a FIFO", [](const fs::path& at, const fs::path&) { test::MakeFifo(at); }},
    {"a symbolic link to a device",
     [](const fs::path& at, const fs::path&) { fs::create_symlink("/dev/null", at); }},
};

class HostileEntry : public ::testing::TestWithParam<Hostile> {
protected:
    void SetUp() override {
        fs::create_directory(dir.path() / "data");
        test::WriteFile(sentinel, kSentinelText);
        GetParam().make(at, sentinel);
    }
    void TearDown() override {
        EXPECT_EQ(test::ReadFile(sentinel), kSentinelText) << "the user's file is untouched";
        EXPECT_FALSE(fs::exists(sentinel.string() + ".new")) << "nothing made through a link";
    }
    // Whatever stands at at now is a file of its own.
    void ExpectOwnFile() {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(at)));
        EXPECT_EQ(fs::hard_link_count(at), 1u);
    }

    test::TempDir dir;
    fs::path sentinel = dir.path() / "bashrc";
    fs::path at = dir.path() / "data" / "1.tmp";
};

// The download's temporary file: the entry goes, a new file of its own is written.
TEST_P(HostileEntry, ADownloadWritesAFileOfItsOwn) {
    std::unique_ptr<ExclusiveFile> out;
    ASSERT_TRUE(
        test::EndsWithin(1000, [&] { out = ExclusiveFile::CreateForWriting(at.string()); }, {at}));
    ASSERT_TRUE(out);
    ASSERT_TRUE(out->Write("picture", 7));
    out.reset();
    ExpectOwnFile();
    EXPECT_EQ(test::ReadFile(at), "picture");
}

// ready.bmp, settings.ini and the others: replaced in one step by a file, never through.
TEST_P(HostileEntry, AReplacementReplacesTheEntryItself) {
    ASSERT_TRUE(test::EndsWithin(1000, [&] { ReplaceFile(at.string(), "bitmap"); }, {at}));
    ExpectOwnFile();
    EXPECT_EQ(test::ReadFile(at), "bitmap");
}

// A finished download is only moved into the cache while its name still names the file it
// made: an entry put in its place (a link, a FIFO, a second name of a file elsewhere) is never
// moved. Asking a picture's size never waits.
TEST_P(HostileEntry, NothingButTheDownloadsOwnFileGoesIntoTheCache) {
    const fs::path picture = dir.path() / "data" / "1.jpg";
    test::WriteFile(picture, "old picture");
    const fs::path made = dir.path() / "data" / "made.tmp";
    const auto held = ExclusiveFile::CreateForWriting(made.string());
    ASSERT_TRUE(held && held->Write("new picture", 11));
    CacheMove moved = CacheMove::Moved;
    ASSERT_TRUE(test::EndsWithin(
        1000, [&] { moved = MoveIntoCache(*held, at.string(), picture.string()); }, {at}));
    EXPECT_EQ(moved, CacheMove::NotReady);
    EXPECT_EQ(test::ReadFile(picture), "old picture");

    std::int32_t size = 0;
    ASSERT_TRUE(test::EndsWithin(1000, [&] { size = PictureFileSize(at.string()); }, {at}));
    std::error_code ec;
    if (!fs::is_regular_file(at, ec)) { // a link to a file is read through, as by any reader
        EXPECT_EQ(size, -1);
    }
}

void PrintTo(const Hostile& entry, std::ostream* out) {
    *out << entry.what;
}

INSTANTIATE_TEST_SUITE_P(InTheDataFolder, HostileEntry, ::testing::ValuesIn(kHostileEntries),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(RegularFile, OnlyARegularFileWithinItsSizeIsOpened) {
    test::TempDir dir;
    test::WriteFile(dir.path() / "file", "12345");
    test::MakeFifo(dir.path() / "fifo");
    fs::create_symlink("/dev/zero", dir.path() / "device");
    fs::create_symlink(dir.path() / "file", dir.path() / "link");
    const struct {
        const char* name;
        std::int64_t maxSize;
        FileRefusal refusal;
        const char* problem;
    } cases[] = {
        {"file", -1, FileRefusal::None, ""},
        {"file", 5, FileRefusal::None, ""},
        {"link", 5, FileRefusal::None, ""}, // read through: reading a link harms nothing
        {"file", 4, FileRefusal::TooLarge, "is larger than 4 bytes"},
        {"fifo", -1, FileRefusal::NotAFile, "is a FIFO, not a file"},
        {"device", -1, FileRefusal::NotAFile, "is a device, not a file"},
        {"", -1, FileRefusal::NotAFile, "is a folder, not a file"},
        {"missing", -1, FileRefusal::Missing, "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.maxSize));
        const fs::path path = dir.path() / c.name;
        FileText read;
        ASSERT_TRUE(test::EndsWithin(
            1000, [&] { read = ReadRegularFile(path.string(), c.maxSize); }, {path}));
        EXPECT_EQ(read.refusal, c.refusal);
        EXPECT_EQ(read.problem, c.problem);
        EXPECT_EQ(read.text.has_value(), c.refusal == FileRefusal::None);
        if (read.text) {
            EXPECT_EQ(*read.text, "12345");
        }
    }
}

} // namespace
} // namespace orvenda
