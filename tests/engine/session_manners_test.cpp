// Rounds that rest while the session is locked, spare a metered connection, and leave alone a
// camera whose operator asked for a pause.
#include "engine/operator_pause.h"
#include "engine/refresh_engine.h"
#include "fakes/fake_refresh_ports.h"
#include "fakes/http_test_server.h"
#include "fakes/test_support.h"
#include "platform/data_folder.h"

#include <ctime>
#include <gtest/gtest.h>

namespace orvenda {
namespace {

// Fixture that drives one real engine through fakes: tests move `ticks`, call the engine, then
// read `launcher.started` and end those downloads by hand. Members are built in the order
// declared, so `engine` comes last, after everything it is given. The constructor body fills
// `settings` only after that, and tests change it again later, so they rely on the engine reading
// its settings when a round starts.
class SessionMannersTest : public ::testing::Test {
protected:
    SessionMannersTest() {
        settings = FirstRunDefaults();
        settings.DataFolder = dir.str();
        settings.Refresh = 1; // every 10 seconds
        PrepareDataFolder(settings.DataFolder, LayoutIds());
    }

    // Runs the timer for `seconds` seconds, a tick a second; the number of rounds started.
    int RunSeconds(int seconds) {
        int rounds = 0;
        for (int i = 0; i < seconds; ++i) {
            // The clock moves before the tick, so the first tick of a run already finds one period
            // gone by.
            ticks.now += RefreshEngine::kTimerPeriodMs;
            const std::size_t before = launcher.started.size();
            engine.RefreshTimerTick();
            // Counts a tick on which the list grew as one round, however many slots it asked. A
            // round that starts no download is not counted. Earlier downloads need not have ended:
            // most timer tests never end one and still see later rounds.
            rounds += launcher.started.size() > before ? 1 : 0;
        }
        return rounds;
    }

    // Ends download i with an answer of status and the pause it asked for.
    void AnswerPause(std::size_t i, long status, std::optional<std::int64_t> pause) {
        // The result is put together by hand because the shorter EndDownload has no parameter for
        // the pause.
        DownloadResult result;
        result.outcome = DownloadOutcome::HttpStatus;
        result.status = status;
        result.pauseSeconds = pause;
        test::EndDownload(launcher.started.at(i), result, std::string());
    }

