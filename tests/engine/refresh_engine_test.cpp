#include "catalogue/webcam_table.h"
#include "engine/refresh_engine.h"
#include "fakes/fake_refresh_ports.h"
#include "fakes/test_support.h"
#include "platform/data_folder.h"
#include "platform/file_lock.h"
#include "platform/picture_cache.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace orvenda {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

class RefreshEngineTest : public ::testing::Test {
protected:
    RefreshEngineTest() {
        settings = FirstRunDefaults();
        settings.DataFolder = dir.str();
        PrepareDataFolder(settings.DataFolder, LayoutIds());
    }

    // Plays the worker: writes what the server sent into the request's file, then completes with
    // the outcome.
    void Finish(std::size_t index, const std::string& body,
                DownloadOutcome outcome = DownloadOutcome::Complete) {
        auto& s = launcher.started.at(index);
        WriteFile(s.request.TempFile, body);
        Complete(s, outcome);
    }
    void FinishWithoutFile(std::size_t index) {
        Complete(launcher.started.at(index), DownloadOutcome::FileNotCreated);
    }
    static void Complete(test::FakeLauncher::Started& s, DownloadOutcome outcome) {
        s.Finish(outcome);
    }
    void Cache(int layout, int slot, const std::string& content) {
        WriteFile(SlotPictureFile(settings.DataFolder, layout, slot), content);
    }

    test::TempDir dir;
    Settings settings;
    test::FakeRefreshView view;
    test::FakeComposer composer;
    test::FakeLauncher launcher;
    test::ManualTicks ticks;
    RefreshEngine engine{settings, view, composer, launcher, ticks};
};

TEST_F(RefreshEngineTest, ARoundStartsOneDownloadPerSlotWithTheSlotsRowAndFile) {
    for (int layout : {1, 4, 9}) {
        SCOPED_TRACE(layout);
        launcher.started.clear();
        settings.Layout = layout;
        engine.StartRefreshRound();
        ASSERT_EQ(launcher.started.size(), static_cast<std::size_t>(layout));
        for (int slot = 1; slot <= layout; ++slot) {
            const DownloadRequest& request = launcher.started[slot - 1].request;
            const auto& row = WebcamTable()[settings.SlotWebcam[SlotElement(layout, slot)]];
            EXPECT_EQ(request.Slot, slot);
            EXPECT_EQ(request.TempFile,
                      dir.str() + std::to_string(layout) + "/" + std::to_string(slot) + ".tmp");
            EXPECT_EQ(request.Url, row.PictureUrl);
            EXPECT_EQ(request.Referer, row.RefererUrl);
            EXPECT_FALSE(request.SingleSlot);
            EXPECT_FALSE(view.arrowsEnabled.at(slot));
        }
    }
    EXPECT_EQ(view.loadersShown, 0) << "a hidden window shows no loaders";
}

TEST_F(RefreshEngineTest, AVisibleWindowShowsLoadersUntilEachCompletion) {
    view.visible = true;
    engine.StartRefreshRound();
    EXPECT_EQ(view.loaders, (std::set<int>{1, 2, 3, 4}));
    Finish(2, "jpeg");
    EXPECT_EQ(view.loaders, (std::set<int>{1, 2, 4}));
    EXPECT_TRUE(view.arrowsEnabled.at(3));
}

TEST_F(RefreshEngineTest, OtherLayoutsStartNothing) {
    settings.Layout = 2;
    engine.StartRefreshRound();
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_TRUE(AllPicturesPresent(settings.DataFolder, 2, SlotCountOf(2)));
}

TEST_F(RefreshEngineTest, Layout4ComposesOnceWhenTheFourthCompletionIsGood) {
    engine.StartRefreshRound();
    Finish(0, "a");
    Finish(1, "b");
    Finish(3, "d");
    EXPECT_TRUE(composer.composed.empty());
    Finish(2, "c");
    EXPECT_EQ(composer.composed, std::vector<int>{4});
    EXPECT_EQ(engine.FinishedCount(4), 4);
    EXPECT_EQ(ReadFile(SlotPictureFile(settings.DataFolder, 4, 3)), "c");
    EXPECT_FALSE(fs::exists(SlotTempFile(settings.DataFolder, 4, 3)));
}

