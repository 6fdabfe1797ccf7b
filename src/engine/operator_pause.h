// Operators who ask for a pause: a camera answering 429 (Too Many Requests) or 503 (Service
// Unavailable) with Retry-After is not asked again before that time.
#pragma once

#include "engine/response_headers.h"

#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <string>

namespace orvenda {

// The longest pause an answer can ask for, and the pause of a 429 that names none.
inline constexpr std::int64_t kLongestPauseSeconds = 3600;
inline constexpr std::int64_t kTooManyRequestsPauseSeconds = 300;

// How long, in seconds from `arrived` (a Unix time), an answer with this status asks not to be
// asked again: its Retry-After (seconds, or an HTTP date) for a 429 or a 503, at most
// kLongestPauseSeconds; kTooManyRequestsPauseSeconds for a 429 without one (or with one that
// does not read). None for any other answer, and for a 503 without a Retry-After that reads:
// that is an ordinary failure.
std::optional<std::int64_t> PauseAskedSeconds(long status, const ResponseHeaders& headers,
                                              std::time_t arrived);

// The pauses asked for, by picture address; in memory only.
class CameraPauses {
public:
    // The camera at url asked at tick `now` (wall clock `wallNow`) not to be asked for seconds.
    void Note(const std::string& url, std::uint32_t now, std::time_t wallNow, std::int64_t seconds);
    // When the camera at url may be asked again (wall clock), or none when it may now.
    std::optional<std::time_t> PausedUntil(const std::string& url, std::uint32_t now) const;

private:
    struct Pause {
        std::uint32_t sinceTick = 0;
        std::uint32_t lengthMs = 0;
        std::time_t until = 0;
    };
    std::map<std::string, Pause> pauses_;
};

} // namespace orvenda
