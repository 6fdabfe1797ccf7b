#pragma once

#include "engine/response_headers.h"
#include "settings/settings.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <string>

namespace orvenda {

// How long a picture stays as it is, by what its server said, and how long a slot is
// therefore left alone.
//
// The rule: an answer's lifetime is its "Cache-Control: max-age" in seconds; without one, its
// "Expires" less its "Date" (or less the time it arrived, without a Date); less its "Age".
// "no-cache", "no-store", a max-age that is not a number and an Expires that is not a date
// give none. A slot whose latest picture arrived less than its lifetime ago is not asked
// again, but never for longer than ten times the refresh interval, so that a wrong header
// (a year's max-age, a far Expires) costs at most ten rounds of that slot. A user's choice
// of webcam is always fetched.

// The lifetime of an answer in seconds, from the moment it arrived (a Unix time), 0 when it
// gives none.
std::int64_t FreshnessLifetimeSeconds(const ResponseHeaders& headers, std::time_t arrived);

// How long a slot is left alone after a picture with the given lifetime arrived, in
// milliseconds: the lifetime bounded by ten refresh intervals.
std::uint32_t LeaveAloneMs(std::int64_t lifetimeSeconds, std::uint32_t refreshIntervalMs);

// When each stored slot's picture was last known to be current, and for how long; in memory
// only, so a start of the program asks every camera once.
class SlotFreshness {
public:
    // A picture of url arrived, or was confirmed, at tick `now` with this lifetime.
    void Note(int storedSlot, const std::string& url, std::uint32_t now,
              std::int64_t lifetimeSeconds);
    // Whether the stored slot's picture of url cannot have changed by tick `now`.
    bool Fresh(int storedSlot, const std::string& url, std::uint32_t now,
               std::uint32_t refreshIntervalMs) const;

private:
    struct Entry {
        std::string url;
        std::uint32_t since = 0;
        std::int64_t lifetimeSeconds = 0;
    };
    std::array<Entry, StoredSlotCount> entries_;
};

} // namespace orvenda
