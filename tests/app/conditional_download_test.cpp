// Real downloads from a loopback server that knows its pictures' versions, completed by the
// refresh engine and composed by the real composer: a picture that did not change is asked for
// with its validators, answered "304 Not Modified", kept, and never composed again; a changed
// one is fetched in full and composed; the user's pick is always fetched in full.
#include "catalogue/wallpaper_layouts.h"
#include "catalogue/webcam_addresses.h"
#include "composer/wallpaper_composer.h"
#include "engine/picture_validators.h"
#include "engine/refresh_engine.h"
#include "engine/worker_launcher.h"
#include "fakes/fake_refresh_ports.h"
#include "fakes/http_test_server.h"
#include "fakes/qt_test_app.h"
#include "fakes/test_support.h"
#include "fakes/wallpaper_fakes.h"
#include "platform/data_folder.h"
#include "session/composer_link.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orvenda {
namespace {

namespace fs = std::filesystem;
using test::HttpTestServer;

// Starts real downloads and tells how many have not completed yet.
class CountingLauncher final : public DownloadLauncher {
public:
    void Start(const DownloadRequest& request, Completion done) override {
        ++running;
        real.Start(request, [this, done = std::move(done)](const DownloadRequest& ended,
                                                           const DownloadResult& result) {
            --running;
            done(ended, result);
        });
    }
    WorkerLauncher real{[](const std::exception& e) { ADD_FAILURE() << e.what(); }};
    int running = 0;
};

std::string Photo(int n) {
    static const char* const names[] = {"cam_640x480_boats.jpg", "cam_800x600_sunset.jpg",
                                        "cam_640x480_grey_pier.jpg", "cam_1280x720_kite.jpg"};
    return test::ReadFile(std::string(ORVENDA_TEST_DATA_DIR) + "/photos/" + names[n % 4]);
}

std::string Date(int minute) {
    return "Tue, 15 Dec 2026 10:" + std::string(minute < 10 ? "0" : "") + std::to_string(minute) +
           ":00 GMT";
}

HttpTestServer::Picture Served(const std::string& body, const std::string& etag,
                               const std::string& lastModified, bool ignoresConditions = false,
                               const std::string& extraHeaders = {}) {
    HttpTestServer::Picture p;
    p.body = body;
    p.etag = etag;
    p.lastModified = lastModified;
    p.ignoresConditions = ignoresConditions;
    p.extraHeaders = extraHeaders;
    return p;
}

class ConditionalDownloadTest : public ::testing::Test {
protected:
    static constexpr int kFirstWebcam = 10; // slot k shows webcam kFirstWebcam + k - 1

    void SetUpLayout(int layout) {
        settings = FirstRunDefaults();
        settings.DataFolder = dir.str();
        settings.Layout = layout;
        settings.Refresh = 1; // 10 seconds
        PrepareDataFolder(settings.DataFolder, LayoutIds());
        std::string ini;
        for (int k = 1; k <= 4; ++k) {
            if (k <= layout)
                settings.SlotWebcam[StoredSlot(layout, k)] = kFirstWebcam + k - 1;
            ini += test::WebcamsIniRow(kFirstWebcam + k - 1, server.Url(Path(k)));
            ini += "Referer=\n";
        }
        ASSERT_TRUE(ApplyUserWebcams(addresses, ini).empty());
        ticks.now = 1'000'000;
    }

    static std::string Path(int slot) { return "/cam/" + std::to_string(slot) + ".jpg"; }
    std::string Picture(int slot) const {
        return test::ReadFile(SlotPictureFile(dir.str(), settings.Layout, slot));
    }

    // A round of the timer ten seconds after the last, run until every download completed.
    void Round() {
        ticks.now += 10'001;
        engine.StartRefreshRound();
        ASSERT_TRUE(test::ProcessEventsUntil([&] { return launcher.running == 0; }, 20000));
    }
    void Pick(int slot) {
        engine.PickWebcam(settings.Layout, slot,
                          settings.SlotWebcam[StoredSlot(settings.Layout, slot)]);
        ASSERT_TRUE(test::ProcessEventsUntil([&] { return launcher.running == 0; }, 20000));
    }
    // The head of the latest request for a slot's picture.
    std::string LastRequest(int slot) const {
        const auto requests = server.Requests();
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if (it->rfind("GET " + Path(slot) + " ", 0) == 0)
                return *it;
        return {};
    }
    std::size_t RequestsFor(int slot) const {
        const auto requests = server.Requests();
        return std::size_t(std::count_if(requests.begin(), requests.end(), [&](const auto& r) {
            return r.rfind("GET " + Path(slot) + " ", 0) == 0;
        }));
    }

