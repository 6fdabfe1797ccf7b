// The cameras' health record: when a camera counts as marked, what clears the mark, and that
// the record survives a restart and a kill while it is replaced.
#include "catalogue/webcam_health.h"

#include "fakes/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace orvenda {
namespace {

constexpr std::int64_t kHour = 60 * 60;
constexpr std::int64_t kDay = 24 * kHour;
constexpr std::int64_t kStart = 1'765'000'000; // 6 Dec 2025, 05:46:40 UTC
const std::string kUrl = "https://cams.example/a.jpg";

// The lambda holds a pointer to this object, so a test sets the time by changing `now`, and the
// next reading sees it. The clock must stay in place and outlive the health record that was given
// its function.
struct Clock {
    std::int64_t now = kStart;
    WallClock Get() {
        return [this] { return now; };
    }
};

// What a run of downloads leaves: 'P' a picture, 'F' a failure, each after `gap` seconds.
struct MarkCase {
    const char* name;
    const char* downloads;
    // Read from left to right, one letter per download.
    std::int64_t gap;
    bool marked;
};

class HealthMarks : public testing::TestWithParam<MarkCase> {};

TEST_P(HealthMarks, FollowThreeFailuresOverADayWithoutAPicture) {
    const MarkCase& c = GetParam();
    Clock clock;
    WebcamHealth health({}, clock.Get());
    for (const char* d = c.downloads; *d; ++d) {
        // Time moves before each download, so n failures in a row span n - 1 gaps. Three with a
        // gap of half a day lie 86400 seconds apart from first to last, which is just enough; with
        // one second less per gap it is 86398 and gives no mark.
        clock.now += c.gap;
        if (*d == 'P')
            health.NotePicture(7, kUrl);
        else
            health.NoteFailure(7, kUrl, "HTTP 404");
    }
    EXPECT_EQ(health.MarkedSince(7, kUrl).has_value(), c.marked);
    // A record belongs to a row and an address together; a match in only one of them must not pass
    // the mark on.
    EXPECT_FALSE(health.MarkedSince(8, kUrl)) << "another row knows nothing";
    EXPECT_FALSE(health.MarkedSince(7, "https://cams.example/b.jpg")) << "another address";
}

// Each condition is missed on its own: two failures over two days are too few, and ten failures 10
// seconds apart span only 90 seconds. After a picture the count starts again, so "FFFPFF" has two
// failures and "FFFPFFF" three. The names become parts of test names, so they must be unique and
// free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Table, HealthMarks,
    testing::Values(MarkCase{"ThreeFailuresOverADay", "FFF", kDay / 2, true},
                    MarkCase{"ThreeFailuresWithinADay", "FFF", kDay / 2 - 1, false},
                    MarkCase{"TwoFailuresOverTwoDays", "FF", 2 * kDay, false},
                    MarkCase{"ManyQuickFailures", "FFFFFFFFFF", 10, false},
                    MarkCase{"APictureClearsTheMark", "FFFP", kDay, false},
                    MarkCase{"FailuresAfterAPictureCountAnew", "FFFPFF", kDay, false},
                    MarkCase{"AndMarkAgain", "FFFPFFF", kDay, true},
                    MarkCase{"AfterAPicture", "PFFF", kDay, true}),
    [](const testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.name); });

TEST(WebcamHealth, TheMarkGivesTheLastPictureOrTheFirstFailure) {
    Clock clock;
    WebcamHealth health({}, clock.Get());
    // Noted before the clock moves, so the first failure falls exactly on kStart and the third two
    // days later.
    health.NoteFailure(1, kUrl, "time-out");
    for (int i = 0; i < 2; ++i) {
        clock.now += kDay;
        health.NoteFailure(1, kUrl, "not a picture");
    }
    EXPECT_EQ(health.MarkedSince(1, kUrl), kStart) << "never a picture: since the first failure";
    ASSERT_NE(health.Of(1, kUrl), nullptr);
    EXPECT_EQ(health.Of(1, kUrl)->Failures, 3);
    // The reason is that of the latest failure; the earlier "time-out" is overwritten.
    EXPECT_EQ(health.Of(1, kUrl)->Why, "not a picture");

    clock.now += kHour;
    health.NotePicture(1, kUrl);
    const std::int64_t picture = clock.now;
    EXPECT_FALSE(health.MarkedSince(1, kUrl));
    for (int i = 0; i < 3; ++i) {
        clock.now += kDay;
        health.NoteFailure(1, kUrl, "HTTP 500");
    }
    // With a picture on record the mark counts from that picture, not from the first failure after
    // it, which came a day later.
    EXPECT_EQ(health.MarkedSince(1, kUrl), picture);

    // A new address for the row (a mended webcams.ini) starts a new record.
    health.NoteFailure(1, "https://cams.example/new.jpg", "HTTP 404");
    EXPECT_FALSE(health.MarkedSince(1, "https://cams.example/new.jpg"));
    // A row has one record only: noting the new address drops the one kept under the old.
    EXPECT_EQ(health.Of(1, kUrl), nullptr);
}

