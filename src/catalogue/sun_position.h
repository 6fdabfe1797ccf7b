// Where the sun stands for a camera: its altitude from the camera's coordinates and the UTC
// time, with the low-precision solar formulas of NOAA's solar calculator (within about a minute
// of arc from 1900 to 2100, far finer than daylight needs). No time-zone data is involved.
#pragma once

#include <cstdint>
#include <optional>

namespace orvenda {

// The sun's geometric altitude in degrees above the horizon (negative below it), without
// refraction. latitude and longitude in decimal degrees, north and east positive; utcSeconds
// since the epoch.
double SunAltitude(double latitude, double longitude, std::int64_t utcSeconds);

// The altitude of the sun's centre at sunrise and sunset: -0.833 deg, 0.567 deg of refraction at
// the horizon plus the sun's radius of 0.266 deg, the usual definition of sunrise, so that
// daylight starts when the sun's upper edge appears.
inline constexpr double kSunriseAltitude = -0.833;

// Whether the sun is up at the place (its altitude above kSunriseAltitude).
bool IsDaylight(double latitude, double longitude, std::int64_t utcSeconds);

// How far ahead NextDaylightChange looks, and the step with which it looks.
inline constexpr std::int64_t kDaylightChangeHorizon = 48 * 60 * 60;
inline constexpr std::int64_t kDaylightChangeStep = 5 * 60;

// The first second after utcSeconds at which IsDaylight differs from its value at utcSeconds
// (the next sunrise at night, the next sunset by day), found by stepping kDaylightChangeStep at
// a time and halving the step it falls in; nullopt when there is none within
// kDaylightChangeHorizon (polar day or polar night). A day or night shorter than the step, as
// the sun grazes the horizon near the polar circles, may go unseen.
std::optional<std::int64_t> NextDaylightChange(double latitude, double longitude,
                                               std::int64_t utcSeconds);

} // namespace orvenda
