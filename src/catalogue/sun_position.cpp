#include "catalogue/sun_position.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvenda {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

double Sin(double degrees) {
    return std::sin(degrees * kDegree);
}
double Cos(double degrees) {
    return std::cos(degrees * kDegree);
}

// Into [0, range), also for negative values.
double Wrap(double value, double range) {
    const double wrapped = std::fmod(value, range);
    return wrapped < 0 ? wrapped + range : wrapped;
}

struct SolarDay {
    double Declination;    // degrees
    double EquationOfTime; // minutes: true solar time minus mean solar time
};

SolarDay SunAt(std::int64_t utcSeconds) {
    // Julian centuries since J2000.0; UTC stands in for TT, off by about a minute, which moves
    // the sun by less than a thousandth of a degree.
    const double julianDay = double(utcSeconds) / 86400.0 + 2440587.5;
    const double t = (julianDay - 2451545.0) / 36525.0;

    const double meanLongitude = Wrap(280.46646 + t * (36000.76983 + t * 0.0003032), 360.0);
    const double meanAnomaly = 357.52911 + t * (35999.05029 - 0.0001537 * t);
    const double eccentricity = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
    const double centre = Sin(meanAnomaly) * (1.914602 - t * (0.004817 + 0.000014 * t)) +
                          Sin(2 * meanAnomaly) * (0.019993 - 0.000101 * t) +
                          Sin(3 * meanAnomaly) * 0.000289;
    const double node = 125.04 - 1934.136 * t;
    const double apparentLongitude = meanLongitude + centre - 0.00569 - 0.00478 * Sin(node);
    const double meanObliquity =
        23.0 + (26.0 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60.0) / 60.0;
    const double obliquity = meanObliquity + 0.00256 * Cos(node);

    SolarDay day;
    day.Declination = std::asin(Sin(obliquity) * Sin(apparentLongitude)) / kDegree;
    const double y = std::pow(std::tan(obliquity / 2 * kDegree), 2);
    const double e = eccentricity;
    const double l = meanLongitude;
    const double m = meanAnomaly;
    day.EquationOfTime = 4.0 / kDegree *
                         (y * Sin(2 * l) - 2 * e * Sin(m) + 4 * e * y * Sin(m) * Cos(2 * l) -
                          0.5 * y * y * Sin(4 * l) - 1.25 * e * e * Sin(2 * m));
    return day;
}

} // namespace

double SunAltitude(double latitude, double longitude, std::int64_t utcSeconds) {
    const SolarDay sun = SunAt(utcSeconds);
    const double minutesOfDay = double(((utcSeconds % 86400) + 86400) % 86400) / 60.0;
    // Local true solar time: the longitude moves noon by 4 minutes a degree. Wrapping it makes
    // either side of the date line alike, since only the hour angle's cosine matters.
    const double solarMinutes = Wrap(minutesOfDay + sun.EquationOfTime + 4.0 * longitude, 1440.0);
    const double hourAngle = solarMinutes / 4.0 - 180.0;
    const double sinAltitude = Sin(latitude) * Sin(sun.Declination) +
                               Cos(latitude) * Cos(sun.Declination) * Cos(hourAngle);
    return std::asin(std::clamp(sinAltitude, -1.0, 1.0)) / kDegree;
}

bool IsDaylight(double latitude, double longitude, std::int64_t utcSeconds) {
    return SunAltitude(latitude, longitude, utcSeconds) > kSunriseAltitude;
}

std::optional<std::int64_t> NextDaylightChange(double latitude, double longitude,
                                               std::int64_t utcSeconds) {
    const bool now = IsDaylight(latitude, longitude, utcSeconds);
    for (std::int64_t ahead = kDaylightChangeStep; ahead <= kDaylightChangeHorizon;
         ahead += kDaylightChangeStep) {
        std::int64_t after = utcSeconds + ahead;
        if (IsDaylight(latitude, longitude, after) == now)
            continue;
        // The state is `now` at `before` and changed at `after`: halve down to one second.
        std::int64_t before = after - kDaylightChangeStep;
        while (after - before > 1) {
            const std::int64_t middle = before + (after - before) / 2;
            if (IsDaylight(latitude, longitude, middle) == now)
                before = middle;
            else
                after = middle;
        }
        return after;
    }
    return std::nullopt;
}

} // namespace orvenda