TEST(WebcamHealth, MarkedRowsAreThoseOfTheCatalogueAtTheirAddresses) {
    const WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    Clock clock;
    WebcamHealth health({}, clock.Get());
    for (int i = 0; i < 3; ++i) {
        health.NoteFailure(4, catalogue.Row(4).PictureUrl, "HTTP 404");
        health.NoteFailure(9, catalogue.Row(9).PictureUrl, "HTTP 404");
        health.NoteFailure(11, "https://moved.example/x.jpg", "HTTP 404"); // an old address
        health.NoteFailure(500, "https://gone.example/x.jpg", "HTTP 404"); // no such row
        clock.now += kDay;
    }
    // All four rows have failed three times over two days. Row 11 is left out because the
    // catalogue has another address for it, row 500 because the catalogue has no such row.
    EXPECT_EQ(health.MarkedRows(catalogue), (std::set<int>{4, 9}));
}

TEST(WebcamHealth, TheRecordSurvivesARestartAndIsWrittenOnlyWhenChanged) {
    test::TempDir dir;
    const std::string file = dir.str() + "webcam-health.ini";
    Clock clock;
    {
        // The inner scope ends this object before the next one reads the file, as a restart would.
        WebcamHealth health(file, clock.Get());
        health.Load(); // no file yet
        for (int i = 0; i < 3; ++i) {
            health.NoteFailure(2, kUrl, "could not connect");
            clock.now += kDay;
        }
        // The clock was moved after each of the three failures, so this picture is noted at kStart
        // plus three days, the time expected after the reload.
        health.NotePicture(3, "https://cams.example/3.jpg");
        health.Save();
    }
    WebcamHealth again(file, clock.Get());
    again.Load();
    EXPECT_EQ(again.MarkedSince(2, kUrl), kStart);
    ASSERT_NE(again.Of(3, "https://cams.example/3.jpg"), nullptr);
    EXPECT_EQ(again.Of(3, "https://cams.example/3.jpg")->LastPicture, kStart + 3 * kDay);
    EXPECT_EQ(again.Of(2, kUrl)->Why, "could not connect");
    // With the file gone, a save that writes without need would show itself by creating it again.
    std::filesystem::remove(file);
    again.Save();
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing changed: nothing written";
    again.NotePicture(2, kUrl);
    again.Save();
    WebcamHealth third(file, clock.Get());
    third.Load();
    EXPECT_FALSE(third.MarkedSince(2, kUrl));
}

TEST(WebcamHealth, ABrokenRecordLosesOnlyWhatItHeld) {
    Clock clock;
    WebcamHealth health({}, clock.Get());
    // Damage stays local: a number that can't be read or is negative becomes 0 while the row
    // stays, a heading that is no number or a section without Url loses that section, and a stray
    // line is skipped. Row 4, the last one, still comes through in full.
    health.ReadText("[2]\nUrl=" + kUrl +
                    "\nFailures=many\nFailingSince=1\nLastPicture=-5\n"
                    "[x]\nUrl=https://a.example/b.jpg\n"
                    "[3]\nFailures=4\n" // no address
                    "junk\n[4]\nUrl=" +
                    kUrl + "\nFailures=3\nFailingSince=100\n");
    ASSERT_NE(health.Of(2, kUrl), nullptr);
    EXPECT_EQ(health.Of(2, kUrl)->Failures, 0);
    EXPECT_EQ(health.Of(2, kUrl)->LastPicture, 0);
    EXPECT_EQ(health.Of(3, kUrl), nullptr);
    // Three failures since second 100, decades before the clock's time, are enough for a mark, so
    // counts read from text weigh as much as those noted live.
    EXPECT_TRUE(health.MarkedSince(4, kUrl));
    EXPECT_EQ(health.Text().find("[x]"), std::string::npos);
}

