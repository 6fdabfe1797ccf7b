// Rounds with "Cameras in daylight": the engine asks its clock, and each slot shows its own
// camera while it is in daylight, else a stand-in in daylight, kept from round to round.
#include "catalogue/sun_position.h"
#include "engine/refresh_engine.h"
#include "fakes/fake_refresh_ports.h"
#include "fakes/test_support.h"
#include "platform/data_folder.h"

#include <gtest/gtest.h>

#include <ctime>

namespace orvenda {
namespace {

// 18 December and 18 June 2026, 00:00 UTC.
constexpr std::int64_t kWinterDay = 1'797'552'000;
constexpr std::int64_t kSummerDay = 1'781'740'800;

struct Place {
    double latitude, longitude;
};
// Four continents: Salzburg, Cancún, Tokyo, Sydney.
constexpr Place kPlaces[] = {{47.80, 13.04}, {21.16, -86.85}, {35.68, 139.69}, {-33.87, 151.21}};

class DaylightRounds : public ::testing::Test {
protected:
    DaylightRounds() {
        settings = FirstRunDefaults();
        settings.DataFolder = dir.str();
        settings.Layout = 9;
        PrepareDataFolder(settings.DataFolder, LayoutIds());
        for (const WebcamRecord& row : catalogue.Rows()) {
            WebcamRecord* r = catalogue.Find(row.Index);
            const Place& p = kPlaces[std::size_t(row.Index) % std::size(kPlaces)];
            r->Latitude = p.latitude;
            r->Longitude = p.longitude;
        }
        engine.SetDaylightClock([this] { return now; });
    }

    bool SunUp(int row) const {
        const WebcamRecord& r = catalogue.Row(row);
        return IsDaylight(*r.Latitude, *r.Longitude, now);
    }
    // One round: each camera asked sends a dark picture while its sun is down (or while
    // dead, an error). Returns the cells whose picture was taken in daylight.
    int Round() {
        const std::size_t first = launcher.started.size();
        engine.StartRefreshRound();
        int daylit = 0;
        for (std::size_t i = first; i < launcher.started.size(); ++i) {
            const int row = launcher.started[i].request.Webcam;
            if (dead.count(row)) {
                test::EndDownload(launcher.started[i], DownloadOutcome::HttpStatus, "", 404);
                continue;
            }
            test::EndDownload(launcher.started[i], DownloadOutcome::Complete,
                              SunUp(row) ? "bright" : "dark", 200);
        }
        const int layout = settings.Layout;
        for (int slot = 1; slot <= SlotCountOf(layout); ++slot) {
            const ShownCamera* shown = engine.ShownOf(layout, slot);
            const int row = shown ? shown->Row : settings.SlotWebcam[StoredSlot(layout, slot)];
            daylit += SunUp(row) && !dead.count(row) ? 1 : 0;
        }
        return daylit;
    }

    test::TempDir dir;
    Settings settings;
    test::FakeRefreshView view;
    test::FakeComposer composer;
    test::FakeLauncher launcher;
    test::ManualTicks ticks;
    WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    std::int64_t now = kWinterDay;
    WebcamHealth health{{}, [this] { return now; }};
    RefreshEngine engine{settings, view, composer, launcher, ticks, catalogue, &health};
    std::set<int> dead;
};

TEST_F(DaylightRounds, EveryCellOfLayout9IsDaylitAtEveryMomentOfAWinterAndASummerDay) {
    int before = 0, after = 0, cells = 0, kept = 0;
    for (const std::int64_t day : {kSummerDay, kWinterDay})
        for (const int hour : {0, 4, 8, 12, 16, 21}) {
            now = day + hour * 3600 + 30 * 60;
            SCOPED_TRACE(std::to_string(now));
            settings.DaylightCameras = false;
            before += Round();
            settings.DaylightCameras = true;
            const int daylit = Round();
            EXPECT_EQ(daylit, 9);
            after += daylit;
            cells += 9;
            // Kept from round to round: ten minutes on, a stand-in still in daylight stays while
            // the own camera is still in the night.
            std::vector<ShownCamera> shown;
            for (int slot = 1; slot <= 9; ++slot)
                shown.push_back(*engine.ShownOf(9, slot));
            now += 600;
            Round();
            for (int slot = 1; slot <= 9; ++slot) {
                const ShownCamera& was = shown[std::size_t(slot - 1)];
                if (was.Row != was.Own && SunUp(was.Row) && !SunUp(was.Own)) {
                    EXPECT_EQ(engine.ShownOf(9, slot)->Row, was.Row) << slot;
                    ++kept;
                }
            }
        }
    std::cout << "daylit cells: " << before << " of " << cells << " without stand-ins, " << after
              << " with them\n";
    EXPECT_GT(after, before);
    EXPECT_GT(kept, 20);
}

TEST_F(DaylightRounds, TheOwnCameraIsNotFetchedWhileItStandsAsideAndComesBackAtItsDawn) {
    settings.Layout = 1;
    settings.SlotCategory[0] = 0;
    settings.SlotWebcam[0] = 4;  // 4 % 4: Salzburg
    now = kWinterDay + 3 * 3600; // night in Salzburg
    ASSERT_FALSE(SunUp(4));
    Round();
    const ShownCamera* shown = engine.ShownOf(1, 1);
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->Row, 4);
    EXPECT_EQ(shown->Because, ShownBecause::Night);
    EXPECT_EQ(launcher.started.back().request.Webcam, shown->Row) << "the stand-in is fetched";
    const std::string caption = engine.ShownCaption(1, 1);
    EXPECT_NE(caption.find(": for " + catalogue.Row(4).Name + ", night until "), std::string::npos)
        << caption;
    EXPECT_EQ(caption.rfind(CaptionOf(catalogue.Row(shown->Row)), 0), 0u) << caption;

