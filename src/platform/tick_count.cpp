/*
 * Reads the monotonic clock as 32-bit milliseconds.
 */
#include "platform/tick_count.h"

#include <time.h>

namespace orvenda {

std::uint32_t MonotonicTickSource::Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Summed in 64 bits, then cut: 4294968 s is 4294968000 ms, which wraps to 704.
    const auto ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                    static_cast<std::uint64_t>(ts.tv_nsec) / 1'000'000u;
    return static_cast<std::uint32_t>(ms);
}

} // namespace orvenda