    test::TempDir dir;
    HttpTestServer server;
    Settings settings;
    WebcamCatalogue addresses = WebcamCatalogue::Shipped();
    test::FixedScreen screen{320, 180};
    test::RecordingSetter setter;
    WallpaperComposer composer{settings, screen, setter};
    ComposerLink link{composer};
    test::FakeRefreshView view;
    CountingLauncher launcher;
    test::ManualTicks ticks;
    RefreshEngine engine{settings, view, link, launcher, ticks, addresses};
};

// Four cameras of four kinds in layout 4: with an ETag, with a Last-Modified alone, with
// neither, and one that sends an ETag but answers every request in full.
TEST_F(ConditionalDownloadTest, UnchangedPicturesAreAnswered304AndComposedOnce) {
    SetUpLayout(4);
    (void)test::CoreApp();
    const auto serve = [&](int version) {
        server.ServePicture(Path(1),
                            Served(Photo(version), "\"a" + std::to_string(version) + "\"", ""));
        server.ServePicture(Path(2), Served(Photo(version + 1), "", Date(version)));
        server.ServePicture(Path(3), Served(Photo(version + 2), "", ""));
        server.ServePicture(
            Path(4), Served(Photo(version + 3), "\"d" + std::to_string(version) + "\"", "", true));
    };
    serve(0);
    for (int round = 1; round <= 3; ++round)
        Round();
    const int full[] = {1, 1, 3, 3}, notModified[] = {2, 2, 0, 0};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(server.FullAnswers(Path(k)), full[k - 1]);
        EXPECT_EQ(server.NotModifiedAnswers(Path(k)), notModified[k - 1]);
        EXPECT_EQ(Picture(k), Photo(k - 1));
    }
    EXPECT_NE(LastRequest(1).find("\r\nIf-None-Match: \"a0\"\r\n"), std::string::npos);
    EXPECT_NE(LastRequest(2).find("\r\nIf-Modified-Since: " + Date(0) + "\r\n"), std::string::npos);
    EXPECT_EQ(LastRequest(2).find("If-None-Match"), std::string::npos);
    EXPECT_EQ(LastRequest(3).find("\r\nIf-"), std::string::npos) << "nothing to send";
    EXPECT_EQ(setter.Sets(), 1) << "composed after the first round only";
    for (int k = 1; k <= 4; ++k)
        EXPECT_FALSE(engine.StatusOf(4, k)->LastFailed) << "a 304 is a good download: " << k;
    EXPECT_FALSE(fs::exists(ValidatorsFileOf(SlotPictureFile(dir.str(), 4, 3))));

    // Every camera moves on to its next picture.
    serve(1);
    Round();
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Picture(k), Photo(k));
        EXPECT_EQ(server.FullAnswers(Path(k)), full[k - 1] + 1);
    }
    EXPECT_EQ(setter.Sets(), 2);
    Round();
    EXPECT_EQ(server.NotModifiedAnswers(Path(1)), 3) << "the new tag is sent";
    EXPECT_EQ(server.NotModifiedAnswers(Path(2)), 3) << "the new date is sent";
    EXPECT_EQ(setter.Sets(), 2);
    for (int k = 1; k <= 4; ++k)
        EXPECT_FALSE(fs::exists(SlotTempFile(dir.str(), 4, k))) << k;
}

