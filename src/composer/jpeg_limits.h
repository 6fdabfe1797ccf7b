#pragma once

#include <cstdint>

namespace orvenda {

// Limits for pictures from outside. A header can claim any size up to 65500 x 65500 in a file
// of a few hundred bytes, and a progressive picture holds all its coefficients in memory while
// it decodes (some 350 MB at 7000 x 7000); anything beyond these is refused as too large
// before a single row is decoded, by the composer and the preview alike.
struct JpegLimits {
    static constexpr int kMaxSide = 20000;
    static constexpr std::int64_t kMaxPixels = 40'000'000; // 8K UHD is 33.2 million
    static constexpr int kMaxScans = 64;                   // encoders write about 10
    static constexpr long kMaxDecoderMemory = 512L * 1024 * 1024;
    // A slot picture file larger than this is not a webcam still; it gets the placeholder.
    static constexpr std::int64_t kMaxFileSize = 100LL * 1024 * 1024;

    // Whether a picture of this size (from its header) is refused as too large.
    static constexpr bool TooLarge(std::int64_t width, std::int64_t height) {
        return width > kMaxSide || height > kMaxSide || width * height > kMaxPixels;
    }
};

} // namespace orvenda
