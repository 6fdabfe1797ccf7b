/*
 * Writes an uncompressed 32-bit bitmap: BmpHeader32 checks the size and lays out the header byte
 * by byte, and WriteBmpReplacing puts it before the pixels, which go out unconverted.
 */
#include "wallpaper/bmp_writer.h"

#include "platform/file_io.h"

#include <bit>
#include <cstddef>
#include <stdexcept>

namespace orvenda {

static_assert(std::endian::native == std::endian::little,
              "pixels are written to the file as they lie in memory");

namespace {

// Low byte first: 0x1234 is stored as 34 12. Bits above the lowest 16 are dropped, which Put32
// relies on for its lower half.
void Put16(std::uint8_t* at, std::uint32_t v) {
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::uint8_t* at, std::uint32_t v) {
    Put16(at, v);
    Put16(at + 2, v >> 16);
}

// Counted in 64 bits, since 65536 x 65536 pixels already need 2^34 bytes.
std::uint64_t PixelBytes(int width, int height) {
    return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4;
}

} // namespace

std::array<std::uint8_t, kBmpHeaderSize> BmpHeader32(int width, int height) {
    // The header counts too, as the file size field has 32 bits: 1920 x 1080 gives 8294400 bytes
    // of pixels and a file of 8294454.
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
    // Made before ReplaceFile is called, so a size out of range throws std::invalid_argument with
    // path untouched.
    const auto header = BmpHeader32(width, height);
    ReplaceFile(path, [&](int fd) {
        return WriteAll(fd, header.data(), header.size()) &&
               WriteAll(fd, pixels, static_cast<std::size_t>(PixelBytes(width, height)));
    });
}

} // namespace orvenda
