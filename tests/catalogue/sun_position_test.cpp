#include "catalogue/sun_position.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>

namespace orvenda {
namespace {

using namespace std::chrono;

// Seconds since the epoch of a UTC date and time.
std::int64_t Utc(int y, unsigned m, unsigned d, int hour = 0, int minute = 0, int second = 0) {
    const sys_seconds t =
        sys_days{year{y} / month{m} / day{d}} + hours{hour} + minutes{minute} + seconds{second};
    return t.time_since_epoch().count();
}

struct Place {
    double Latitude;
    double Longitude;
};

constexpr Place kGreenwich{51.4779, -0.0015};
constexpr Place kNewYork{40.7128, -74.0060};
constexpr Place kSydney{-33.8688, 151.2093};
constexpr Place kQuito{-0.1807, -78.4678};
constexpr Place kNorth70{70.0, 25.0};
// Either side of the date line: Suva (Fiji) east of it, Apia (Samoa) west of it.
constexpr Place kSuva{-18.1416, 178.4419};
constexpr Place kApia{-13.8333, -171.7667};

struct AltitudeCase {
    const char* name;
    Place place;
    std::int64_t utc;
    double expected; // geometric altitude of the sun's centre, degrees
};

void PrintTo(const AltitudeCase& c, std::ostream* out) {
    *out << c.name;
}

class SunAltitudeTable : public testing::TestWithParam<AltitudeCase> {};

TEST_P(SunAltitudeTable, MatchesTheEphemeris) {
    const AltitudeCase& c = GetParam();
    EXPECT_NEAR(SunAltitude(c.place.Latitude, c.place.Longitude, c.utc), c.expected, 0.1);
}

// Reference altitudes from a full VSOP87 ephemeris (PyEphem, refraction off); the noon values
// agree with 90 deg - |latitude - declination| of the almanac.
INSTANTIATE_TEST_SUITE_P(
    Published, SunAltitudeTable,
    testing::Values(
        AltitudeCase{"GreenwichNoonJune", kGreenwich, Utc(2024, 6, 20, 12, 1, 40), 61.959},
        AltitudeCase{"GreenwichNoonDecember", kGreenwich, Utc(2024, 12, 21, 11, 58), 15.081},
        AltitudeCase{"GreenwichNoonEquinox", kGreenwich, Utc(2024, 3, 20, 12, 7, 30), 38.669},
        AltitudeCase{"GreenwichMidnightJune", kGreenwich, Utc(2024, 6, 21), -15.085},
        AltitudeCase{"NewYorkNoonDecember", kNewYork, Utc(2024, 12, 21, 16, 54), 25.847},
        AltitudeCase{"NewYorkMidnightDecember", kNewYork, Utc(2024, 12, 21), -27.181},
        AltitudeCase{"SydneyNoonJune", kSydney, Utc(2024, 6, 21, 1, 59), 32.689},
        AltitudeCase{"QuitoNoonEquinox", kQuito, Utc(2024, 3, 20, 17, 21), 89.584},
        AltitudeCase{"North70MidnightSunJune", kNorth70, Utc(2024, 6, 21, 22, 20), 3.433},
        AltitudeCase{"North70NoonDecember", kNorth70, Utc(2024, 12, 21, 10, 20), -3.441},
        // Local noon of Suva is just after midnight UTC, Apia's the evening before.
        AltitudeCase{"SuvaNoon", kSuva, Utc(2024, 12, 21, 0, 0), 84.610},
        AltitudeCase{"SuvaNight", kSuva, Utc(2024, 12, 21, 12, 0), -48.407},
        AltitudeCase{"ApiaNoon", kApia, Utc(2024, 12, 20, 23, 25), 80.395},
        AltitudeCase{"ApiaNight", kApia, Utc(2024, 12, 21, 12, 0), -51.779}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SunAltitude, TheDateLineIsOneMeridian) {
    for (const std::int64_t t : {Utc(2024, 12, 21, 0, 0), Utc(2024, 6, 1, 7, 30)})
        EXPECT_NEAR(SunAltitude(-17.0, 180.0, t), SunAltitude(-17.0, -180.0, t), 1e-9);
    // A degree of longitude is four minutes of the sun's course, across the line as anywhere.
    const std::int64_t t = Utc(2024, 12, 21, 3, 0);
    EXPECT_NEAR(SunAltitude(-17.0, 179.5, t), SunAltitude(-17.0, -179.5, t - 4 * 60), 0.01);
}

struct DaylightSpan {
    const char* name;
    Place place;
    std::int64_t from;
    bool daylight;                      // at `from`
    std::optional<std::int64_t> change; // the next sunrise or sunset after `from`
};

void PrintTo(const DaylightSpan& c, std::ostream* out) {
    *out << c.name;
}

class DaylightChanges : public testing::TestWithParam<DaylightSpan> {};

TEST_P(DaylightChanges, FindTheNextSunriseOrSunsetToTheMinute) {
    const DaylightSpan& c = GetParam();
    const double lat = c.place.Latitude;
    const double lon = c.place.Longitude;
    EXPECT_EQ(IsDaylight(lat, lon, c.from), c.daylight);
    const std::optional<std::int64_t> change = NextDaylightChange(lat, lon, c.from);
    ASSERT_EQ(change.has_value(), c.change.has_value());
    if (!change)
        return;
    EXPECT_NEAR(double(*change), double(*c.change), 60.0);
    // The second found is the first of the new state.
    EXPECT_NE(IsDaylight(lat, lon, *change), c.daylight);
    EXPECT_EQ(IsDaylight(lat, lon, *change - 1), c.daylight);
}

// Sunrise and sunset with the sun's centre at -0.833 deg, from the same ephemeris; London's
// midsummer sunrise is 04:43 BST and sunset 21:21 BST, New York's midwinter 07:17 and
// 16:32 EST.
INSTANTIATE_TEST_SUITE_P(
    Published, DaylightChanges,
    testing::Values(
        DaylightSpan{"GreenwichSunriseJune", kGreenwich, Utc(2024, 6, 21), false,
                     Utc(2024, 6, 21, 3, 42, 52)},
        DaylightSpan{"GreenwichSunsetJune", kGreenwich, Utc(2024, 6, 20, 12), true,
                     Utc(2024, 6, 20, 20, 20, 47)},
        DaylightSpan{"NewYorkSunriseDecember", kNewYork, Utc(2024, 12, 21), false,
                     Utc(2024, 12, 21, 12, 16, 49)},
        DaylightSpan{"NewYorkSunsetDecember", kNewYork, Utc(2024, 12, 21, 16, 54), true,
                     Utc(2024, 12, 21, 21, 32, 1)},
        DaylightSpan{"SydneySunsetJune", kSydney, Utc(2024, 6, 21, 1, 59), true,
                     Utc(2024, 6, 21, 6, 53, 55)},
        // Across the date line, sunrise falls on the UTC day before the local one.
        DaylightSpan{"SuvaSunrise", kSuva, Utc(2024, 12, 21, 10), false,
                     Utc(2024, 12, 21, 17, 28, 7)},
        DaylightSpan{"SuvaSunset", kSuva, Utc(2024, 12, 21, 0, 0), true,
                     Utc(2024, 12, 21, 6, 40, 56)},
        DaylightSpan{"ApiaSunrise", kApia, Utc(2024, 12, 21, 10), false,
                     Utc(2024, 12, 21, 16, 57, 12)},
        DaylightSpan{"ApiaSunset", kApia, Utc(2024, 12, 20, 23, 25), true,
                     Utc(2024, 12, 21, 5, 53, 30)},
        // The midnight sun and the polar night: no change within two days.
        DaylightSpan{"North70PolarDay", kNorth70, Utc(2024, 6, 20, 22), true, std::nullopt},
        DaylightSpan{"North70PolarNight", kNorth70, Utc(2024, 12, 20, 10), false, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Daylight, HoldsAllDayInThePolarDayAndNeverInThePolarNight) {
    for (int minute = 0; minute < 24 * 60; minute += 10) {
        SCOPED_TRACE(minute);
        EXPECT_TRUE(
            IsDaylight(kNorth70.Latitude, kNorth70.Longitude, Utc(2024, 6, 21) + minute * 60));
        EXPECT_FALSE(
            IsDaylight(kNorth70.Latitude, kNorth70.Longitude, Utc(2024, 12, 21) + minute * 60));
    }
}

TEST(Daylight, StartsAtTheStandardSunriseAltitude) {
    // The sun's centre a little below the horizon is still daylight (refraction and its
    // radius show its upper edge); lower than -0.833 deg it is night.
    const std::int64_t sunrise = Utc(2024, 6, 21, 3, 42, 52);
    EXPECT_LT(SunAltitude(kGreenwich.Latitude, kGreenwich.Longitude, sunrise + 120), 0.0);
    EXPECT_TRUE(IsDaylight(kGreenwich.Latitude, kGreenwich.Longitude, sunrise + 120));
    EXPECT_FALSE(IsDaylight(kGreenwich.Latitude, kGreenwich.Longitude, sunrise - 120));
}

} // namespace
} // namespace orvenda