TEST_F(ConditionalDownloadTest, OddServersNeverLeaveAWrongPicture) {
    SetUpLayout(1);
    (void)test::CoreApp();
    // A new ETag for the very same bytes: nothing composed, the new tag kept and sent.
    server.ServePicture(Path(1), Served(Photo(0), "\"v1\"", ""));
    Round();
    ASSERT_EQ(setter.Sets(), 1);
    server.ServePicture(Path(1), Served(Photo(0), "\"v2\"", ""));
    Round();
    EXPECT_EQ(server.FullAnswers(Path(1)), 2);
    EXPECT_EQ(setter.Sets(), 1);
    Round();
    EXPECT_NE(LastRequest(1).find("If-None-Match: \"v2\""), std::string::npos);
    EXPECT_EQ(server.NotModifiedAnswers(Path(1)), 1);
    EXPECT_EQ(Picture(1), Photo(0));
    EXPECT_FALSE(engine.StatusOf(1, 1)->LastFailed);

    // A picture that came without validators, then a 304 nobody asked for: the cached picture
    // stays, nothing is composed, and the slot is told it failed.
    server.ServePicture(Path(1), Served(Photo(1), "", ""));
    Round();
    ASSERT_EQ(Picture(1), Photo(1));
    ASSERT_EQ(setter.Sets(), 2);
    EXPECT_FALSE(fs::exists(ValidatorsFileOf(SlotPictureFile(dir.str(), 1, 1))))
        << "the old validators went with the old picture";
    server.Route("/cam/stale.jpg", HttpTestServer::Status(304, "Not Modified", ""));
    ASSERT_TRUE(
        ApplyUserWebcams(addresses, "[10]\nPictureUrl=" + server.Url("/cam/stale.jpg") + "\n")
            .empty());
    Round();
    EXPECT_EQ(Picture(1), Photo(1));
    EXPECT_EQ(setter.Sets(), 2);
    EXPECT_TRUE(engine.StatusOf(1, 1)->LastFailed);

    // Validators of another camera's picture are not sent to this one.
    server.ServePicture("/cam/stale.jpg", Served(Photo(2), "\"s\"", ""));
    Round();
    ASSERT_EQ(Picture(1), Photo(2));
    ASSERT_TRUE(
        ApplyUserWebcams(addresses, "[10]\nPictureUrl=" + server.Url(Path(1)) + "\n").empty());
    server.ServePicture(Path(1), Served(Photo(2), "\"s\"", ""));
    Round();
    EXPECT_EQ(LastRequest(1).find("If-None-Match"), std::string::npos);
}

TEST_F(ConditionalDownloadTest, APickFetchesInFullWhateverIsKept) {
    SetUpLayout(4);
    (void)test::CoreApp();
    for (int k = 1; k <= 4; ++k)
        server.ServePicture(
            Path(k), Served(Photo(k), "\"t\"", Date(k), false, "Cache-Control: max-age=3600\r\n"));
    Round();
    ASSERT_EQ(setter.Sets(), 1);
    ASSERT_TRUE(fs::exists(ValidatorsFileOf(SlotPictureFile(dir.str(), 4, 2))));

    Pick(2);
    EXPECT_EQ(server.FullAnswers(Path(2)), 2) << "neither validators nor the lifetime hold it back";
    EXPECT_EQ(LastRequest(2).find("\r\nIf-"), std::string::npos) << LastRequest(2);
    EXPECT_EQ(setter.Sets(), 2) << "the user's pick is shown";
}

// A server that says how long its picture stays is not asked again before then, nor for more
// than ten refreshes; the slots left alone count towards the round's composition.
TEST_F(ConditionalDownloadTest, ALifetimeHoldsTheSlotBackForAtMostTenRefreshes) {
    SetUpLayout(4);
    (void)test::CoreApp();
    server.ServePicture(Path(1),
                        Served(Photo(0), "\"a\"", "", false, "Cache-Control: max-age=35\r\n"));
    server.ServePicture(Path(2), Served(Photo(1), "\"b\"", "", false,
                                        "Expires: Wed, 01 Jan 2098 00:00:00 GMT\r\n"));
    server.ServePicture(Path(3),
                        Served(Photo(2), "\"c\"", "", false, "Cache-Control: no-cache\r\n"));
    server.ServePicture(Path(4), Served(Photo(3), "", ""));
    Round();
    ASSERT_EQ(setter.Sets(), 1);
    std::vector<std::size_t> asked(5, 1);
    for (int round = 2; round <= 13; ++round) {
        SCOPED_TRACE(round);
        const bool changed = round == 3;
        if (changed) // slot 4's camera moves on while 1 and 2 are held back
            server.ServePicture(Path(4), Served(Photo(0), "", ""));
        Round();
        const int since = (round - 1) * 10;  // seconds since the first round, roughly
        asked[1] += since % 40 == 0 ? 1 : 0; // at 40 s, and 40 s after each answer
        asked[2] += round == 11 ? 1 : 0;     // after ten refresh intervals, not a year
        asked[3] += 1;
        asked[4] += 1;
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(RequestsFor(k), asked[k]) << "slot " << k;
        EXPECT_EQ(setter.Sets(), round >= 3 ? 2 : 1);
    }
    EXPECT_EQ(Picture(4), Photo(0));
}

} // namespace
} // namespace orvenda
