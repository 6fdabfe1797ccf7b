/*
 * Opens a bitmap file, checks its headers once and then hands out single rows as pixels. The
 * constructor works out the row stride, the offset of the pixel data and the stored row order, and
 * refuses a file too short for its rows; Row relies on those values to find a row by arithmetic
 * alone. The last two rows read stay in buffers, so asking for either again costs no file access.
 */
#include "composer/bmp_reader.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>

namespace orvenda {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;

std::uint32_t Get16(const std::uint8_t* at) {
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8;
}

std::uint32_t Get32(const std::uint8_t* at) {
    return Get16(at) | Get16(at + 2) << 16;
}

} // namespace

BmpFile::BmpFile(const std::string& path) : path_(path) {
    auto fail = [&](const std::string& why) -> std::runtime_error {
        return std::runtime_error("Cannot read the picture " + path + ": " + why);
    };
    RegularFile file = OpenRegularFile(path);
    if (!file.fd)
        throw fail(file.problem);
    fd_ = std::move(file.fd);
    // File header and the info header with the colour masks after it (or in it, from
    // BITMAPV2 on).
    std::uint8_t h[kFileHeaderSize + 52] = {};
    const std::int64_t got = ReadAllAt(fd_.Get(), h, sizeof h, 0);
    if (got < 0)
        throw fail(std::strerror(errno));
    // A 1 x 1 picture of 24 bits takes 58 bytes in all, so fewer than the 66 asked for is fine,
    // but the first 54 must be there.
    if (got < std::int64_t(kFileHeaderSize + 40) || h[0] != 'B' || h[1] != 'M')
        throw fail("not a BMP file");
    const std::uint8_t* info = h + kFileHeaderSize;
    const std::uint32_t infoSize = Get32(info);
    const std::int32_t width = std::int32_t(Get32(info + 4));
    const std::int32_t height = std::int32_t(Get32(info + 8));
    const std::uint32_t bits = Get16(info + 14);
    const std::uint32_t compression = Get32(info + 16);
    if (infoSize < 40 || Get16(info + 12) != 1)
        throw fail("not a BMP file");
    const bool usualMasks = compression == kBiBitfields && bits == 32 &&
                            got >= std::int64_t(sizeof h) && Get32(info + 40) == 0xFF0000u &&
                            Get32(info + 44) == 0xFF00u && Get32(info + 48) == 0xFFu;
    if ((bits != 24 && bits != 32) || (compression != kBiRgb && !usualMasks))
        throw fail("only uncompressed BMPs of 24 or 32 bits per pixel are taken (this one has " +
                   std::to_string(bits) + " bits, compression " + std::to_string(compression) +
                   ")");
    // The lower bound on height also keeps the negation below from overflowing.
    if (width < 1 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide)
        throw fail("unusable size " + std::to_string(width) + " x " + std::to_string(height));

    width_ = width;
    height_ = height < 0 ? -height : height;
    topDown_ = height < 0;
    bytesPerPixel_ = int(bits / 8);
    // Rounds up to a multiple of 4: 5 pixels of 3 bytes are 15, stored as (15 + 3) / 4 * 4 = 16.
    stride_ = (std::size_t(width_) * bytesPerPixel_ + 3) / 4 * 4;
    pixelOffset_ = Get32(h + 10);
    struct stat st {};
    // Counted in 64 bits, as the largest picture allowed has over 4 billion bytes of rows.
    if (::fstat(fd_.Get(), &st) != 0 || st.st_size < pixelOffset_ + std::int64_t(stride_) * height_)
        throw fail("the file is shorter than its header says");
    raw_.resize(stride_);
    for (auto& row : rows_)
        row.resize(std::size_t(width_));
}

const Pixel* BmpFile::Row(int r) {
    if (r < 0 || r >= height_)
        throw std::out_of_range("BMP row out of range");
    for (int i = 0; i < 2; ++i)
        if (rowIndex_[i] == r)
            return rows_[i].data();
    // In a top-down file of 10 rows, row 0, the bottom one, is stored row 9.
    const int stored = topDown_ ? height_ - 1 - r : r;
    if (ReadAllAt(fd_.Get(), raw_.data(), stride_, pixelOffset_ + std::int64_t(stride_) * stored) !=
        std::int64_t(stride_))
        throw std::runtime_error("Cannot read the picture " + path_ +
                                 ": the file changed or failed");
    // Chosen only after the read succeeded, so a failed read leaves both buffered rows as they
    // were.
    const int slot = nextSlot_;
    nextSlot_ ^= 1;
    Pixel* out = rows_[slot].data();
    const std::uint8_t* in = raw_.data();
    for (int x = 0; x < width_; ++x, in += bytesPerPixel_)
        out[x] = MakePixel(in[2], in[1], in[0]);
    rowIndex_[slot] = r;
    return out;
}

} // namespace orvenda
