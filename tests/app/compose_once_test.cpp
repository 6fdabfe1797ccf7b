// The refresh engine with the real composer: a round of downloads that brought the pictures
// already on the desktop writes and sets nothing; a changed byte or the user's own choice of a
// webcam composes once.
#include "composer/wallpaper_composer.h"
#include "engine/refresh_engine.h"
#include "fakes/fake_refresh_ports.h"
#include "fakes/test_support.h"
#include "fakes/wallpaper_fakes.h"
#include "platform/data_folder.h"
#include "session/composer_link.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orvenda {
namespace {

namespace fs = std::filesystem;

std::string Photo(int slot) {
    static const char* const names[] = {"cam_640x480_boats.jpg", "cam_800x600_sunset.jpg",
                                        "cam_640x480_grey_pier.jpg", "cam_1280x720_kite.jpg"};
    return test::ReadFile(std::string(ORVENDA_TEST_DATA_DIR) + "/photos/" + names[slot - 1]);
}

TEST(ComposeOnce, OnlyNewPicturesOrTheUsersChoiceReachTheDesktop) {
    for (const int layout : {1, 4}) {
        SCOPED_TRACE(layout);
        test::TempDir dir;
        Settings settings = FirstRunDefaults();
        settings.DataFolder = dir.str();
        settings.Layout = layout;
        PrepareDataFolder(settings.DataFolder, LayoutIds());
        for (int k = 1; k <= layout; ++k) {
            ASSERT_FALSE(Photo(k).empty());
            test::WriteFile(SlotPictureFile(dir.str(), layout, k), Photo(k));
        }
        test::FixedScreen screen(320, 180);
        test::RecordingSetter setter;
        WallpaperComposer composer(settings, screen, setter);
        ComposerLink link(composer);
        test::FakeRefreshView view;
        test::FakeLauncher launcher;
        test::ManualTicks ticks;
        const WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
        RefreshEngine engine(settings, view, link, launcher, ticks, catalogue);

        composer.ComposeWallpaper(layout); // at start-up
        ASSERT_EQ(setter.Sets(), 1);
        const std::string ready = ReadyBitmapPath(dir.str());
        const auto written = fs::last_write_time(ready);

        // Every download of a round brings the picture that is cached, then slot 1 changes.
        for (const bool change : {false, false, true}) {
            launcher.started.clear();
            engine.StartRefreshRound();
            ASSERT_EQ(launcher.started.size(), std::size_t(layout));
            for (auto& s : launcher.started) {
                std::string body = Photo(s.request.Slot);
                if (change && s.request.Slot == 1)
                    body[body.size() / 2] ^= 0x10;
                test::EndDownload(s, DownloadOutcome::Complete, body);
            }
        }
        EXPECT_EQ(setter.Sets(), 2) << "two unchanged rounds set nothing, the changed one once";
        EXPECT_NE(fs::last_write_time(ready), written);

        // The user picks a webcam whose picture is the one already shown.
        const std::string shown = test::ReadFile(SlotPictureFile(dir.str(), layout, 1));
        launcher.started.clear();
        engine.PickWebcam(layout, 1, 5);
        ASSERT_EQ(launcher.started.size(), 1u);
        test::EndDownload(launcher.started[0], DownloadOutcome::Complete, shown);
        EXPECT_EQ(setter.Sets(), 3);
    }
}

} // namespace
} // namespace orvenda
