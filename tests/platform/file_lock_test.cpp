#include "fakes/test_support.h"
#include "platform/data_folder.h"
#include "platform/file_lock.h"
#include "platform/picture_cache.h"

#include <gtest/gtest.h>

namespace orvenda {
namespace {

TEST(PictureChecks, SizesAndPresenceFollowTheCacheRules) {
    test::TempDir dir;
    const std::string data = dir.str();
    PrepareDataFolder(data);
    for (int slot = 1; slot <= 4; ++slot)
        test::WriteFile(SlotPictureFile(data, 4, slot), "jpeg");
    EXPECT_TRUE(AllPicturesPresent(data, 4));
    EXPECT_FALSE(AllPicturesPresent(data, 1)) << "missing";
    EXPECT_FALSE(AllPicturesPresent(data, 9));
    EXPECT_TRUE(AllPicturesPresent(data, 2)) << "no such layout";

    test::WriteFile(SlotPictureFile(data, 4, 2), "");
    EXPECT_EQ(PictureFileSize(SlotPictureFile(data, 4, 2)), 0);
    EXPECT_FALSE(AllPicturesPresent(data, 4)) << "an empty picture";

    test::WriteFile(SlotPictureFile(data, 4, 2), "jpeg");
    auto held = ExclusiveFile::CreateForWriting(SlotPictureFile(data, 4, 3));
    ASSERT_TRUE(held);
    EXPECT_EQ(PictureFileSize(SlotPictureFile(data, 4, 3)), -1);
    EXPECT_TRUE(AllPicturesPresent(data, 4)) << "a picture that cannot be opened counts as present";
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

} // namespace
} // namespace orvenda
