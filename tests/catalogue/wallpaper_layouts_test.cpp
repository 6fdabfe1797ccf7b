/*
 * Checks the table of wallpaper layouts against the functions that look things up in it. One test
 * walks the table in order and compares the fields of each layout with what the lookups return for
 * its id, carrying a running count of stored slots from layout to layout. The other pins literal
 * numbers and key suffixes, so a change that keeps the table consistent with itself but renames a
 * stored key still fails.
 */
#include "catalogue/wallpaper_layouts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace orvenda {
namespace {

// Each layout's slots, keys and cells agree with each other and with the layouts before it.
TEST(WallpaperLayouts, EveryRowsSlotsKeysAndCellsAgree) {
    std::set<int> ids;
    std::set<std::string> suffixes;
    // Counts on across the layouts and is never reset: with ids 1, 4 and 9 they start at 0, 1 and
    // 5, and the count ends at 14.
    int nextStoredSlot = 0;
    for (const WallpaperLayout& layout : kWallpaperLayouts) {
        SCOPED_TRACE("layout " + std::to_string(layout.id));
        EXPECT_TRUE(ids.insert(layout.id).second) << "ids are unique";
        EXPECT_EQ(layout.SlotCount(), layout.id) << "the id is the number of pictures";
        EXPECT_GE(layout.cellsPerSide, 1);
        EXPECT_EQ(SlotCountOf(layout.id), layout.SlotCount());
        EXPECT_EQ(FindLayout(layout.id), &layout);
        EXPECT_EQ(layout.firstStoredSlot, nextStoredSlot)
            << "storedSlots follow each other in table order";
        EXPECT_NE(layout.framePicture, nullptr);
        for (int slot = 1; slot <= layout.SlotCount(); ++slot) {
            const int storedSlot = StoredSlot(layout.id, slot);
            // The increment sits inside the macro, which evaluates each argument once, so the
            // count moves on by one per slot even when the check fails.
            EXPECT_EQ(storedSlot, nextStoredSlot++) << "slot " << slot;
            const std::string suffix = SlotKeySuffix(storedSlot);
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_TRUE(suffix.rfind(std::to_string(layout.id), 0) == 0) << suffix;
            EXPECT_TRUE(suffixes.insert(suffix).second) << "key suffix " << suffix << " is unique";
        }
        // Slots are numbered from 1, so 0 and one past the last are the nearest wrong values on
        // either side.
        EXPECT_EQ(StoredSlot(layout.id, 0), -1);
        EXPECT_EQ(StoredSlot(layout.id, layout.SlotCount() + 1), -1);
        EXPECT_LE(layout.SlotCount(), kMaxSlotCount);
    }
    EXPECT_EQ(nextStoredSlot, StoredSlotCount);
    EXPECT_EQ(SlotKeySuffix(-1), "");
    EXPECT_EQ(SlotKeySuffix(StoredSlotCount), "");
    EXPECT_EQ(LayoutIds().size(), kWallpaperLayouts.size());
}

// The settings file's keys of the three layouts, which files written before depend on.
TEST(WallpaperLayouts, KeySuffixesAndStoredSlotsOfTheSettingsFile) {
    const struct {
        int layout, slot, storedSlot;
        const char* suffix;
    } cases[] = {
        {1, 1, 0, "1"}, {4, 1, 1, "4_1"}, {4, 4, 4, "4_4"}, {9, 1, 5, "9_1"}, {9, 9, 13, "9_9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suffix);
        EXPECT_EQ(StoredSlot(c.layout, c.slot), c.storedSlot);
        EXPECT_EQ(SlotKeySuffix(c.storedSlot), c.suffix);
    }
    EXPECT_EQ(StoredSlotCount, 14);
    EXPECT_EQ(SlotCountOf(2), 0);
    EXPECT_EQ(StoredSlot(2, 1), -1);
    EXPECT_EQ(FindLayout(0), nullptr);
}

} // namespace
} // namespace orvenda