TEST_F(RefreshEngineTest, Layout4WithTheLastCompletionFailingComposesNothing) {
    for (int slot = 1; slot <= 4; ++slot)
        Cache(4, slot, "old");
    engine.StartRefreshRound();
    Finish(0, "a");
    Finish(1, "b");
    Finish(2, "c");
    Finish(3, ""); // an error status leaves an empty file
    EXPECT_TRUE(composer.composed.empty());
    EXPECT_EQ(ReadFile(SlotPictureFile(settings.DataFolder, 4, 4)), "old");
    EXPECT_EQ(ReadFile(SlotPictureFile(settings.DataFolder, 4, 1)), "a");
}

TEST_F(RefreshEngineTest, Layout4WithAnEarlierFailureComposesFromTheOldPicture) {
    Cache(4, 2, "old");
    engine.StartRefreshRound();
    Finish(1, "");
    Finish(0, "a");
    Finish(2, "c");
    Finish(3, "d");
    EXPECT_EQ(composer.composed, std::vector<int>{4});
    EXPECT_EQ(ReadFile(SlotPictureFile(settings.DataFolder, 4, 2)), "old");
}

TEST_F(RefreshEngineTest, Layout9CountsEverySlot) {
    settings.Layout = 9;
    engine.StartRefreshRound();
    for (std::size_t i = 0; i < 8; ++i)
        Finish(i, "p");
    EXPECT_TRUE(composer.composed.empty());
    Finish(8, "p");
    EXPECT_EQ(composer.composed, std::vector<int>{9});
    EXPECT_EQ(engine.FinishedCount(9), 9);
}

TEST_F(RefreshEngineTest, Layout1ComposesAfterEveryGoodDownloadAndShowsImgWebOnFailure) {
    settings.Layout = 1;
    view.visible = true;
    view.pictures = {1};
    engine.StartRefreshRound();
    Finish(0, "good");
    EXPECT_EQ(composer.composed, std::vector<int>{1});
    EXPECT_EQ(view.shown.at(1), SlotPictureFile(settings.DataFolder, 1, 1));

    engine.StartRefreshRound();
    Finish(1, "");
    EXPECT_EQ(composer.composed, std::vector<int>{1});
    EXPECT_EQ(view.shown.at(1), "placeholder");
    EXPECT_EQ(ReadFile(SlotPictureFile(settings.DataFolder, 1, 1)), "good");
}

TEST_F(RefreshEngineTest, APreviewThatCannotDecodeShowsImgWeb) {
    view.visible = true;
    view.pictures = {1, 2, 3, 4};
    engine.StartRefreshRound();
    Finish(1, "undecodable");
    EXPECT_EQ(view.shown.at(2), "placeholder");
}

TEST_F(RefreshEngineTest, OnlySlot1ShowsImgWebWhenItsDownloadFails) {
    view.visible = true;
    view.pictures = {1, 2, 3, 4};
    engine.StartRefreshRound();
    FinishWithoutFile(1);
    EXPECT_EQ(view.shown.count(2), 0u);
    FinishWithoutFile(0);
    EXPECT_EQ(view.shown.at(1), "placeholder");
}

TEST_F(RefreshEngineTest, ATempFileStillHeldByAWriterFailsTheCheckButCounts) {
    engine.StartRefreshRound();
    // A newer worker of the slot has taken the file and is writing it.
    auto holder = ExclusiveFile::CreateForWriting(launcher.started[0].request.TempFile);
    ASSERT_TRUE(holder);
    ASSERT_TRUE(holder->Write("bytes", 5));
    Complete(launcher.started[0], DownloadOutcome::Complete);
    EXPECT_EQ(engine.FinishedCount(4), 1);
    EXPECT_FALSE(fs::exists(SlotPictureFile(settings.DataFolder, 4, 1)));
}

