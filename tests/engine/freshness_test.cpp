// How long a server says its picture stays as it is, and how long a slot is left alone.
#include "engine/freshness.h"

#include <gtest/gtest.h>

namespace orvenda {
namespace {

// Each case is fed as one answer, and the lifetime is worked out in seconds. Age is taken off
// max-age and the result stops at 0: 300 less 100 gives 200, while 300 less 1000 gives 0, not
// -700.
TEST(Freshness, TheLifetimeAnAnswerGives) {
    // Tue, 15 Dec 2026 10:00:00 GMT
    const std::time_t arrived = 1797328800;
    // Where Expires counts, the sender's own Date is the base if there is one: 09:01 less 09:00
    // gives 60, though both lie before the arrival at 10:00. A count too long for 64 bits is
    // capped at 2^40 rather than wrapped or refused.
    const struct {
        const char* what;
        std::vector<std::string> lines;
        std::int64_t seconds;
    } cases[] = {
        {"nothing said", {}, 0},
        {"max-age", {"Cache-Control: public, max-age=300"}, 300},
        {"max-age quoted, other case", {"cache-control: MAX-AGE=\"60\""}, 60},
        {"max-age before Expires",
         {"Cache-Control: max-age=30", "Expires: Tue, 15 Dec 2026 11:00:00 GMT"},
         30},
        {"the stricter of two max-ages",
         {"Cache-Control: max-age=600", "Cache-Control: max-age=20"},
         20},
        {"less its age", {"Cache-Control: max-age=300", "Age: 100"}, 200},
        {"older than its max-age", {"Cache-Control: max-age=300", "Age: 1000"}, 0},
        {"no-cache", {"Cache-Control: no-cache, max-age=300"}, 0},
        {"no-store", {"Cache-Control: max-age=300, no-store"}, 0},
        {"max-age not a count", {"Cache-Control: max-age=soon"}, 0},
        {"max-age without a value", {"Cache-Control: max-age"}, 0},
        {"negative max-age", {"Cache-Control: max-age=-5"}, 0},
        {"other directives only: Expires counts",
         {"Cache-Control: public", "Date: Tue, 15 Dec 2026 10:00:00 GMT",
          "Expires: Tue, 15 Dec 2026 10:02:00 GMT"},
         120},
        {"Expires against Date, not the local clock",
         {"Date: Tue, 15 Dec 2026 09:00:00 GMT", "Expires: Tue, 15 Dec 2026 09:01:00 GMT"},
         60},
        {"Expires without Date: against the arrival",
         {"Expires: Tue, 15 Dec 2026 10:05:00 GMT"},
         300},
        {"Expires in the past", {"Expires: Tue, 15 Dec 2026 09:00:00 GMT"}, 0},
        {"Expires not a date", {"Expires: 0"}, 0},
        {"a year's max-age",
         {"Cache-Control: max-age=99999999999999999999999"},
         std::int64_t{1} << 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResponseHeaders headers;
        headers.AddLine("HTTP/1.1 200 OK");
        for (const auto& line : c.lines)
            headers.AddLine(line);
        EXPECT_EQ(FreshnessLifetimeSeconds(headers, arrived), c.seconds);
    }
}

// The result is the smaller of the lifetime in milliseconds and ten refresh intervals: 3600 s is
// 3,600,000 ms, but ten times 10,000 ms allows only 100,000.
TEST(Freshness, ASlotIsLeftAloneForTheLifetimeButNeverMoreThanTenRefreshes) {
    EXPECT_EQ(LeaveAloneMs(0, 10'000), 0u);
    EXPECT_EQ(LeaveAloneMs(-3, 10'000), 0u);
    EXPECT_EQ(LeaveAloneMs(60, 10'000), 60'000u);
    EXPECT_EQ(LeaveAloneMs(3600, 10'000), 100'000u);
    // The bound has to be applied before narrowing to 32 bits, since 2^40 times 1000 is a multiple
    // of 2^32 and would be cut to 0.
    EXPECT_EQ(LeaveAloneMs(std::int64_t{1} << 40, 600'000), 6'000'000u);
    EXPECT_EQ(LeaveAloneMs(60, 0), 0u) << "without a timer, no bound but none";
}

TEST(Freshness, SlotsAreFreshForTheirOwnAddressUntilTheWindowEnds) {
    SlotFreshness fresh;
    const std::string url = "http://127.0.0.1/cam.jpg";
    EXPECT_FALSE(fresh.Fresh(3, url, 0, 10'000)) << "nothing noted";
    // The note is made 4096 ms before the 32-bit tick count wraps, so the next checks hold only if
    // elapsed time is an unsigned difference. The window is half open: fresh at 59,999 ms, no
    // longer at 60,000.
    fresh.Note(3, url, 0xFFFF'F000u, 60); // just before the tick count wraps
    EXPECT_TRUE(fresh.Fresh(3, url, 0xFFFF'F000u + 59'999u, 10'000));
    EXPECT_FALSE(fresh.Fresh(3, url, 0xFFFF'F000u + 60'000u, 10'000));
    EXPECT_FALSE(fresh.Fresh(3, "http://127.0.0.1/other.jpg", 0xFFFF'F001u, 10'000));
    EXPECT_FALSE(fresh.Fresh(4, url, 0xFFFF'F001u, 10'000)) << "another slot";
    EXPECT_FALSE(fresh.Fresh(3, url, 0xFFFF'F001u + 30'000u, 2'000)) << "ten refreshes of 2 s";
    // The zero lifetime must replace the earlier note. Tick 6 is only 4102 ms after that one, so
    // its 60 s would still make the slot fresh.
    fresh.Note(3, url, 5, 0);
    EXPECT_FALSE(fresh.Fresh(3, url, 6, 10'000)) << "an answer without a lifetime";
    // Numbers just outside the slot range, -1 and StoredSlotCount itself, answer false like a slot
    // without a note.
    EXPECT_FALSE(fresh.Fresh(-1, url, 6, 10'000));
    EXPECT_FALSE(fresh.Fresh(StoredSlotCount, url, 6, 10'000));
}

} // namespace
} // namespace orvenda
