// BMP files made byte by byte, independent of the program's own writer, for reader tests.
#pragma once

#include "composer/pixel_image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvenda::test {

struct BmpShape {
    int bits = 24;                 // bits per pixel as written in the header
    bool topDown = false;          // a negative height: rows stored from the top
    std::uint32_t compression = 0; // BI_RGB; 3 = BI_BITFIELDS with the usual masks after it
};

// width x height pixels, topFirst given row by row from the top left.
inline std::string HandMadeBmp(int width, int height, const std::vector<Pixel>& topFirst,
                               BmpShape shape = {}) {
    auto put = [](std::string& s, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            s += char(v >> (8 * i));
    };
    const int bytesPerPixel = shape.bits / 8;
    const std::size_t stride = (std::size_t(width) * std::size_t(shape.bits) + 31) / 32 * 4;
    const std::uint32_t masks = shape.compression == 3 ? 12 : 0;
    const std::uint32_t offset = 14 + 40 + masks;
    std::string s = "BM";
    put(s, std::uint32_t(offset + stride * std::size_t(height)), 4);
    put(s, 0, 4);
    put(s, offset, 4);
    put(s, 40, 4);
    put(s, std::uint32_t(width), 4);
    put(s, std::uint32_t(shape.topDown ? -height : height), 4);
    put(s, 1, 2);
    put(s, std::uint32_t(shape.bits), 2);
    put(s, shape.compression, 4);
    s.append(20, '\0'); // image size (may be 0), resolution, colour counts
    if (masks) {
        put(s, 0xFF0000, 4);
        put(s, 0xFF00, 4);
        put(s, 0xFF, 4);
    }
    for (int i = 0; i < height; ++i) {
        const int top = shape.topDown ? i : height - 1 - i;
        std::string row;
        for (int x = 0; x < width && bytesPerPixel >= 3; ++x) {
            const Pixel p = topFirst[std::size_t(top) * std::size_t(width) + std::size_t(x)];
            put(row, p & 0xFFFFFF, bytesPerPixel);
        }
        row.resize(stride, '\0');
        s += row;
    }
    return s;
}

} // namespace orvenda::test