// A download that ended in error leaves whatever arrived in its temporary file; that must
// never replace the last good picture. It counts and composes as a failed check.
TEST_F(RefreshEngineTest, APartialBodyOfAFailedDownloadNeverReplacesThePicture) {
    const std::string old("old\xff\xd8 picture\0bytes", 20);
    for (const DownloadOutcome outcome :
         {DownloadOutcome::TimedOut, DownloadOutcome::TooLarge, DownloadOutcome::Failed}) {
        SCOPED_TRACE(OutcomeName(outcome));
        for (int slot = 1; slot <= 4; ++slot)
            Cache(4, slot, old);
        launcher.started.clear();
        composer.composed.clear();
        view.visible = true;
        view.pictures = {1, 2, 3, 4};
        view.shown.clear();
        engine.StartRefreshRound();
        Finish(1, "b");
        Finish(2, "c");
        Finish(3, "d");
        Finish(0, "partial body", outcome); // the last to finish

        EXPECT_EQ(ReadFile(SlotPictureFile(settings.DataFolder, 4, 1)), old);
        EXPECT_EQ(engine.FinishedCount(4), 4) << "a failed download counts";
        EXPECT_TRUE(composer.composed.empty()) << "the last completion failed its check";
        EXPECT_EQ(view.shown.at(1), "placeholder");
        EXPECT_EQ(ReadFile(SlotPictureFile(settings.DataFolder, 4, 2)), "b");
    }
}

// An unchanged picture is not replaced, so the composer finds the very file it composed from.
TEST_F(RefreshEngineTest, ADownloadEqualToTheCachedPictureLeavesItAsItIs) {
    settings.Layout = 1;
    const std::string cached = SlotPictureFile(settings.DataFolder, 1, 1);
    Cache(1, 1, "the picture");
    struct stat before {};
    ::stat(cached.c_str(), &before);
    const struct {
        const char* body;
        bool replaced;
    } rounds[] = {{"the picture", false}, {"the pictureX", true}, {"the pictureX", false}};
    for (const auto& r : rounds) {
        SCOPED_TRACE(r.body);
        launcher.started.clear();
        composer.composed.clear();
        composer.always.clear();
        engine.StartRefreshRound();
        Finish(0, r.body);
        struct stat after {};
        ::stat(cached.c_str(), &after);
        EXPECT_EQ(after.st_ino != before.st_ino, r.replaced);
        EXPECT_EQ(ReadFile(cached), r.body);
        EXPECT_FALSE(fs::exists(SlotTempFile(settings.DataFolder, 1, 1)));
        EXPECT_EQ(composer.composed, std::vector<int>{1}) << "the composer decides";
        EXPECT_EQ(composer.always, std::vector<bool>{false});
        before = after;
    }

    // The worker found the picture equal to the cached one and wrote nothing.
    launcher.started.clear();
    composer.composed.clear();
    view.shown.clear();
    engine.StartRefreshRound();
    auto& s = launcher.started.at(0);
    EXPECT_EQ(s.request.CachedFile, cached);
    WriteFile(s.request.TempFile, "");
    s.Finish(DownloadOutcome::Complete, 200, /*unchanged=*/true);
    EXPECT_FALSE(fs::exists(s.request.TempFile)) << "the empty file is not left behind";
    EXPECT_EQ(ReadFile(cached), "the pictureX");
    EXPECT_EQ(composer.composed, std::vector<int>{1}) << "a good download";
    EXPECT_TRUE(view.shown.empty()) << "no placeholder";
}

TEST_F(RefreshEngineTest, DownloadsUseTheMendedAddresses) {
    WebcamAddresses addresses;
    ASSERT_TRUE(addresses.Apply("[88]\nPictureUrl=http://127.0.0.1:9/88.jpg\nReferer=\n").empty());
    RefreshEngine mended(settings, view, composer, launcher, ticks, addresses);
    settings.Layout = 1;
    mended.DownloadSlot(1, 88);
    settings.SlotWebcam[SlotElement(1, 1)] = 0;
    mended.StartRefreshRound();
    ASSERT_EQ(launcher.started.size(), 2u);
    EXPECT_EQ(launcher.started[0].request.Url, "http://127.0.0.1:9/88.jpg");
    EXPECT_EQ(launcher.started[0].request.Referer, "");
    EXPECT_EQ(launcher.started[1].request.Url, WebcamTable()[0].PictureUrl) << "rows not mended";
    EXPECT_EQ(launcher.started[1].request.Referer, WebcamTable()[0].RefererUrl);
}

