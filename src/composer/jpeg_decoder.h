#pragma once

#include "composer/jpeg_limits.h"
#include "composer/pixel_image.h"
#include "composer/resample.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvenda {

// What a decoder has done since it was made: pictures started, and their rows decoded into
// pixels or passed over (jpeg_skip_scanlines) on the way to the rows wanted.
struct DecodeCounts {
    std::int64_t pictures = 0;
    std::int64_t rowsRead = 0;
    std::int64_t rowsSkipped = 0;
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

    // As DecodeScaled, but libjpeg first reduces the picture by 1/2, 1/4 or 1/8, the most that
    // keeps it at least as large as destination: far less work for a small destination, and
    // each decoded pixel stands for a block of the picture, not a sample of it.
    bool DecodeReduced(const std::uint8_t* data, std::size_t size, ScaleKernel kernel,
                       Resampler& resampler, const ImageView& destination);

    // DecodeScaled a band of destination rows at a time, the picture kept open in between:
    // Begin reads the header and starts it, Continue writes the next rows of the destination
    // (from the top down, as Resampler::Next), End decodes down to the last row (so that damage
    // anywhere is noticed) and closes the picture. Each gives false when the data is refused or
    // damaged, and the picture is then closed; so does an exception, which passes on. The data
    // and the resampler stay in use until the picture is closed. Close gives it up early.
    bool Begin(const std::uint8_t* data, std::size_t size, ScaleKernel kernel, Resampler& resampler,
               int width, int height);
    bool Continue(Resampler& resampler, const ImageView& rows);
    bool End();
    void Close();

    // Whether the data starts as a JPEG picture and its header reads and is taken (size,
    // colour space), without decoding its rows.
    bool ReadsHeader(const std::uint8_t* data, std::size_t size);

    // Decodes the whole picture into pixels, rows from the bottom. False as above.
    bool DecodeWhole(const std::uint8_t* data, std::size_t size, std::vector<Pixel>& pixels,
                     int& width, int& height);

    // After a call that gave false: whether the picture was refused for its size alone
    // (JpegLimits::TooLarge), from its header, before anything was decoded; and that size.
    bool RefusedAsTooLarge() const;
    int HeaderWidth() const;
    int HeaderHeight() const;

    const DecodeCounts& Counts() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Why a file the decoder refused is not shown, in the words every mode prints: "not a picture",
// or for a picture refused for its size alone "too large: a picture of 20000x20000 is more than
// 40 megapixels and is not decoded".
std::string RefusalText(const JpegDecoder& decoder);

} // namespace orvenda
