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

// A worker starting for a slot while the completion moves that slot's finished download: the
// cached picture must end up holding the download, and whatever file the worker gets, its
// writes must never land in the cached picture.
class MoveIntoCacheTest : public ::testing::Test {
protected:
    MoveIntoCacheTest() {
        test::WriteFile(picture, "old picture");
        test::WriteFile(temp, "new picture");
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
};

TEST_F(MoveIntoCacheTest, AWorkerStartingBetweenCheckAndRenameGetsNoFile) {
    std::unique_ptr<ExclusiveFile> worker;
    const CacheMove move =
        MoveIntoCache(temp, picture, [&] { worker = ExclusiveFile::CreateForWriting(temp); });
    WorkerWrites(worker.get());

    EXPECT_EQ(move, CacheMove::Moved);
    EXPECT_FALSE(worker) << "the completion holds the file from its check through the rename";
    EXPECT_EQ(test::ReadFile(picture), "new picture");
}

TEST_F(MoveIntoCacheTest, AWorkerThatOpenedBeforeTheRenameWritesANewTempFile) {
    CacheMove move = CacheMove::NotReady;
    // The worker has opened the temporary file but not yet locked it when the move runs.
    auto worker =
        ExclusiveFile::CreateForWriting(temp, [&] { move = MoveIntoCache(temp, picture); });
    WorkerWrites(worker.get());

    EXPECT_EQ(move, CacheMove::Moved);
    EXPECT_EQ(test::ReadFile(picture), "new picture");
    ASSERT_TRUE(worker) << "the worker starts over on the new temporary file";
    EXPECT_EQ(test::ReadFile(temp), "worker bytes");
}

TEST_F(MoveIntoCacheTest, TheCheckRefusesMissingEmptyAndHeldFiles) {
    const struct {
        const char* name;
        bool exists;
        std::string content;
        bool held;
    } cases[] = {
        {"missing", false, "", false},
        {"empty", true, "", false},
        {"held by a worker", true, "partial", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(temp);
        if (c.exists)
            test::WriteFile(temp, c.content);
        std::unique_ptr<ExclusiveFile> holder;
        if (c.held) {
            holder = ExclusiveFile::CreateForWriting(temp);
            ASSERT_TRUE(holder);
            ASSERT_TRUE(holder->Write(c.content.data(), c.content.size()));
        }
        EXPECT_EQ(MoveIntoCache(temp, picture), CacheMove::NotReady);
        EXPECT_EQ(test::ReadFile(picture), "old picture");
    }
}

TEST_F(MoveIntoCacheTest, AFailedRenameLeavesBothFiles) {
    std::filesystem::remove(picture);
    std::filesystem::create_directory(picture); // a folder cannot be replaced by a file
    EXPECT_EQ(MoveIntoCache(temp, picture), CacheMove::RenameFailed);
    EXPECT_EQ(test::ReadFile(temp), "new picture");
}

TEST_F(MoveIntoCacheTest, AFailedDownloadIsDiscardedUnlessAWorkerHoldsIt) {
    {
        const auto worker = ExclusiveFile::CreateForWriting(temp);
        ASSERT_TRUE(worker);
        DiscardDownload(temp);
        EXPECT_TRUE(std::filesystem::exists(temp)) << "a newer download is writing it";
    }
    DiscardDownload(temp);
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_EQ(test::ReadFile(picture), "old picture");
    DiscardDownload(temp); // nothing there: nothing happens
}

} // namespace
} // namespace orvenda
