#include "catalogue/webcam_addresses.h"
#include "engine/picture_validators.h"
#include "engine/refresh_engine.h"
#include "fakes/fake_refresh_ports.h"
#include "fakes/test_support.h"
#include "platform/data_folder.h"
#include "platform/file_lock.h"
#include "platform/picture_cache.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace orvenda {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;
using Event = test::FakeRefreshView::Event;
using Kind = test::FakeRefreshView::Kind;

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
        test::EndDownload(launcher.started.at(index), outcome, body);
    }
    void FinishWithoutFile(std::size_t index) {
        test::EndDownload(launcher.started.at(index), DownloadOutcome::FileNotCreated,
                          std::nullopt);
    }
    void Cache(int layout, int slot, const std::string& content) {
        WriteFile(SlotPictureFile(settings.DataFolder, layout, slot), content);
    }
    // How the window last heard of the slot's download.
    Kind LastOf(int layout, int slot) const {
        const auto events = view.Of(layout, slot);
        return events.empty() ? Kind::RoundStarted : events.back().kind;
    }

    test::TempDir dir;
    Settings settings;
    test::FakeRefreshView view;
    test::FakeComposer composer;
    test::FakeLauncher launcher;
    test::ManualTicks ticks;
    const WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    std::int64_t now = 1'765'000'000;
    WebcamHealth health{dir.str() + kWebcamHealthFileName, [this] { return now; }};
    RefreshEngine engine{settings, view, composer, launcher, ticks, catalogue, &health};
};

TEST_F(RefreshEngineTest, ARoundStartsOneDownloadPerSlotWithTheSlotsRowAndFile) {
    for (const WallpaperLayout& layout : kWallpaperLayouts) {
        SCOPED_TRACE(layout.id);
        launcher.started.clear();
        settings.Layout = layout.id;
        engine.StartRefreshRound();
        ASSERT_EQ(launcher.started.size(), static_cast<std::size_t>(layout.SlotCount()));
        for (int slot = 1; slot <= layout.SlotCount(); ++slot) {
            const DownloadRequest& request = launcher.started[slot - 1].request;
            const auto& row = catalogue.Row(settings.SlotWebcam[layout.StoredSlot(slot)]);
            EXPECT_EQ(request.Layout, layout.id);
            EXPECT_EQ(request.Slot, slot);
            EXPECT_EQ(request.Webcam, row.Index);
            EXPECT_EQ(request.TempFile,
                      dir.str() + std::to_string(layout.id) + "/" + std::to_string(slot) + ".tmp");
            EXPECT_EQ(request.Url, row.PictureUrl);
            EXPECT_EQ(request.Referer, row.RefererUrl);
            EXPECT_EQ(request.BrowserAgent, row.BrowserAgent);
            EXPECT_FALSE(request.SingleSlot);
            EXPECT_EQ(view.Of(layout.id, slot),
                      (std::vector<Event>{{Kind::RoundStarted, layout.id, slot, {}}}));
        }
    }
}

