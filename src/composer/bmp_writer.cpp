/*
 * Builds the 54-byte header and writes it with the pixel rows through ReplaceFile. A whole picture
 * goes the same way as one in bands, as a single band from 0 to height. The size and the cuts are
 * checked before ReplaceFile is called, so bad arguments leave the file untouched. Bands arrive
 * from the top down while the file holds rows bottom-up, so each is written at its own computed
 * offset.
 */
#include "composer/bmp_writer.h"

#include "platform/file_io.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <stdexcept>

namespace orvenda {

static_assert(std::endian::native == std::endian::little,
              "pixels are written to the file as they lie in memory");

namespace {

void Put16(std::uint8_t* at, std::uint32_t v) {
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::uint8_t* at, std::uint32_t v) {
    Put16(at, v);
    Put16(at + 2, v >> 16);
}

std::uint64_t PixelBytes(int width, int height) {
    return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4;
}

} // namespace

std::array<std::uint8_t, kBmpHeaderSize> BmpHeader32(int width, int height) {
    // The header's size fields hold 32 bits, so header and pixels together must stay within them.
    // The sides are tested first because a negative one would turn huge in PixelBytes.
    if (width < 1 || height < 1 || PixelBytes(width, height) > 0xFFFFFFFFull - kBmpHeaderSize)
        throw std::invalid_argument("bitmap size out of range");
    const auto imageSize = static_cast<std::uint32_t>(PixelBytes(width, height));
    std::array<std::uint8_t, kBmpHeaderSize> h{};
    h[0] = 'B';
    h[1] = 'M';
    Put32(&h[2], kBmpHeaderSize + imageSize); // file size
    // bytes 6..9: two reserved words, 0
    Put32(&h[10], kBmpHeaderSize); // offset of the pixel rows
    Put32(&h[14], 40);             // BITMAPINFOHEADER size
    Put32(&h[18], static_cast<std::uint32_t>(width));
    Put32(&h[22], static_cast<std::uint32_t>(height)); // positive: bottom-up
    Put16(&h[26], 1);                                  // planes
    Put16(&h[28], 32);                                 // bits per pixel
    Put32(&h[30], 0);                                  // BI_RGB
    Put32(&h[34], imageSize);
    // resolution, colours used and important colours stay 0
    return h;
}

void WriteBmpReplacing(const std::string& path, int width, int height, const Pixel* pixels) {
    WriteBmpInBandsReplacing(path, width, height, {0, height},
                             [pixels](int, int) { return pixels; });
}

void WriteBmpInBandsReplacing(const std::string& path, int width, int height,
                              const std::vector<int>& cuts, const BmpBand& band) {
    const auto header = BmpHeader32(width, height);
    // The search looks for neighbours that do not rise: 0, 40, 40, 100 is refused for its empty
    // band.
    if (cuts.size() < 2 || cuts.front() != 0 || cuts.back() != height ||
        std::adjacent_find(cuts.begin(), cuts.end(), [](int a, int b) { return b <= a; }) !=
            cuts.end())
        throw std::invalid_argument("bitmap bands do not cover its rows once each");
    ReplaceFile(path, [&](int fd) {
        if (!WriteAll(fd, header.data(), header.size()))
            return false;
        for (std::size_t i = 1; i < cuts.size(); ++i) {
            const int top = cuts[i - 1], bottom = cuts[i];
            const Pixel* rows = band(top, bottom);
            // The rows below the band come first in the file: at 10 x 100 pixels, band 0 to 40
            // starts at 54 + 10 * 60 * 4 = 2454, and the last band at 54.
            const auto at =
                static_cast<std::int64_t>(kBmpHeaderSize + PixelBytes(width, height - bottom));
            if (!WriteAllAt(fd, rows, static_cast<std::size_t>(PixelBytes(width, bottom - top)),
                            at))
                return false;
        }
        return true;
    });
}

} // namespace orvenda