    test::TempDir dir;
    Settings settings;
    test::FakeRefreshView view;
    test::FakeComposer composer;
    test::FakeLauncher launcher;
    test::ManualTicks ticks{};
    const WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    std::int64_t now = 1'765'000'000;
    // This clock stands still unless a test changes `now`. Only the health records get it; the
    // time a pause ends is checked against the system clock further down.
    WebcamHealth health{dir.str() + kWebcamHealthFileName, [this] { return now; }};
    RefreshEngine engine{settings, view, composer, launcher, ticks, catalogue, &health};
};

TEST_F(SessionMannersTest, WhileLockedNoRoundStartsAndUnlockingStartsOneAtOnce) {
    settings.Layout = 1;
    // The engine was built at tick 0, so 100 s have passed and the 10 s interval is long over.
    // Only the lock keeps the ticks below from starting rounds.
    ticks.now = 100'000;
    engine.SetPaused(true);
    // All three ways of asking for a round are tried, RefreshNow included, which elsewhere
    // overrides even the metered wait. None may start a download while paused.
    engine.StartRefreshRound();
    engine.RefreshSoon();
    engine.RefreshNow();
    EXPECT_EQ(RunSeconds(60), 0);
    EXPECT_TRUE(launcher.started.empty());

    engine.SetPaused(false);
    // Unlocking itself starts nothing that is checked here; the round comes with the next tick.
    // After it, rounds are 11 s apart, so 60 s hold those at 11, 22, 33, 44 and 55 s: five.
    EXPECT_EQ(RunSeconds(1), 1);
    EXPECT_EQ(launcher.started.size(), 1u);
    // Then the timer as before.
    EXPECT_EQ(RunSeconds(60), 5);
}

TEST_F(SessionMannersTest, UnlockingTwiceInABurstGivesOneRoundEach) {
    settings.Layout = 1;
    ticks.now = 100'000;
    engine.SetPaused(true);
    engine.SetPaused(true);
    engine.SetPaused(false);
    engine.SetPaused(false); // no second round for a repeated unlock
    // Five seconds are shorter than the 11 s between timed rounds, so a second round here could
    // only come from the repeated unlock.
    EXPECT_EQ(RunSeconds(5), 1);
}

TEST_F(SessionMannersTest, MeteredRoundsComeEveryTenMinutesUnlessTheUserSwitchedThatOff) {
    const struct {
        const char* name;
        bool metered;
        bool saveData;
        int refresh;
        // Ticks on which a round started in the first 61 s, without the round at start. At 11 s
        // apart from the first second on, they fall at 1, 12, 23, 34, 45 and 56 s: six.
        int roundsInAMinute;
        // The running total after 600 s, not a further count. The last timed round falls at 1 + 54
        // * 11 = 595 s, which makes 55.
        int roundsInTenMinutes;
    } cases[] = {
        {"metered, 10 s", true, true, 1, 0, 1},
        {"metered, 3 min", true, true, 10, 0, 1},
        // The first tick finds the interval passed since the engine began; then every 11 s.
        {"metered, switch off", true, false, 1, 6, 55},
        {"not metered", false, true, 1, 6, 55},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        launcher.started.clear();
        settings.Layout = 1;
        settings.Refresh = c.refresh;
        settings.SaveDataOnMetered = c.saveData;
        // A new engine for each case, so that no timer or metered state carries over. It shares
        // the fixture's ports, and the fixture's own engine gets no ticks in this test.
        RefreshEngine fresh{settings, view, composer, launcher, ticks, catalogue, &health};
        fresh.SetMetered(c.metered);
        ticks.now = 1'000'000;
        // This round begins the ten minutes of the metered cases, which therefore see nothing in
        // the first minute. It does not put off the plain timer: unmetered, the very next tick
        // starts another round.
        fresh.StartRefreshRound(); // the round at start
        int rounds = 0;
        // Does what RunSeconds does, but for `fresh`, and adds to `rounds` across calls.
        auto run = [&](int seconds) {
            for (int i = 0; i < seconds; ++i) {
                ticks.now += RefreshEngine::kTimerPeriodMs;
                const std::size_t before = launcher.started.size();
                fresh.RefreshTimerTick();
                rounds += launcher.started.size() > before ? 1 : 0;
            }
        };
        run(61);
        EXPECT_EQ(rounds, c.roundsInAMinute);
        run(600 - 61);
        EXPECT_EQ(rounds, c.roundsInTenMinutes);
        // News of waking up waits for the ten minutes as well; the user's own round does not.
        if (c.metered && c.saveData) {
            fresh.RefreshSoon();
            // These ticks end 640 s after the start. The one metered round came later than 61 s,
            // so ten minutes have not passed since it and the wish must still wait.
            run(40);
            EXPECT_EQ(rounds, c.roundsInTenMinutes);
            const std::size_t before = launcher.started.size();
            fresh.RefreshNow();
            EXPECT_GT(launcher.started.size(), before);
        }
    }
}

TEST_F(SessionMannersTest, ARoundAfterUnlockWaitsForTheMeteredInterval) {
    settings.Layout = 1;
    // SaveDataOnMetered is not set here, so the test relies on FirstRunDefaults having it switched
    // on.
    engine.SetMetered(true);
    ticks.now = 1'000'000;
    engine.StartRefreshRound();
    engine.SetPaused(true);
    // Locked time counts towards the ten minutes, which run from the last round and not from the
    // unlock: 120 + 60 + 600 = 780 s have passed by the last unlock.
    EXPECT_EQ(RunSeconds(120), 0);
    engine.SetPaused(false);
    EXPECT_EQ(RunSeconds(60), 0); // 3 minutes after the last round
    engine.SetPaused(true);
    EXPECT_EQ(RunSeconds(600), 0);
    engine.SetPaused(false);
    EXPECT_EQ(RunSeconds(2), 1); // locked past the ten minutes: the round comes at unlock
}

TEST(OperatorPause, RetryAfterInSecondsOrAsADateCappedAtOneHour) {
    const std::time_t arrived = 1'765'000'000; // Sat, 06 Dec 2025 05:46:40 GMT
    const struct {
        long status;
        const char* retryAfter; // null: no such field
        // An empty value means that no pause was asked for; 0 means one was asked for that is
        // already over. A 429 gets the default pause when the field is missing or unreadable, a
        // 503 gets none, and other statuses ignore the field. A number too long for 64 bits is
        // capped like any long one.
        std::optional<std::int64_t> expected;
    } cases[] = {
        {429, "120", 120},
        {503, "120", 120},
        {503, " 45 ", 45},
        {429, "0", 0},
        {429, "7200", kLongestPauseSeconds},
        {429, "99999999999999999999999", kLongestPauseSeconds},
        {429, "Sat, 06 Dec 2025 05:51:40 GMT", 300},
        {503, "Sat, 06 Dec 2025 05:47:00 GMT", 20},
        {503, "Sat, 06 Dec 2025 09:00:00 GMT", kLongestPauseSeconds},
        {503, "Sat, 06 Dec 2025 05:00:00 GMT", 0}, // a date gone by
        {429, nullptr, kTooManyRequestsPauseSeconds},
        {429, "soon", kTooManyRequestsPauseSeconds},
        {429, "-5", kTooManyRequestsPauseSeconds},
        {503, nullptr, std::nullopt},
        {503, "soon", std::nullopt},
        {500, "120", std::nullopt},
        {404, "120", std::nullopt},
        {200, "120", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + (c.retryAfter ? c.retryAfter : "(none)"));
        // The lines go in as they come from a server, status line first and each with its line
        // end, so the field must be found among others.
        ResponseHeaders headers;
        headers.AddLine("HTTP/1.1 " + std::to_string(c.status) + " X\r\n");
        headers.AddLine("Content-Type: text/plain\r\n");
        if (c.retryAfter)
            headers.AddLine(std::string("Retry-After: ") + c.retryAfter + "\r\n");
        EXPECT_EQ(PauseAskedSeconds(c.status, headers, arrived), c.expected);
    }
}

TEST(OperatorPause, TheDownloadReadsThePauseAskedForFromARealServer) {
    test::HttpTestServer server;
    test::TempDir dir;
    // A date an hour and more ahead is capped; one 200 s ahead gives about 200.
    const auto date = [](std::time_t t) {
        // An HTTP date needs English day and month names, which strftime gives in the C locale
        // that a program starts with.
        char text[64];
        std::tm tm{};
        gmtime_r(&t, &tm);
        std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &tm);
        return std::string(text);
    };
    const std::time_t now = std::time(nullptr);
    const struct {
        const char* path;
        int status;
        std::string extra;
        // Bounds rather than one value, because a date is turned into seconds when the answer
        // arrives. For `now + 200` a run up to five seconds slow still passes; the plain numbers
        // must match exactly.
        std::int64_t least, most; // -1: no pause
    } cases[] = {
        {"/429-seconds.jpg", 429, "Retry-After: 120\r\n", 120, 120},
        {"/503-seconds.jpg", 503, "Retry-After: 90\r\n", 90, 90},
        {"/503-date.jpg", 503, "Retry-After: " + date(now + 200) + "\r\n", 195, 200},
        {"/429-far-date.jpg", 429, "Retry-After: " + date(now + 7200) + "\r\n", 3600, 3600},
        {"/429-none.jpg", 429, "", 300, 300},
        {"/503-none.jpg", 503, "", -1, -1},
        {"/500.jpg", 500, "Retry-After: 120\r\n", -1, -1},
    };
    for (const auto& c : cases) {
        server.Route(c.path, test::HttpTestServer::Status(c.status, "Wait", "later", c.extra));
        SCOPED_TRACE(c.path);
        DownloadRequest request;
        request.Url = server.Url(c.path);
        request.TempFile = dir.str() + "1.tmp";
        const DownloadResult result = DownloadToFile(request);
        EXPECT_EQ(result.outcome, DownloadOutcome::HttpStatus);
        EXPECT_EQ(result.status, c.status);
        if (c.least < 0) {
            EXPECT_FALSE(result.pauseSeconds);
        } else {
            // ASSERT leaves the test here, so the lines below never read an empty optional.
            ASSERT_TRUE(result.pauseSeconds);
            EXPECT_GE(*result.pauseSeconds, c.least);
            EXPECT_LE(*result.pauseSeconds, c.most);
        }
    }
}

TEST(OperatorPause, APauseEndsAfterItsLengthAcrossTheTickWrap) {
    CameraPauses pauses;
    // 65'536 ms are left before the counter wraps, so the end of a 120 s pause lies at tick
    // 54'464, a smaller number than the start. Only an unsigned difference of ticks gets this
    // right.
    const std::uint32_t start = 0xFFFF'0000u; // wraps 65.5 s later
    pauses.Note("http://a/1.jpg", start, 1000, 120);
    // Arguments of Note are the tick, the Unix time and the length: 1000 + 120 gives the time
    // reported, while the ticks decide whether the pause still holds. It holds at 119'999 ms and
    // is over at 120'000.
    EXPECT_EQ(pauses.PausedUntil("http://a/1.jpg", start), std::optional<std::time_t>(1120));
    EXPECT_EQ(pauses.PausedUntil("http://a/1.jpg", start + 119'999), 1120);
    EXPECT_EQ(pauses.PausedUntil("http://a/1.jpg", start + 120'000), std::nullopt);
    EXPECT_EQ(pauses.PausedUntil("http://a/2.jpg", start), std::nullopt);
    // Asked at `start` again, where a surviving pause of 120 s would still hold, so this shows
    // that a length of zero leaves none.
    pauses.Note("http://a/1.jpg", start, 1000, 0);
    EXPECT_EQ(pauses.PausedUntil("http://a/1.jpg", start), std::nullopt);
}

TEST_F(SessionMannersTest, ACameraThatAskedForAPauseIsLeftAloneAndItsHealthUntouched) {
    settings.Layout = 4;
    ticks.now = 1'000'000;
    const struct {
        const char* name;
        long status;
        std::optional<std::int64_t> pause;
    } cases[] = {
        {"429 with seconds", 429, 120},
        {"503 with a date", 503, 300},
        {"429 without", 429, kTooManyRequestsPauseSeconds},
    };
    // A camera of its own matters because each case ends with a 404 for slot 1, and the next case
    // expects no health record for its camera.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on a camera of its own in slot 1.
        settings.SlotWebcam[StoredSlot(4, 1)] = int(&c - cases) + 30;
        const std::string url = catalogue.Row(settings.SlotWebcam[StoredSlot(4, 1)]).PictureUrl;
        launcher.started.clear();
        engine.StartRefreshRound();
        ASSERT_EQ(launcher.started.size(), 4u);
        // Taken before the answer, and the clock is read again afterwards: the engine's own
        // reading of the system time must lie between the two.
        const std::time_t asked = std::time(nullptr);
        AnswerPause(0, c.status, c.pause);
        EXPECT_EQ(health.Of(settings.SlotWebcam[StoredSlot(4, 1)], url), nullptr);
        // A pause is reported in the slot's status as a time, not as a failure.
        const SlotStatus* status = engine.StatusOf(4, 1);
        ASSERT_TRUE(status->PausedUntil);
        EXPECT_GE(*status->PausedUntil, asked + *c.pause);
        EXPECT_LE(*status->PausedUntil, std::time(nullptr) + *c.pause);
        EXPECT_FALSE(status->LastFailed);
        // A 404 asks for no pause, so slots 2 to 4 stay in the rounds that follow.
        for (std::size_t i = 1; i < 4; ++i)
            test::EndDownload(launcher.started.at(i), DownloadOutcome::HttpStatus, "", 404);

        // Until the time, rounds ask the other cameras only.
        const std::uint32_t asking = ticks.now;
        for (const std::uint32_t after :
             {std::uint32_t(1000), std::uint32_t(*c.pause * 1000 - 1)}) {
            ticks.now = asking + after;
            launcher.started.clear();
            engine.StartRefreshRound();
            ASSERT_EQ(launcher.started.size(), 3u);
            for (const auto& s : launcher.started)
                EXPECT_NE(s.request.Slot, 1);
            for (std::size_t i = 0; i < 3; ++i)
                test::EndDownload(launcher.started.at(i), DownloadOutcome::HttpStatus, "", 404);
        }
        ticks.now = asking + std::uint32_t(*c.pause * 1000);
        launcher.started.clear();
        engine.StartRefreshRound();
        EXPECT_EQ(launcher.started.size(), 4u);
        // Slot 1 comes first in a round, which is also why AnswerPause took index 0 above.
        EXPECT_EQ(launcher.started.at(0).request.Url, url);
        for (std::size_t i = 0; i < launcher.started.size(); ++i)
            test::EndDownload(launcher.started.at(i), DownloadOutcome::HttpStatus, "", 404);
    }
}

TEST_F(SessionMannersTest, AFiveHundredAndThreeWithoutRetryAfterIsAnOrdinaryFailure) {
    settings.Layout = 1;
    engine.StartRefreshRound();
    AnswerPause(0, 503, std::nullopt);
    const SlotStatus* status = engine.StatusOf(1, 1);
    EXPECT_FALSE(status->PausedUntil);
    EXPECT_TRUE(status->LastFailed);
    EXPECT_EQ(status->Failure, "HTTP 503");
    const int row = settings.SlotWebcam[StoredSlot(1, 1)];
    ASSERT_NE(health.Of(row, catalogue.Row(row).PictureUrl), nullptr);
    // The clock has not moved since the failure, so this round shows that no pause at all was
    // noted.
    launcher.started.clear();
    engine.StartRefreshRound();
    EXPECT_EQ(launcher.started.size(), 1u);
}

TEST_F(SessionMannersTest, APausedCameraWithoutAPictureDoesNotHoldBackTheWallpaper) {
    settings.Layout = 4;
    engine.StartRefreshRound();
    // Slot 1 has never had a picture and will not get one this round. If the engine waited for it,
    // the other three pictures would not reach the wallpaper.
    AnswerPause(0, 429, 60);
    for (std::size_t i = 1; i < 4; ++i)
        test::EndDownload(launcher.started.at(i), DownloadOutcome::Complete, "jpeg");
    EXPECT_TRUE(engine.MayCompose(4));
    // One composition for the whole round, not one for each picture that arrives.
    EXPECT_EQ(composer.composed, std::vector<int>{4});
}

} // namespace
} // namespace orvenda