TEST_F(RefreshEngineTest, TheWindowHearsOfEachDownloadFromItsStartToItsEnd) {
    engine.StartRefreshRound();
    EXPECT_EQ(view.Running(4), (std::set<int>{1, 2, 3, 4}));
    Finish(2, "jpeg");
    EXPECT_EQ(view.Running(4), (std::set<int>{1, 2, 4}));
    EXPECT_EQ(view.Of(4, 3).back(),
              (Event{Kind::PictureArrived, 4, 3, SlotPictureFile(settings.DataFolder, 4, 3)}));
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

TEST_F(RefreshEngineTest, Layout4ComposesWhenTheRoundEndsWithAFailure) {
    for (int slot = 1; slot <= 4; ++slot)
        Cache(4, slot, "old");
    engine.StartRefreshRound();
    Finish(0, "a");
    Finish(1, "b");
    Finish(2, "c");
    Finish(3, "", DownloadOutcome::HttpStatus); // an error status leaves an empty file
    EXPECT_EQ(composer.composed, std::vector<int>{4}) << "the old picture of slot 4 with the rest";
    EXPECT_EQ(composer.always, std::vector<bool>{false});
    EXPECT_EQ(ReadFile(SlotPictureFile(settings.DataFolder, 4, 4)), "old");
    EXPECT_EQ(ReadFile(SlotPictureFile(settings.DataFolder, 4, 1)), "a");
}

// A camera that is down answers a round in no particular order among the others: the round
// composes once with the new pictures and the old one of that slot, whether its failure comes
// first, in between or last.
TEST_F(RefreshEngineTest, ARoundWithAFailedSlotComposesOnceWhateverPlaceItsAnswerTakes) {
    for (const int layout : {4, 9}) {
        for (int place = 0; place < layout; ++place) {
            SCOPED_TRACE(testing::Message() << "layout " << layout << ", failure " << place + 1);
            settings.Layout = layout;
            for (int slot = 1; slot <= layout; ++slot)
                Cache(layout, slot, "old");
            launcher.started.clear();
            composer.composed.clear();
            engine.StartRefreshRound();
            std::vector<std::size_t> order;
            for (std::size_t i = 1; i < std::size_t(layout); ++i)
                order.push_back(i);
            order.insert(order.begin() + place, 0); // slot 1's camera is down
            for (const std::size_t i : order)
                Finish(i, i == 0 ? "" : "new"); // an error status leaves an empty file
            EXPECT_EQ(composer.composed, std::vector<int>{layout});
            EXPECT_EQ(ReadFile(SlotPictureFile(settings.DataFolder, layout, 1)), "old");
            EXPECT_EQ(ReadFile(SlotPictureFile(settings.DataFolder, layout, 2)), "new");
        }
    }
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

TEST_F(RefreshEngineTest, Layout1ComposesAfterEveryDownloadAndKeepsThePictureOnFailure) {
    settings.Layout = 1;
    engine.StartRefreshRound();
    Finish(0, "", DownloadOutcome::HttpStatus);
    EXPECT_TRUE(composer.composed.empty()) << "nothing at all to show: the user's wallpaper stays";
    EXPECT_EQ(LastOf(1, 1), Kind::Failed);

    engine.StartRefreshRound();
    Finish(1, "good");
    EXPECT_EQ(composer.composed, std::vector<int>{1});
    EXPECT_EQ(view.Of(1, 1).back().file, SlotPictureFile(settings.DataFolder, 1, 1));

    engine.StartRefreshRound();
    Finish(2, "", DownloadOutcome::HttpStatus);
    EXPECT_EQ(composer.composed, (std::vector<int>{1, 1})) << "the composer finds nothing new";
    EXPECT_EQ(LastOf(1, 1), Kind::FailedKeptPicture) << "the preview keeps the good picture";
    EXPECT_EQ(ReadFile(SlotPictureFile(settings.DataFolder, 1, 1)), "good");
}

// Every slot alike: a failed download leaves the last good picture in the preview, as on the
// wallpaper; only a slot that has none is told it has no picture.
TEST_F(RefreshEngineTest, AFailedDownloadTellsWhetherTheSlotKeepsAPicture) {
    Cache(4, 2, "old two");
    Cache(4, 3, "old three");
    engine.StartRefreshRound();
    Finish(0, "", DownloadOutcome::HttpStatus);
    Finish(1, "", DownloadOutcome::TimedOut);
    Finish(2, "<html>sorry</html>");
    Finish(3, "<html>sorry</html>");
    EXPECT_EQ(LastOf(4, 1), Kind::Failed);
    EXPECT_EQ(LastOf(4, 2), Kind::FailedKeptPicture);
    EXPECT_EQ(LastOf(4, 3), Kind::FailedKeptPicture);
    EXPECT_EQ(LastOf(4, 4), Kind::Failed);
    EXPECT_EQ(engine.StatusOf(4, 3)->Failure, "not a picture");
    EXPECT_EQ(engine.StatusOf(4, 1)->Failure, "HTTP error");
}

// A fresh data folder: the dead camera's cell is the placeholder, the round's end sets the
// wallpaper all the same; with every camera dead nothing is composed.
TEST_F(RefreshEngineTest, ADeadCameraDoesNotHoldTheWallpaperBack) {
    const struct {
        const char* name;
        std::vector<DownloadOutcome> outcomes;
        bool composed;
    } cases[] = {
        {"one 404",
         {DownloadOutcome::Complete, DownloadOutcome::HttpStatus, DownloadOutcome::Complete,
          DownloadOutcome::Complete},
         true},
        {"one never connects",
         {DownloadOutcome::CouldNotConnect, DownloadOutcome::Complete, DownloadOutcome::Complete,
          DownloadOutcome::Complete},
         true},
        {"one web page",
         {DownloadOutcome::Complete, DownloadOutcome::Complete, DownloadOutcome::Complete,
          DownloadOutcome::Complete},
         true},
        {"all dead",
         {DownloadOutcome::CouldNotConnect, DownloadOutcome::HttpStatus, DownloadOutcome::TimedOut,
          DownloadOutcome::HttpStatus},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int slot = 1; slot <= 4; ++slot)
            fs::remove(SlotPictureFile(settings.DataFolder, 4, slot));
        test::FakeLauncher fresh;
        test::FakeComposer composed;
        RefreshEngine e(settings, view, composed, fresh, ticks, catalogue);
        e.StartRefreshRound();
        for (std::size_t i = 0; i < 4; ++i) {
            const bool page = std::string(c.name) == "one web page" && i == 2;
            WriteFile(fresh.started[i].request.TempFile, c.outcomes[i] != DownloadOutcome::Complete
                                                             ? ""
                                                         : page ? "<html/>"
                                                                : "p");
            fresh.started[i].Finish(c.outcomes[i]);
            if (i < 3) {
                EXPECT_TRUE(composed.composed.empty()) << "before the round ended";
            }
        }
        EXPECT_EQ(composed.composed, c.composed ? std::vector<int>{4} : std::vector<int>{});
        EXPECT_EQ(e.MayCompose(4), c.composed);
    }
}

// The user's pick of a webcam composes at once only when no other slot still waits for its
// first picture.
TEST_F(RefreshEngineTest, MayComposeWaitsForSlotsWithoutAPictureWhoseDownloadRuns) {
    EXPECT_FALSE(engine.MayCompose(4)) << "nothing cached, nothing tried";
    Cache(4, 1, "one");
    EXPECT_FALSE(engine.MayCompose(4)) << "slots 2 to 4 may still get a picture";
    engine.StartRefreshRound();
    Finish(1, "", DownloadOutcome::HttpStatus);
    Finish(2, "", DownloadOutcome::HttpStatus);
    engine.PickWebcam(4, 1, 40);
    Finish(4, "new one");
    EXPECT_TRUE(composer.composed.empty()) << "slot 4 is still on its way";
    Finish(3, "four");
    EXPECT_TRUE(composer.composed.empty()) << "slot 1's download of the round is on its way";
    Finish(0, "one again");
    EXPECT_EQ(composer.composed, std::vector<int>{4}) << "slots 2 and 3 get the placeholder";
    EXPECT_TRUE(engine.MayCompose(4));
    engine.PickWebcam(4, 3, 41);
    Finish(5, "three");
    EXPECT_EQ(composer.composed, (std::vector<int>{4, 4}));
    EXPECT_EQ(composer.always, (std::vector<bool>{false, true}));
    EXPECT_TRUE(engine.MayCompose(2)) << "no such layout: the composer applies the old bitmap";
}

// A camera that sends a web page with status 200 after a good picture: the picture stays,
// the page is dropped, and the camera's record says why.
TEST_F(RefreshEngineTest, AWebPageNeverReplacesAGoodPicture) {
    settings.Layout = 1;
    engine.StartRefreshRound();
    Finish(0, "good picture");
    engine.StartRefreshRound();
    Finish(1, "<!DOCTYPE html><p>Access denied</p>");
    EXPECT_EQ(ReadFile(SlotPictureFile(settings.DataFolder, 1, 1)), "good picture");
    EXPECT_FALSE(fs::exists(SlotTempFile(settings.DataFolder, 1, 1)));
    EXPECT_EQ(LastOf(1, 1), Kind::FailedKeptPicture);
    EXPECT_EQ(engine.StatusOf(1, 1)->Failure, "not a picture");
    const auto& row = catalogue.Row(settings.SlotWebcam[0]);
    ASSERT_NE(health.Of(row.Index, row.PictureUrl), nullptr);
    EXPECT_EQ(health.Of(row.Index, row.PictureUrl)->Why, "not a picture");
    EXPECT_EQ(health.Of(row.Index, row.PictureUrl)->Failures, 1);
}

// The record is written once a round has ended, not after each download, and says how each
// camera fared.
TEST_F(RefreshEngineTest, TheHealthRecordIsWrittenOnceARoundHasEnded) {
    const std::string file = dir.str() + kWebcamHealthFileName;
    engine.StartRefreshRound();
    Finish(0, "a");
    Finish(1, "", DownloadOutcome::HttpStatus);
    Finish(2, "c");
    EXPECT_FALSE(fs::exists(file));
    FinishWithoutFile(3); // a temporary file held elsewhere says nothing of the camera
    ASSERT_TRUE(fs::exists(file));
    WebcamHealth read(file, [this] { return now; });
    read.Load();
    const auto at = [&](int storedSlot) {
        const auto& row = catalogue.Row(settings.SlotWebcam[storedSlot]);
        return read.Of(row.Index, row.PictureUrl);
    };
    ASSERT_NE(at(1), nullptr);
    EXPECT_EQ(at(1)->LastPicture, now);
    ASSERT_NE(at(2), nullptr);
    EXPECT_EQ(at(2)->Failures, 1);
    EXPECT_EQ(at(4), nullptr);

    // Three failures over a day mark the camera; a picture clears the mark.
    const int dead = settings.SlotWebcam[2];
    const std::string& url = catalogue.Row(dead).PictureUrl;
    for (int round = 0; round < 2; ++round) {
        now += 13 * 60 * 60;
        launcher.started.clear();
        engine.StartRefreshRound();
        Finish(1, "", DownloadOutcome::CouldNotConnect);
    }
    EXPECT_EQ(health.MarkedRows(catalogue), std::set<int>{dead});
    launcher.started.clear();
    engine.PickWebcam(4, 2, dead);
    Finish(0, "back again");
    EXPECT_TRUE(health.MarkedRows(catalogue).empty());
    read.Load();
    EXPECT_EQ(read.Of(dead, url)->Failures, 0) << "saved after the one-slot download";
}

// Two rounds whose downloads of a slot overlap: the second could not make the slot's file,
// since the first still held it. Its completion counts as failed and must leave the first one's
// finished body alone, whichever completion runs first.
TEST_F(RefreshEngineTest, ADownloadThatMadeNoFileCountsAndLeavesTheOtherOnesFileAlone) {
    for (const bool madeNoFileEndsFirst : {true, false}) {
        SCOPED_TRACE(madeNoFileEndsFirst ? "it ends first" : "it ends last");
        Cache(4, 1, "old");
        launcher.started.clear();
        engine.StartRefreshRound();
        engine.StartRefreshRound();
        const auto& first = launcher.started.at(0);
        const auto& second = launcher.started.at(4);
        ASSERT_EQ(first.request.TempFile, second.request.TempFile);
        DownloadResult ended;
        ended.outcome = DownloadOutcome::Complete;
        ended.file = ExclusiveFile::CreateForWriting(first.request.TempFile);
        ASSERT_TRUE(ended.file && ended.file->Write("first body", 10));

        if (madeNoFileEndsFirst) {
            FinishWithoutFile(4);
            EXPECT_EQ(ReadFile(first.request.TempFile), "first body");
        }
        first.done(first.request, ended);
        ended.file->Close();
        if (!madeNoFileEndsFirst)
            FinishWithoutFile(4);
        EXPECT_EQ(ReadFile(SlotPictureFile(settings.DataFolder, 4, 1)), "first body");
        EXPECT_EQ(engine.FinishedCount(4), 2) << "both count";
    }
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
        engine.StartRefreshRound();
        Finish(1, "b");
        Finish(2, "c");
        Finish(3, "d");
        Finish(0, "partial body", outcome); // the last to finish

        EXPECT_EQ(ReadFile(SlotPictureFile(settings.DataFolder, 4, 1)), old);
        EXPECT_EQ(engine.FinishedCount(4), 4) << "a failed download counts";
        EXPECT_EQ(composer.composed, std::vector<int>{4}) << "the round ended";
        EXPECT_EQ(LastOf(4, 1), Kind::FailedKeptPicture) << "the old picture stays in the preview";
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
    engine.StartRefreshRound();
    auto& s = launcher.started.at(0);
    EXPECT_EQ(s.request.CachedFile, cached);
    test::EndDownload(s, DownloadOutcome::Complete, "", 200, true);
    EXPECT_FALSE(fs::exists(s.request.TempFile)) << "the empty file is not left behind";
    EXPECT_EQ(ReadFile(cached), "the pictureX");
    EXPECT_EQ(composer.composed, std::vector<int>{1}) << "a good download";
    EXPECT_EQ(LastOf(1, 1), Kind::PictureArrived) << "no placeholder";
}

// A round sends the validators kept with the cached picture; what the answer says replaces
// them, except that a 304 which repeats none keeps those it was asked with.
TEST_F(RefreshEngineTest, TheValidatorsKeptFollowTheAnswers) {
    settings.Layout = 1;
    const std::string cached = SlotPictureFile(settings.DataFolder, 1, 1);
    const std::string url = catalogue.Row(settings.SlotWebcam[0]).PictureUrl;
    Cache(1, 1, "the picture");
    const PictureValidators kept{"\"k\"", "Mon, 01 Jan 2024 00:00:00 GMT"};
    ASSERT_TRUE(KeepValidators(cached, url, kept));

    const auto round = [&](const std::string& body, bool notModified,
                           const PictureValidators& answered) {
        launcher.started.clear();
        engine.StartRefreshRound();
        auto& s = launcher.started.at(0);
        DownloadResult result;
        result.outcome = DownloadOutcome::Complete;
        result.unchanged = notModified;
        result.notModified = notModified;
        result.validators = answered;
        test::EndDownload(s, result, body);
        return s.request.Validators;
    };
    EXPECT_EQ(round("", true, {}), kept);
    EXPECT_EQ(KeptValidators(cached, url), kept) << "a bare 304 keeps them";
    EXPECT_EQ(round("", true, {"\"k2\"", ""}), kept);
    EXPECT_EQ(KeptValidators(cached, url), (PictureValidators{"\"k2\"", kept.lastModified}));
    EXPECT_EQ(round("a new picture", false, {}), (PictureValidators{"\"k2\"", kept.lastModified}));
    EXPECT_EQ(ReadFile(cached), "a new picture");
    EXPECT_FALSE(fs::exists(ValidatorsFileOf(cached))) << "they went with the old picture";
    EXPECT_TRUE(round("a newer picture", false, {"\"n\"", ""}).Empty());
    EXPECT_EQ(KeptValidators(cached, url), (PictureValidators{"\"n\"", ""}));

    launcher.started.clear();
    engine.PickWebcam(1, 1, settings.SlotWebcam[0]);
    EXPECT_TRUE(launcher.started.at(0).request.Validators.Empty()) << "a pick wants the picture";

    // A 304 that ends after another download replaced the picture confirms nothing of it.
    launcher.started.clear();
    engine.StartRefreshRound();
    auto& s = launcher.started.at(0);
    ASSERT_EQ(s.request.Validators, (PictureValidators{"\"n\"", ""}));
    WriteFile(cached + ".new", "the picked picture");
    ASSERT_EQ(std::rename((cached + ".new").c_str(), cached.c_str()), 0);
    ASSERT_TRUE(KeepValidators(cached, url, {"\"p\"", ""}));
    DownloadResult result;
    result.outcome = DownloadOutcome::Complete;
    result.unchanged = result.notModified = true;
    result.validators = {"\"n2\"", ""};
    test::EndDownload(s, result, std::string());
    EXPECT_EQ(ReadFile(cached), "the picked picture");
    EXPECT_EQ(KeptValidators(cached, url), (PictureValidators{"\"p\"", ""}));
}

TEST_F(RefreshEngineTest, DownloadsUseTheMendedAddresses) {
    WebcamCatalogue addresses = catalogue;
    ASSERT_TRUE(ApplyUserWebcams(addresses, "[88]\nPictureUrl=http://127.0.0.1:9/88.jpg\n"
                                            "Referer=\n"
                                            "[150]\nPlace=Pier\nCountry=Wales\nCategories=Port\n"
                                            "PictureUrl=http://127.0.0.1:9/added.jpg\n")
                    .empty());
    RefreshEngine mended(settings, view, composer, launcher, ticks, addresses);
    settings.Layout = 1;
    mended.PickWebcam(1, 1, 88);
    settings.SlotWebcam[StoredSlot(1, 1)] = 0;
    mended.StartRefreshRound();
    settings.SlotWebcam[StoredSlot(1, 1)] = 150; // a camera the user added
    mended.StartRefreshRound();
    ASSERT_EQ(launcher.started.size(), 3u);
    EXPECT_EQ(launcher.started[2].request.Url, "http://127.0.0.1:9/added.jpg");
    EXPECT_EQ(launcher.started[2].request.Webcam, 150);
    EXPECT_EQ(launcher.started[0].request.Url, "http://127.0.0.1:9/88.jpg");
    EXPECT_EQ(launcher.started[0].request.Referer, "");
    EXPECT_EQ(launcher.started[1].request.Url, catalogue.Row(0).PictureUrl) << "rows not mended";
    EXPECT_EQ(launcher.started[1].request.Referer, catalogue.Row(0).RefererUrl);
    EXPECT_TRUE(launcher.started[1].request.BrowserAgent) << "row 0 is marked Agent=browser";
    EXPECT_FALSE(launcher.started[0].request.BrowserAgent);
}

TEST_F(RefreshEngineTest, OneSlotDownloadsComposeAtTheEndAndNeverCount) {
    for (int layout : {4, 9})
        for (int slot = 1; slot <= layout; ++slot)
            Cache(layout, slot, "old");
    struct Case {
        int layout;
        std::string body;
        bool always; // a picture came: composed even when unchanged
    } cases[] = {
        {1, "good", true},
        {1, "", false}, // layout 1's older picture: the composer finds nothing
                        // new
        {4, "good", true},
        {4, "", false},
        {9, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        SCOPED_TRACE(c.body);
        composer.composed.clear();
        composer.always.clear();
        launcher.started.clear();
        view.events.clear();
        settings.Layout = c.layout;

        const int slot = c.layout == 1 ? 1 : 2;
        EXPECT_EQ(engine.PickWebcam(c.layout, slot, 88), 88);
        EXPECT_EQ(settings.SlotWebcam[StoredSlot(c.layout, slot)], 88);
        EXPECT_EQ(view.events, (std::vector<Event>{{Kind::PickStarted, c.layout, slot, {}}}));
        ASSERT_EQ(launcher.started.size(), 1u);
        const DownloadRequest& request = launcher.started[0].request;
        EXPECT_TRUE(request.SingleSlot);
        EXPECT_EQ(request.Layout, c.layout);
        EXPECT_EQ(request.Url, catalogue.Row(88).PictureUrl);
        EXPECT_EQ(request.TempFile, SlotTempFile(settings.DataFolder, c.layout, slot));
        Finish(0, c.body, c.body.empty() ? DownloadOutcome::HttpStatus : DownloadOutcome::Complete);
        EXPECT_EQ(composer.composed, std::vector<int>{c.layout});
        EXPECT_EQ(composer.always, std::vector<bool>{c.always});
        EXPECT_TRUE(view.Running(c.layout).empty());
        EXPECT_EQ(engine.FinishedCount(4), 0);
        EXPECT_EQ(engine.FinishedCount(9), 0);
    }
}

TEST_F(RefreshEngineTest, ALayoutChangeDuringARoundCountsTowardTheLayoutAskedFor) {
    engine.StartRefreshRound(); // layout 4
    settings.Layout = 9;
    for (std::size_t i = 0; i < 4; ++i)
        Finish(i, "p");
    EXPECT_EQ(engine.FinishedCount(4), 4);
    EXPECT_EQ(engine.FinishedCount(9), 0);
    EXPECT_EQ(ReadFile(SlotPictureFile(settings.DataFolder, 4, 4)), "p");
    EXPECT_TRUE(composer.composed.empty()) << "layout 4 is no longer the one shown";
}

// The user switched from layout 9 to layout 4 while layout 9's downloads ran: each of them,
// a round's or a pick's, ending before or after layout 4's own, renews layout 9's cache only.
TEST_F(RefreshEngineTest, ALateDownloadForAnotherLayoutLeavesTheShownLayoutAlone) {
    for (const bool pick : {false, true}) {
        SCOPED_TRACE(pick ? "a pick" : "a round");
        for (int slot = 1; slot <= 4; ++slot)
            Cache(4, slot, "old four");
        launcher.started.clear();
        composer.composed.clear();
        settings.Layout = 9;
        if (pick)
            engine.PickWebcam(9, 3, 40);
        else
            engine.StartRefreshRound();
        const std::size_t late = launcher.started.size();
        settings.Layout = 4;
        view.events.clear();
        engine.StartRefreshRound();

        Finish(late + 0, "four one");
        Finish(late + 1, "four two");
        Finish(late + 3, "four four");
        for (std::size_t i = 0; i < late; ++i)
            Finish(i, "nine");
        EXPECT_EQ(ReadFile(SlotPictureFile(settings.DataFolder, 9, 3)), "nine");
        EXPECT_EQ(ReadFile(SlotPictureFile(settings.DataFolder, 4, 3)), "old four");
        EXPECT_EQ(view.Of(9, 3).back().kind, Kind::PictureArrived);
        EXPECT_EQ(view.Of(4, 3), (std::vector<Event>{{Kind::RoundStarted, 4, 3, {}}}))
            << "layout 4's slot 3 is still on its way";
        EXPECT_EQ(view.Running(4), std::set<int>{3});
        EXPECT_EQ(engine.FinishedCount(4), 3);
        EXPECT_TRUE(composer.composed.empty()) << "three of layout 4's four downloads ended";

        Finish(late + 2, "four three");
        EXPECT_EQ(engine.FinishedCount(4), 4);
        EXPECT_EQ(composer.composed, std::vector<int>{4});
        EXPECT_EQ(view.Of(4, 3).back().file, SlotPictureFile(settings.DataFolder, 4, 3));
    }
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
        s.Refresh = 1;
        test::FakeRefreshView v;
        test::FakeLauncher l;
        test::ManualTicks t;
        RefreshEngine e(s, v, composer, l, t, catalogue);
        t.now = c.last;
        e.RefreshTimerTick(); // the first tick after start (LastRefreshTick 0)
        ASSERT_EQ(e.LastRefreshTick(), c.last);
        s.Refresh = c.refreshTime;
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
        settings.Refresh = 30; // ten minutes: the timer alone would wait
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
    settings.Refresh = 30;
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

// The cache is the slot's, its picture the camera's: another camera in the slot never shows the
// picture of the one before, whether the change came while the program ran or before it started.
TEST_F(RefreshEngineTest, ASlotsCachedPictureGoesWhenItsCameraChanges) {
    settings.Layout = 1;
    settings.SlotWebcam[0] = 3;
    const std::string cached = SlotPictureFile(settings.DataFolder, 1, 1);
    engine.StartRefreshRound();
    Finish(0, "picture of 3");
    ASSERT_EQ(ReadFile(cached), "picture of 3");
    engine.PickWebcam(1, 1, 3);
    Finish(1, "", DownloadOutcome::HttpStatus);
    EXPECT_EQ(ReadFile(cached), "picture of 3") << "the same camera keeps its last picture";

    engine.PickWebcam(1, 1, 5);
    EXPECT_FALSE(fs::exists(cached));
    Finish(2, "", DownloadOutcome::HttpStatus);
    EXPECT_EQ(LastOf(1, 1), Kind::Failed) << "the window shows the placeholder";
    EXPECT_FALSE(fs::exists(cached));

    // A round of camera 5 still running when the user picks 7 ends without touching the slot.
    engine.StartRefreshRound();
    engine.PickWebcam(1, 1, 7);
    Finish(4, "picture of 7");
    Finish(3, "picture of 5");
    EXPECT_EQ(ReadFile(cached), "picture of 7");

    // A new start: the note beside the picture says whose it is.
    for (const auto& [row, kept] : {std::pair{7, true}, std::pair{9, false}}) {
        SCOPED_TRACE(row);
        settings.SlotWebcam[0] = row;
        test::FakeLauncher again;
        RefreshEngine restarted{settings, view, composer, again, ticks, catalogue, &health};
        restarted.StartRefreshRound();
        EXPECT_EQ(fs::exists(cached), kept);
    }
}

// A slot whose row the catalogue lacks (webcams.ini unreadable this time, or any number out of
// range) fetches nothing, never another row in its name: it keeps its number, its cached
// picture and validators are set aside so its cell shows the placeholder, and the round ends
// with the others, composing what they bring.
TEST_F(RefreshEngineTest, ASlotWhoseRowIsNotInTheCatalogueFetchesNothingAndKeepsItsNumber) {
    settings.Layout = 4;
    const int unknown[] = {5000, 150};
    settings.SlotWebcam[StoredSlot(4, 2)] = unknown[0];
    settings.SlotWebcam[StoredSlot(4, 4)] = unknown[1];
    for (const int slot : {2, 4}) {
        Cache(4, slot, "the row's last picture");
        WriteFile(ValidatorsFileOf(SlotPictureFile(settings.DataFolder, 4, slot)), "url x\n");
    }
    engine.StartRefreshRound();
    ASSERT_EQ(launcher.started.size(), 2u);
    for (const auto& started : launcher.started)
        EXPECT_TRUE(started.request.Slot == 1 || started.request.Slot == 3);
    for (const int slot : {2, 4}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(settings.SlotWebcam[StoredSlot(4, slot)], unknown[slot / 2 - 1]);
        EXPECT_FALSE(fs::exists(SlotPictureFile(settings.DataFolder, 4, slot)));
        EXPECT_FALSE(fs::exists(ValidatorsFileOf(SlotPictureFile(settings.DataFolder, 4, slot))));
        EXPECT_EQ(LastOf(4, slot), Kind::Failed);
        ASSERT_NE(engine.StatusOf(4, slot), nullptr);
        EXPECT_TRUE(engine.StatusOf(4, slot)->LastFailed);
        EXPECT_EQ(engine.StatusOf(4, slot)->Failure,
                  "no webcam " + std::to_string(unknown[slot / 2 - 1]) + " in the list");
    }
    EXPECT_TRUE(composer.composed.empty()) << "slots 1 and 3 are still coming";
    Finish(0, "picture one");
    Finish(1, "picture three");
    EXPECT_EQ(composer.composed, std::vector<int>{4}) << "one composition ends the round";

    // With no slot to fetch, the round ends at once; with no picture, nothing is composed.
    settings.Layout = 1;
    settings.SlotWebcam[StoredSlot(1, 1)] = 5000;
    launcher.started.clear();
    composer.composed.clear();
    engine.StartRefreshRound();
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_TRUE(composer.composed.empty());
    Cache(1, 1, "an earlier row's picture");
    engine.StartRefreshRound();
    EXPECT_FALSE(fs::exists(SlotPictureFile(settings.DataFolder, 1, 1)));
}

} // namespace
} // namespace orvenda
