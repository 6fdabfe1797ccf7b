// Decoding and scaling one downloaded picture into a cell, as the composer does, with the
// kernel and the cell size taken from the input's first bytes.
#include "composer/jpeg_decoder.h"
#include "composer/resample.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const auto kernel =
        (data[0] & 1) ? orvenda::ScaleKernel::Bilinear : orvenda::ScaleKernel::Nearest;
    const int width = 1 + data[1] % 256;
    const int height = 1 + data[2] % 256;
    data += 3;
    size -= 3;

    static orvenda::JpegDecoder decoder; // kept between pictures, as the composer keeps it
    static orvenda::Resampler resampler;
    std::vector<orvenda::Pixel> cell(std::size_t(width) * std::size_t(height),
                                     orvenda::kWhitePixel);
    const orvenda::ImageView view{cell.data(), width, height, width};
    decoder.DecodeScaled(data, size, kernel, resampler, view);
    return 0;
}
