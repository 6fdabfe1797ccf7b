#include "fakes/test_support.h"
#include "platform/data_folder.h"
#include "platform/file_lock.h"
#include "platform/picture_cache.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace orvenda {
namespace {

TEST(PictureChecks, SizesAndPresenceFollowTheCacheRules) {
    test::TempDir dir;
    const std::string data = dir.str();
    PrepareDataFolder(data, {1, 4, 9});
    for (int slot = 1; slot <= 4; ++slot)
        test::WriteFile(SlotPictureFile(data, 4, slot), "jpeg");
    EXPECT_TRUE(AllPicturesPresent(data, 4, 4));
    EXPECT_FALSE(AllPicturesPresent(data, 1, 1)) << "missing";
    EXPECT_FALSE(AllPicturesPresent(data, 9, 9));
    EXPECT_TRUE(AllPicturesPresent(data, 2, 0)) << "no slots";

    test::WriteFile(SlotPictureFile(data, 4, 2), "");
    EXPECT_EQ(PictureFileSize(SlotPictureFile(data, 4, 2)), 0);
    EXPECT_FALSE(AllPicturesPresent(data, 4, 4)) << "an empty picture";

    test::WriteFile(SlotPictureFile(data, 4, 2), "jpeg");
    auto held = ExclusiveFile::CreateForWriting(SlotPictureFile(data, 4, 3));
    ASSERT_TRUE(held);
    EXPECT_EQ(PictureFileSize(SlotPictureFile(data, 4, 3)), -1);
    EXPECT_TRUE(AllPicturesPresent(data, 4, 4))
        << "a picture that cannot be opened counts as present";
    EXPECT_EQ(PictureFileSize(data + "nothing.jpg"), -1);
}

TEST(ExclusiveFile, OnlyOneWriterAtATime) {
    test::TempDir dir;
    const std::string file = dir.str() + "1.tmp";
    auto first = ExclusiveFile::CreateForWriting(file);
    ASSERT_TRUE(first);
    EXPECT_FALSE(ExclusiveFile::CreateForWriting(file));
    first.reset();
    EXPECT_TRUE(ExclusiveFile::CreateForWriting(file));
}

// A download's completion moves or removes the file that download made and still holds; a
// worker starting for the slot meanwhile, or a file someone else put at that name, must never
// get the download's bytes nor lose its own.
class MoveIntoCacheTest : public ::testing::Test {
protected:
    MoveIntoCacheTest() {
        test::WriteFile(picture, "old picture");
        download = ExclusiveFile::CreateForWriting(temp);
        EXPECT_TRUE(download && download->Write("new picture", 11));
    }
    // The worker writes into what it got, if anything.
    void WorkerWrites(ExclusiveFile* worker) {
        if (worker) {
            ASSERT_TRUE(worker->Write("worker bytes", 12));
        }
    }

    test::TempDir dir;
    std::string temp = dir.str() + "2.tmp";
    std::string picture = dir.str() + "2.jpg";
    std::unique_ptr<ExclusiveFile> download; // made and still held by the finished download
};

TEST_F(MoveIntoCacheTest, AWorkerStartingBeforeTheRenameGetsNoFile) {
    EXPECT_FALSE(ExclusiveFile::CreateForWriting(temp)) << "the finished download still holds it";
    std::unique_ptr<ExclusiveFile> worker;
    const CacheMove move = MoveIntoCache(*download, temp, picture,
                                         [&] { worker = ExclusiveFile::CreateForWriting(temp); });
    WorkerWrites(worker.get());

    EXPECT_EQ(move, CacheMove::Moved);
    EXPECT_FALSE(worker) << "the file is held from the download through the rename";
    EXPECT_EQ(test::ReadFile(picture), "new picture");
    EXPECT_EQ(PictureFileSize(picture), 11) << "let go once moved";
}

TEST_F(MoveIntoCacheTest, AWorkerThatOpenedBeforeTheRenameWritesANewTempFile) {
    CacheMove move = CacheMove::NotReady;
    // The worker has opened the temporary file but not yet locked it when the move runs.
    auto worker = ExclusiveFile::CreateForWriting(
        temp, [&] { move = MoveIntoCache(*download, temp, picture); });
    WorkerWrites(worker.get());

    EXPECT_EQ(move, CacheMove::Moved);
    EXPECT_EQ(test::ReadFile(picture), "new picture");
    ASSERT_TRUE(worker) << "the worker starts over on the new temporary file";
    EXPECT_EQ(test::ReadFile(temp), "worker bytes");
}

TEST_F(MoveIntoCacheTest, TheCheckRefusesAnEmptyDownloadAndANameThatIsNoLongerItsFile) {
    const struct {
        const char* name;
        bool empty;        // the download wrote nothing
        bool removed;      // its file was removed from under it
        const char* other; // then another file was put at its name
    } cases[] = {
        {"empty", true, false, nullptr},
        {"removed", false, true, nullptr},
        {"another file at its name", false, true, "another download"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(temp);
        download = ExclusiveFile::CreateForWriting(temp);
        ASSERT_TRUE(download);
        if (!c.empty) {
            ASSERT_TRUE(download->Write("new picture", 11));
        }
        if (c.removed)
            std::filesystem::remove(temp);
        if (c.other)
            test::WriteFile(temp, c.other);
        EXPECT_EQ(MoveIntoCache(*download, temp, picture), CacheMove::NotReady);
        EXPECT_EQ(test::ReadFile(picture), "old picture");
        // The completion then removes what it made, and only that.
        DiscardDownload(*download, temp);
        EXPECT_EQ(std::filesystem::exists(temp), c.other != nullptr);
        if (c.other) {
            EXPECT_EQ(test::ReadFile(temp), c.other);
        }
    }
}

TEST_F(MoveIntoCacheTest, AFailedRenameLeavesBothFiles) {
    std::filesystem::remove(picture);
    std::filesystem::create_directory(picture); // a folder cannot be replaced by a file
    EXPECT_EQ(MoveIntoCache(*download, temp, picture), CacheMove::RenameFailed);
    EXPECT_EQ(test::ReadFile(temp), "new picture");
}

TEST_F(MoveIntoCacheTest, ADownloadRemovesOnlyTheFileItMade) {
    auto second = ExclusiveFile::CreateForWriting(temp + ".second");
    ASSERT_TRUE(second);
    // Another file at its name (the slot's next download, once this one's was moved away).
    std::filesystem::rename(temp, temp + ".moved");
    test::WriteFile(temp, "another download");
    DiscardDownload(*download, temp);
    EXPECT_EQ(test::ReadFile(temp), "another download");

    DiscardDownload(*second, temp + ".second");
    EXPECT_FALSE(std::filesystem::exists(temp + ".second"));
    EXPECT_EQ(test::ReadFile(picture), "old picture");
}

} // namespace
} // namespace orvenda
