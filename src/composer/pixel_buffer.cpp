#include "composer/pixel_buffer.h"

#include <cstdint>
#include <new>

#include <sys/mman.h>

namespace orvenda {

namespace {
constexpr std::size_t kHugePage = 2 * 1024 * 1024;
}

PixelBuffer::~PixelBuffer() {
    Release();
}

void PixelBuffer::Release() {
    if (mapping_ != nullptr)
        ::munmap(mapping_, mappedBytes_);
    mapping_ = nullptr;
    mappedBytes_ = 0;
    pixels_ = nullptr;
    capacity_ = 0;
}

Pixel* PixelBuffer::Reserve(std::size_t count) {
    if (count <= capacity_)
        return pixels_;
    Release(); // never hold the old and the new bitmap at once
    if (count > (SIZE_MAX - 2 * kHugePage) / sizeof(Pixel))
        throw std::bad_alloc();
    const std::size_t bytes = (count * sizeof(Pixel) + kHugePage - 1) / kHugePage * kHugePage;
    // One huge page more, so that the buffer can start on a huge-page boundary.
    const std::size_t mapped = bytes + kHugePage;
    void* map = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = (reinterpret_cast<std::uintptr_t>(map) + kHugePage - 1) & ~(kHugePage - 1);
    // Only a hint: without huge pages the buffer works the same, just slower to touch first.
    ::madvise(reinterpret_cast<void*>(start), bytes, MADV_HUGEPAGE);
    mapping_ = map;
    mappedBytes_ = mapped;
    pixels_ = reinterpret_cast<Pixel*>(start);
    capacity_ = bytes / sizeof(Pixel);
    return pixels_;
}

} // namespace orvenda
