// The refresh choices: what the stored refresh values mean, how the window labels them,
// and the defaults. The refresh engine's timer decides with these intervals.
#pragma once

#include <QtGlobal> // QT_TRANSLATE_NOOP marks the window's words for the translations

#include <array>
#include <cstdint>

namespace orvenda {

struct RefreshChoice {
    int value; // as Settings::Refresh and "RefreshTime" hold it: not a number of minutes
    std::uint32_t intervalMs; // the time between two timer rounds
    const char* label;        // under the choice's radio in the window
    const char* spokenName;   // the radio's accessible name
};

inline constexpr std::array<RefreshChoice, 4> kRefreshChoices{{
    {1, 10'000, QT_TRANSLATE_NOOP("RefreshChoice", "10sec"),
     QT_TRANSLATE_NOOP("RefreshChoice", "Refresh every 10 seconds")},
    {3, 60'000, QT_TRANSLATE_NOOP("RefreshChoice", "1min"),
     QT_TRANSLATE_NOOP("RefreshChoice", "Refresh every minute")}, // one minute, not three
    {10, 180'000, QT_TRANSLATE_NOOP("RefreshChoice", "3min"),
     QT_TRANSLATE_NOOP("RefreshChoice", "Refresh every 3 minutes")},
    {30, 600'000, QT_TRANSLATE_NOOP("RefreshChoice", "10min"),
     QT_TRANSLATE_NOOP("RefreshChoice", "Refresh every 10 minutes")},
}};

// The defaults, both here: a first run (no settings file yet) refreshes every 10 seconds; an
// existing settings file without a readable "RefreshTime" reads as 10 (every 3 minutes).
inline constexpr int kFirstRunRefreshChoice = 1;
inline constexpr int kUnreadRefreshChoice = 10;

// Timer interval of a refresh value in ms, or 0 when the value is no choice ("never").
std::uint32_t RefreshIntervalMs(int refreshTime);

} // namespace orvenda
