/*
 * Turns a 429 or 503 answer into a wait in seconds and remembers waits by address.
 * PauseAskedSeconds reads and caps the wait, Note stores it, and PausedUntil looks it up. Ticks
 * decide whether a pause still runs; the wall-clock end is only handed back, so changing the
 * system clock does not alter its length.
 */
#include "engine/operator_pause.h"

#include "platform/ascii_text.h"

#include <algorithm>
#include <curl/curl.h>

namespace orvenda {

namespace {

std::optional<std::int64_t> RetryAfterSeconds(const std::string& value, std::time_t arrived) {
    const std::string_view text = AsciiTrimmed(value, " \t");
    if (text.empty())
        return std::nullopt;
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        std::int64_t n = 0;
        // Capping each step at 3601 keeps a long run of digits from overflowing; PauseAskedSeconds
        // then cuts it to 3600.
        for (const char c : text)
            n = std::min<std::int64_t>(kLongestPauseSeconds + 1, n * 10 + (c - '0'));
        return n;
    }
    const std::time_t date = curl_getdate(std::string(text).c_str(), nullptr);
    if (date == -1)
        return std::nullopt;
    // A past date gives 0, not none, so a 429 carrying one does not get the 300-second default.
    return std::max<std::int64_t>(0, std::int64_t(date) - std::int64_t(arrived));
}

} // namespace

std::optional<std::int64_t> PauseAskedSeconds(long status, const ResponseHeaders& headers,
                                              std::time_t arrived) {
    if (status != 429 && status != 503)
        return std::nullopt;
    const auto value = headers.Value("Retry-After");
    std::optional<std::int64_t> seconds = value ? RetryAfterSeconds(*value, arrived) : std::nullopt;
    if (!seconds && status == 429)
        seconds = kTooManyRequestsPauseSeconds;
    if (seconds)
        seconds = std::min(*seconds, kLongestPauseSeconds);
    return seconds;
}

void CameraPauses::Note(const std::string& url, std::uint32_t now, std::time_t wallNow,
                        std::int64_t seconds) {
    seconds = std::clamp<std::int64_t>(seconds, 0, kLongestPauseSeconds);
    // The latest answer replaces any earlier pause, even a longer one. The clamp keeps the length
    // within 3600000 ms, which fits 32 bits.
    pauses_[url] = {now, std::uint32_t(seconds * 1000), wallNow + std::time_t(seconds)};
}

std::optional<std::time_t> CameraPauses::PausedUntil(const std::string& url,
                                                     std::uint32_t now) const {
    // A zero-length pause is over at once, as 0 >= 0.
    const auto found = pauses_.find(url);
    // Ticks wrap: the time since the pause began is a plain difference.
    if (found == pauses_.end() || now - found->second.sinceTick >= found->second.lengthMs)
        return std::nullopt;
    return found->second.until;
}

} // namespace orvenda