    // Dawn in Salzburg: the own camera is tried, and its bright picture takes the cell back.
    const int standIn = shown->Row;
    now = kWinterDay + 9 * 3600;
    ASSERT_TRUE(SunUp(4));
    Round();
    EXPECT_EQ(launcher.started.back().request.Webcam, 4);
    EXPECT_EQ(engine.ShownOf(1, 1)->Row, 4);
    EXPECT_EQ(engine.ShownCaption(1, 1), CaptionOf(catalogue.Row(4)));
    EXPECT_NE(standIn, 4);
    EXPECT_EQ(test::ReadFile(SlotPictureFile(settings.DataFolder, 1, 1)), "bright");
}

TEST_F(DaylightRounds, ACameraDeadForMoreThanADayIsStoodInForAndTriedAboutOnceAnHour) {
    settings.Layout = 1;
    settings.SlotCategory[0] = 0;
    settings.SlotWebcam[0] = 5; // 5 % 4: Cancún, daylight at 18:00 UTC
    dead = {5};
    now = kWinterDay + 18 * 3600;
    for (int i = 0; i < 3; ++i) {
        health.NoteFailure(5, catalogue.Row(5).PictureUrl, "HTTP 404");
        now += 13 * 3600;
    }
    now = kWinterDay + 2 * 86400 + 18 * 3600;
    ASSERT_TRUE(SunUp(5));
    ASSERT_TRUE(health.MarkedSince(5, catalogue.Row(5).PictureUrl));
    EXPECT_EQ(Round(), 1);
    EXPECT_EQ(engine.ShownOf(1, 1)->Because, ShownBecause::Failing);
    EXPECT_NE(engine.ShownCaption(1, 1).find("no picture since"), std::string::npos);

    // Not fetched in the rounds of the next hour; then tried once, and back with a picture.
    int tries = 0;
    for (int minute = 10; minute <= 60; minute += 10) {
        now += 600;
        const std::size_t first = launcher.started.size();
        Round();
        for (std::size_t i = first; i < launcher.started.size(); ++i) {
            tries += launcher.started[i].request.Webcam == 5 ? 1 : 0;
            EXPECT_TRUE(launcher.started[i].request.Webcam != 5 || minute == 60) << minute;
        }
    }
    EXPECT_EQ(tries, 1);
    EXPECT_NE(engine.ShownOf(1, 1)->Row, 5) << "a failed try leaves the stand-in";
    dead.clear();
    now += 3600;
    Round();
    EXPECT_EQ(engine.ShownOf(1, 1)->Row, 5);
}

TEST_F(DaylightRounds, SwitchedOffEverySlotFetchesItsOwnCamera) {
    settings.DaylightCameras = false;
    now = kWinterDay + 3 * 3600;
    Round();
    for (int slot = 1; slot <= 9; ++slot) {
        const DownloadRequest& r = launcher.started.at(std::size_t(slot - 1)).request;
        EXPECT_EQ(r.Webcam, settings.SlotWebcam[StoredSlot(9, slot)]);
    }
}

} // namespace
} // namespace orvenda