// The tray and a --check-webcams beside it share the record: a save puts only its own news
// over what the file holds by then, so neither loses what the other noted, one after the other
// or both saving at once.
TEST(WebcamHealth, ASaveMergesWhatAnotherCopySavedMeanwhile) {
    test::TempDir dir;
    const std::string file = dir.str() + "webcam-health.ini";
    Clock clock;
    // Two objects on one file stand in for two processes. Each keeps its own picture of the record
    // from its last Load, and they learn of each other only through the file.
    WebcamHealth tray(file, clock.Get()), check(file, clock.Get());
    tray.NoteFailure(1, kUrl, "HTTP 404");
    tray.Save();
    tray.Load();
    check.Load();
    check.NotePicture(2, kUrl);
    check.NoteFailure(1, kUrl, "time-out");
    check.Save();
    clock.now += kHour;
    tray.NoteFailure(3, kUrl, "HTTP 503"); // the tray's next round, from what it read before
    // The tray still remembers row 1 with one failure, while the file has two by now. Writing its
    // whole memory would set the count back and lose row 2; only row 3 is its own news.
    tray.Save();
    WebcamHealth read(file, clock.Get());
    read.Load();
    ASSERT_NE(read.Of(2, kUrl), nullptr) << "the check's row is kept";
    EXPECT_EQ(read.Of(1, kUrl)->Failures, 2) << "the check's news of a row the tray left alone";
    EXPECT_EQ(read.Of(3, kUrl)->Why, "HTTP 503");

    // Two processes saving rows of their own over and over: every row of both is there.
    std::filesystem::remove(file);
    std::vector<pid_t> children;
    // The children note rows 0 to 39 and 40 to 79 and save after every row, 80 saves in all.
    // Reading, merging and replacing must act as one step, or a save could put back a version that
    // lacks a row the other has just written.
    for (const int first : {0, 40}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            WebcamHealth health(file, [] { return kStart; });
            for (int row = first; row < first + 40; ++row) {
                health.NoteFailure(row, kUrl, "HTTP 503");
                health.Save();
            }
            // Leaves without running the exit handlers or flushing the output buffers copied from
            // the parent, and without going on into the rest of the test.
            _exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        // A child that crashed or failed would leave rows missing for another reason, so this is
        // settled before the record is read.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    read.Load();
    for (int row = 0; row < 80; ++row)
        EXPECT_NE(read.Of(row, kUrl), nullptr) << "row " << row << " lost";
}

// A child keeps replacing the record with ever longer versions until it is killed; whatever
// moment the kill comes at, the record then reads whole, as one of the versions.
TEST(WebcamHealth, AKillWhileTheRecordIsReplacedLeavesAWholeRecord) {
    test::TempDir dir;
    const std::string file = dir.str() + "webcam-health.ini";
    // With the 2000 added below, the kills come about 2, 2.3, 3, 5 and 9 milliseconds after the
    // fork, to hit different moments of a save.
    for (const int delayUs : {0, 300, 1000, 3000, 7000}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::int64_t now = kStart;
            WebcamHealth health(file, [&now] { return now; });
            // Has no end of its own: the child leaves this loop only by being killed, so it never
            // runs the parent's code below.
            for (int round = 0;; ++round) {
                // Every round notes all 60 rows before it saves, so in a whole version they agree:
                // after round 4 each has 5 failures and a reason ending in "round 4". The growing
                // number makes later versions longer.
                for (int row = 0; row < 60; ++row)
                    health.NoteFailure(row, kUrl, "HTTP 503 round " + std::to_string(round));
                now += 1;
                health.Save();
            }
        }
        usleep(useconds_t(delayUs + 2000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Confirms that the child was ended by a signal and had not stopped by itself earlier.
        ASSERT_TRUE(WIFSIGNALED(status));
        if (!std::filesystem::exists(file))
            continue; // killed before its first save
        // The file stays from one delay to the next, so a later child killed before its first save
        // leaves the version of an earlier one, which must read whole as well.
        WebcamHealth health(file, [] { return kStart; });
        health.Load();
        // The rows noted first and last in a round: a missing row means the record was cut, and
        // different counts or reasons mean two versions were mixed.
        const CameraHealth* first = health.Of(0, kUrl);
        const CameraHealth* last = health.Of(59, kUrl);
        ASSERT_NE(first, nullptr) << "delay " << delayUs;
        ASSERT_NE(last, nullptr) << "delay " << delayUs;
        EXPECT_EQ(first->Failures, last->Failures) << "a record cut short";
        EXPECT_EQ(first->Why, last->Why);
    }
}

TEST(NoPictureSinceText, DayAndEnglishMonth) {
    const char* old = std::getenv("TZ");
    // Copied because the pointer from getenv may no longer be valid once setenv changes the
    // variable; afterwards `old` only tells whether it was set.
    const std::string saved = old ? old : "";
    // The day depends on the time zone: six hours behind UTC, kStart is still 23:46 on 5 Dec.
    // tzset makes the C library take up the new value.
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(NoPictureSinceText(kStart), "no picture since 6 Dec");
    // From 6 Dec, 25 days lead to 31 Dec and five more to 5 Jan; the text carries no year and no
    // leading zero.
    EXPECT_EQ(NoPictureSinceText(kStart + 30 * kDay), "no picture since 5 Jan");
    EXPECT_EQ(NoPictureSinceText(0), "no picture since 1 Jan");
    // The environment belongs to the whole process, so it is put back for later tests, and a
    // variable that was not set is removed rather than left empty.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

} // namespace
} // namespace orvenda
