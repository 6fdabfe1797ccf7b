// Every row of the layout table, whatever its id: its round of slots, its cells on the
// wallpaper and its preview grid on the window's panel.
#include "catalogue/wallpaper_layouts.h"
#include "composer/wallpaper_composer.h"
#include "fakes/widget_test_app.h"
#include "ui/preview_layout.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvenda {
namespace {

// Names the layout by its id for SCOPED_TRACE, so a failure inside the loops says which row of the
// table it belongs to.
std::string Named(const WallpaperLayout& layout) {
    return "layout " + std::to_string(layout.id);
}

// Walks the table once and carries a running count across the layouts, because they share one
// range of stored slots. If the rows come in the order 1, 4, 9, their first stored slots must be
// 0, 1 and 5 and the total 14.
TEST(LayoutTable, EachRoundHasOneSlotPerCellAndOneFirstRunCameraPerSlot) {
    int storedSlots = 0;
    for (const WallpaperLayout& layout : kWallpaperLayouts) {
        SCOPED_TRACE(Named(layout));
        EXPECT_EQ(layout.SlotCount(), layout.cellsPerSide * layout.cellsPerSide);
        EXPECT_EQ(layout.SlotCount(), layout.id) << "the id is the number of pictures";
        EXPECT_EQ(std::ssize(layout.firstRunWebcams), layout.SlotCount());
        EXPECT_EQ(layout.firstStoredSlot, storedSlots);
        // Slots count from 1, so 0 and SlotCount() + 1 are the nearest numbers outside. Both must
        // give -1 and not an index that belongs to a neighbouring layout.
        EXPECT_EQ(layout.StoredSlot(0), -1);
        EXPECT_EQ(layout.StoredSlot(layout.SlotCount() + 1), -1);
        for (int slot = 1; slot <= layout.SlotCount(); ++slot)
            EXPECT_EQ(layout.StoredSlot(slot), storedSlots++) << "slot " << slot;
    }
    EXPECT_EQ(storedSlots, StoredSlotCount);
}

// The cells tile the screen row by row without a gap or an overlap; only the last
// width mod n columns and height mod n rows are left over.
TEST(LayoutTable, EachCompositionCutsTheScreenIntoItsCells) {
    // Landscape, portrait and sizes that do not divide evenly: 1001x701 leaves 2 columns and 2
    // rows over when cut in three, and 7x5 gives cells of 2x1 with 1 column and 2 rows left over.
    const ScreenSize screens[] = {{1920, 1080}, {1366, 768}, {1001, 701}, {1080, 1920}, {7, 5}};
    for (const WallpaperLayout& layout : kWallpaperLayouts) {
        for (const ScreenSize screen : screens) {
            SCOPED_TRACE(Named(layout) + " on " + std::to_string(screen.width) + "x" +
                         std::to_string(screen.height));
            const int n = layout.cellsPerSide;
            // One counter per pixel, row after row. Each cell adds 1 to the pixels it covers, so a
            // gap reads 0 and an overlap 2.
            std::vector<int> covered(std::size_t(screen.width) * std::size_t(screen.height));
            for (int slot = 1; slot <= layout.SlotCount(); ++slot) {
                const Cell cell = WallpaperCell(layout, slot, screen);
                EXPECT_EQ(cell.width, screen.width / n);
                EXPECT_EQ(cell.height, screen.height / n);
                // Column and row come from the slot counted from 0. Slot 6 of a 3 by 3 layout on
                // 1920x1080 has column 5 % 3 = 2 and row 5 / 3 = 1, so it starts at 1280,360.
                EXPECT_EQ(cell.left, (slot - 1) % n * cell.width) << "slot " << slot;
                EXPECT_EQ(cell.top, (slot - 1) / n * cell.height) << "slot " << slot;
                // These two stop the test, since the loop below would write past the end of the
                // counters for a cell that leaves the screen.
                ASSERT_LE(cell.left + cell.width, screen.width);
                ASSERT_LE(cell.top + cell.height, screen.height);
                for (int y = cell.top; y < cell.top + cell.height; ++y)
                    for (int x = cell.left; x < cell.left + cell.width; ++x)
                        ++covered[std::size_t(y) * std::size_t(screen.width) + std::size_t(x)];
            }
            // The division rounds down, so this is the part the cells can reach: a width of 7 cut
            // in three gives 3 * 2 = 6, and column 6 must stay uncovered.
            const int coveredWidth = n * (screen.width / n),
                      coveredHeight = n * (screen.height / n);
            for (int y = 0; y < screen.height; ++y)
                for (int x = 0; x < screen.width; ++x)
                    ASSERT_EQ(covered[std::size_t(y) * std::size_t(screen.width) + std::size_t(x)],
                              x < coveredWidth && y < coveredHeight ? 1 : 0)
                        << "pixel " << x << "," << y;
            EXPECT_EQ(WallpaperCell(layout, 0, screen).width, 0);
            EXPECT_EQ(WallpaperCell(layout, layout.SlotCount() + 1, screen).width, 0);
        }
    }
}

// Each slot's controls lie in its frame, the frames on the panel, and no two pictures overlap.
TEST(LayoutTable, EachPreviewGridLiesInsideThePanel) {
    const QRect panel(QPoint(0, 0), kPreviewPanelSize);
    const QSize loader(64, 64); // the loader animation's pictures
    for (const WallpaperLayout& layout : kWallpaperLayouts) {
        SCOPED_TRACE(Named(layout));
        // Pictures of the slots already visited. Each new picture is compared with these before it
        // joins them, which checks every pair once.
        std::vector<QRect> pictures;
        for (int slot = 1; slot <= layout.SlotCount(); ++slot) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            const PreviewSlotGeometry g = PreviewGeometry(layout, slot);
            EXPECT_FALSE(g.frame.isEmpty());
            EXPECT_FALSE(g.picture.isEmpty());
            EXPECT_TRUE(panel.contains(g.frame)) << g.frame.x() << "," << g.frame.y();
            EXPECT_TRUE(g.frame.contains(g.picture));
            EXPECT_TRUE(g.frame.contains(g.previous));
            EXPECT_TRUE(g.frame.contains(g.next));
            EXPECT_FALSE(g.previous.intersects(g.next));
            EXPECT_TRUE(g.frame.contains(g.category));
            // The geometry gives the loader as a point, so its rectangle is built here from the
            // animation's own size.
            EXPECT_TRUE(g.picture.contains(QRect(g.loader, loader)));
            if (layout.preview.captionPixelSize > 0) {
                EXPECT_GT(g.caption.width(), 0);
                EXPECT_TRUE(g.frame.contains(g.caption.topLeft()));
                EXPECT_LE(g.caption.right(), g.frame.right());
            } else {
                EXPECT_TRUE(g.caption.isNull()) << "no caption without a caption font";
            }
            for (const QRect& other : pictures)
                EXPECT_FALSE(other.intersects(g.picture));
            pictures.push_back(g.picture);
        }
        // A slot number outside the layout gives null geometry, not that of the nearest slot.
        EXPECT_TRUE(PreviewGeometry(layout, 0).frame.isNull());
        EXPECT_TRUE(PreviewGeometry(layout, layout.SlotCount() + 1).frame.isNull());
    }
}

TEST(LayoutTable, EachFramePictureIsEmbeddedAtItsFramesSize) {
    test::WidgetApp();
    for (const WallpaperLayout& layout : kWallpaperLayouts) {
        SCOPED_TRACE(Named(layout));
        const QSize frame(layout.preview.frame.width, layout.preview.frame.height);
        // The prefix makes Qt read the picture from the resources built into the program. An image
        // that cannot be loaded has an empty size, so a missing resource fails the size check. A
        // 204x151 frame needs a second picture of 408x302.
        const QString name = QStringLiteral(":/") + QString::fromLatin1(layout.framePicture);
        EXPECT_EQ(QImage(name).size(), frame);
        EXPECT_EQ(QImage(name + QStringLiteral("@2x")).size(), frame * 2);
    }
}

} // namespace
} // namespace orvenda
