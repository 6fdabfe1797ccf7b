#include "wallpaper/bmp_writer.h"

#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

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

[[noreturn]] void ThrowErrno(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

// Writes every byte of both parts, going on after short writes and interruptions.
void WriteAll(int fd, const std::uint8_t* header, std::size_t headerSize, const std::uint8_t* body,
              std::size_t bodySize, const std::string& file) {
    iovec parts[2] = {{const_cast<std::uint8_t*>(header), headerSize},
                      {const_cast<std::uint8_t*>(body), bodySize}};
    iovec* part = parts;
    int count = 2;
    while (count > 0) {
        const ssize_t written = ::writev(fd, part, count);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno, "Cannot write " + file);
        }
        std::size_t left = static_cast<std::size_t>(written);
        while (count > 0 && left >= part->iov_len) {
            left -= part->iov_len;
            ++part;
            --count;
        }
        if (count > 0) {
            part->iov_base = static_cast<std::uint8_t*>(part->iov_base) + left;
            part->iov_len -= left;
        }
    }
}

} // namespace

std::array<std::uint8_t, kBmpHeaderSize> BmpHeader32(int width, int height) {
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
    const auto header = BmpHeader32(width, height);
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        ThrowErrno(errno, "Cannot create " + temp);
    try {
        WriteAll(fd, header.data(), header.size(), reinterpret_cast<const std::uint8_t*>(pixels),
                 static_cast<std::size_t>(PixelBytes(width, height)), temp);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    // A late write error (a full disk on a network file system) shows only here.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        ThrowErrno(error, "Cannot write " + temp);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        ThrowErrno(error, "Cannot replace " + path);
    }
}

} // namespace orvenda
