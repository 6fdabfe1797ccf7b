#pragma once

#include "wallpaper/pixel_image.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvenda {

class Resampler;

enum class ScaleKernel { Nearest, Bilinear };

// Limits for pictures from outside. A header can claim any size up to 65500 x 65500 in a file
// of a few hundred bytes; anything beyond these is refused before a single row is decoded.
struct JpegLimits {
    static constexpr int kMaxSide = 20000;
    static constexpr std::int64_t kMaxPixels = 50'000'000; // 8K UHD is 33.2 million
    static constexpr int kMaxScans = 64;                   // encoders write about 10
    static constexpr long kMaxDecoderMemory = 512L * 1024 * 1024;
};

// Decodes JPEG pictures held in memory with libjpeg at full size and default parameters into
// 32-bit pixels (greyscale as grey, CMYK converted). Every input is treated as hostile: errors
// and every warning about damaged data make the call fail instead of ending the process or
// showing a half-grey picture. One decoder serves many pictures in turn and keeps its row
// buffers between them; nothing of one picture is carried into the next.
class JpegDecoder {
public:
    JpegDecoder();
    ~JpegDecoder();
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    // Decodes the picture and stretches it into destination as it streams out of the decoder,
    // decoding only the rows the kernel samples (and the last row, so that damage anywhere is
    // noticed). False when the data is refused or damaged; destination may then hold part of
    // the picture and must be drawn again.
    bool DecodeScaled(const std::uint8_t* data, std::size_t size, ScaleKernel kernel,
                      Resampler& resampler, const ImageView& destination);

    // Whether the data starts as a JPEG picture and its header reads and is taken (size,
    // colour space), without decoding its rows.
    bool ReadsHeader(const std::uint8_t* data, std::size_t size);

    // Decodes the whole picture into pixels, rows from the bottom. False as above.
    bool DecodeWhole(const std::uint8_t* data, std::size_t size, std::vector<Pixel>& pixels,
                     int& width, int& height);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace orvenda