TEST_F(RefreshEngineTest, OneSlotDownloadsComposeAtTheEndAndNeverCount) {
    struct Case {
        int layout;
        std::string body;
        std::vector<int> composed;
    } cases[] = {
        {1, "good", {1}},               // composed once, by the check
        {1, "", {}},                    // a failed one-slot download in layout 1 composes nothing
        {4, "good", {4}}, {4, "", {4}}, // composes from the cached pictures
        {9, "", {9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        SCOPED_TRACE(c.body);
        composer.composed.clear();
        composer.always.clear();
        launcher.started.clear();
        view.loaders.clear();
        view.arrowsEnabled.clear();
        settings.Layout = c.layout;

        const int slot = c.layout == 1 ? 1 : 2;
        engine.DownloadSlot(slot, 88);
        EXPECT_EQ(view.loaders, std::set<int>{slot}) << "shown even with the window hidden";
        EXPECT_TRUE(view.arrowsEnabled.empty()) << "the menu's download leaves the arrows alone";
        ASSERT_EQ(launcher.started.size(), 1u);
        const DownloadRequest& request = launcher.started[0].request;
        EXPECT_TRUE(request.SingleSlot);
        EXPECT_EQ(request.Url, WebcamTable()[88].PictureUrl);
        EXPECT_EQ(request.TempFile, SlotTempFile(settings.DataFolder, c.layout, slot));
        Finish(0, c.body);
        EXPECT_EQ(composer.composed, c.composed);
        EXPECT_EQ(composer.always, std::vector<bool>(c.composed.size(), true))
            << "the user asked for this picture: composed even when unchanged";
        EXPECT_TRUE(view.loaders.empty());
        EXPECT_EQ(engine.FinishedCount(4), 0);
        EXPECT_EQ(engine.FinishedCount(9), 0);
    }
}

TEST_F(RefreshEngineTest, ALayoutChangeDuringARoundCountsTowardTheNewLayout) {
    engine.StartRefreshRound(); // layout 4
    settings.Layout = 9;
    for (std::size_t i = 0; i < 4; ++i)
        Finish(i, "p");
    EXPECT_EQ(engine.FinishedCount(9), 4);
    EXPECT_EQ(engine.FinishedCount(4), 0);
    EXPECT_EQ(ReadFile(SlotPictureFile(settings.DataFolder, 4, 4)), "p");
    EXPECT_TRUE(composer.composed.empty());
}

TEST_F(RefreshEngineTest, TheTimerRefreshesOnlyWhenHiddenAndStrictlyPastTheInterval) {
    struct Case {
        int refreshTime;
        bool visible;
        std::uint32_t last; // LastRefreshTick after a first refresh at this tick
        std::uint32_t now;
        bool refreshes;
        bool minimised = false;
    } cases[] = {
        {1, false, 100'000, 110'000, false}, // exactly the interval: not yet
        {1, false, 100'000, 110'001, true},
        {1, true, 100'000, 500'000, false},       // no refresh while the window is open
        {1, true, 100'000, 110'001, true, true},  // minimised: not on screen
        {1, true, 100'000, 110'000, false, true}, // minimised, and not yet
        {3, false, 100'000, 160'001, true},       // "1min"
        {3, false, 100'000, 159'999, false},
        {10, false, 100'000, 280'001, true},  // "3min"
        {30, false, 100'000, 699'999, false}, // "10min"
        {30, false, 100'000, 700'001, true},
        {5, false, 100'000, 4'000'000, false}, // no such choice: never
        {1, false, 0xFFFF'F000u, 5000, false}, // wrapped: 9096 ms elapsed
        {1, false, 0xFFFF'F000u, 7000, true},  // wrapped: 11096 ms elapsed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.refreshTime << " " << c.last << " -> " << c.now);
        Settings s = FirstRunDefaults();
        s.DataFolder = settings.DataFolder;
        s.RefreshTime = 1;
        test::FakeRefreshView v;
        test::FakeLauncher l;
        test::ManualTicks t;
        RefreshEngine e(s, v, composer, l, t);
        t.now = c.last;
        e.RefreshTimerTick(); // the first tick after start (LastRefreshTick 0)
        ASSERT_EQ(e.LastRefreshTick(), c.last);
        s.RefreshTime = c.refreshTime;
        v.visible = c.visible;
        v.minimised = c.minimised;
        l.started.clear();
        t.now = c.now;

        e.RefreshTimerTick();

        EXPECT_EQ(!l.started.empty(), c.refreshes);
        EXPECT_EQ(e.LastRefreshTick(), c.refreshes ? c.now : c.last);
    }
}

// The computer woke up, the network came back: a round soon, once, never a storm.
class RefreshSoonTest : public RefreshEngineTest {
protected:
    RefreshSoonTest() {
        settings.Layout = 4;
        settings.RefreshTime = 30; // ten minutes: the timer alone would wait
        ticks.now = 1'000'000;
        engine.RefreshTimerTick(); // the round of the start
        launcher.started.clear();
    }
    // Ticks once a second until `until`; the number of rounds started meanwhile.
    std::size_t TickUntil(std::uint32_t until) {
        const std::size_t before = launcher.started.size();
        while (ticks.now < until) {
            ticks.now += 1000;
            engine.RefreshTimerTick();
        }
        return (launcher.started.size() - before) / 4;
    }
};

TEST_F(RefreshSoonTest, NewsThatComesTogetherGivesOneRoundSoon) {
    ticks.now += 60'000;
    engine.RefreshSoon(); // resumed
    engine.RefreshSoon(); // and the network is back
    EXPECT_EQ(TickUntil(ticks.now + RefreshEngine::kSoonDelayMs - 1000), 0u) << "not at once";
    EXPECT_EQ(TickUntil(ticks.now + 1000), 1u);
    EXPECT_EQ(engine.LastRefreshTick(), ticks.now) << "the interval counts from it";
    engine.RefreshSoon(); // the network, a moment later
    EXPECT_EQ(TickUntil(ticks.now + RefreshEngine::kSoonSpacingMs - 1000), 0u) << "spaced";
    EXPECT_EQ(TickUntil(ticks.now + 2000), 1u);
    EXPECT_EQ(TickUntil(ticks.now + 5 * 60'000), 0u) << "and nothing more until the interval";
}

TEST_F(RefreshSoonTest, ARoundAskedForSoonWaitsWhileTheWindowIsOnScreen) {
    view.visible = true;
    engine.RefreshSoon();
    EXPECT_EQ(TickUntil(ticks.now + 20'000), 0u);
    view.visible = false; // hidden with OK
    EXPECT_EQ(TickUntil(ticks.now + 1000), 1u);
    view.visible = true;
    view.minimised = true; // minimised without a tray host: not on screen either
    ticks.now += RefreshEngine::kSoonSpacingMs;
    engine.RefreshSoon();
    EXPECT_EQ(TickUntil(ticks.now + RefreshEngine::kSoonDelayMs), 1u);
}

TEST_F(RefreshEngineTest, RefreshNowStartsOneRoundAtOnceWhateverTheIntervalAndTheWindow) {
    settings.Layout = 9;
    settings.RefreshTime = 30;
    ticks.now = 500'000;
    engine.RefreshTimerTick(); // the round of the start
    launcher.started.clear();
    view.visible = true;
    ticks.now += 2000;
    engine.RefreshSoon();
    engine.RefreshNow();
    EXPECT_EQ(launcher.started.size(), 9u);
    EXPECT_EQ(engine.LastRefreshTick(), ticks.now);
    view.visible = false;
    for (int second = 0; second < 60; ++second) {
        ticks.now += 1000;
        engine.RefreshTimerTick();
    }
    EXPECT_EQ(launcher.started.size(), 9u) << "neither the timer nor the round asked for soon";
}

TEST_F(RefreshEngineTest, AnOutOfRangeWebcamIndexNeverReadsOutsideTheTable) {
    settings.Layout = 1;
    settings.SlotWebcam[0] = 5000;
    engine.StartRefreshRound();
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].request.Url, WebcamTable()[0].PictureUrl);
}

} // namespace
} // namespace orvenda
