#pragma once

#include <cstdint>

namespace orvenda {

// A millisecond tick count that wraps at 2^32, like the system tick count of old. The refresh
// timer measures intervals with it; tests substitute a clock they can move.
class TickSource {
public:
    virtual ~TickSource() = default;
    virtual std::uint32_t Now() = 0;
};

// Milliseconds since boot from the monotonic clock, truncated to 32 bits.
class MonotonicTickSource final : public TickSource {
public:
    std::uint32_t Now() override;
};

} // namespace orvenda
