#pragma once

#include "composer/pixel_image.h"

#include <cstddef>

namespace orvenda {

// Memory for the wallpaper bitmap, kept between compositions. Touching fresh memory for the
// first time costs a page fault per 4 KiB page, which on a virtual machine can take longer than
// composing; the buffer therefore asks the kernel for huge pages where it offers them on
// request, and it is reused, never cleared, from one composition to the next.
class PixelBuffer {
public:
    PixelBuffer() = default;
    ~PixelBuffer();
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    // Room for count pixels; the contents are undefined. Throws std::bad_alloc.
    Pixel* Reserve(std::size_t count);
    // Gives the memory back; the next Reserve maps it anew.
    void Release();

private:
    void* mapping_ = nullptr;
    std::size_t mappedBytes_ = 0;
    Pixel* pixels_ = nullptr;
    std::size_t capacity_ = 0;
};

} // namespace orvenda
