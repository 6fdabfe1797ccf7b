#pragma once

#include "composer/pixel_image.h"
#include "platform/file_io.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvenda {

// A bitmap file read one row at a time, so that a screen-sized picture never has to be in
// memory twice. Takes uncompressed BMPs of 32 bits per pixel (as WriteBmpReplacing makes
// them, bitfields in the usual order allowed) or 24 bits, stored bottom-up or top-down; the
// constructor throws std::runtime_error naming the file for anything else.
class BmpFile final : public RowSource {
public:
    // Sides beyond this are refused (the X protocol's own limit).
    static constexpr int kMaxSide = 32767;

    explicit BmpFile(const std::string& path);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    // Row r counted from the bottom, read from the file; any order. The row stays valid until
    // two further rows have been asked for. Throws std::runtime_error when it cannot be read.
    const Pixel* Row(int r) override;

private:
    std::string path_;
    FileDescriptor fd_;
    int width_ = 0;
    int height_ = 0;
    int bytesPerPixel_ = 0;
    bool topDown_ = false;
    std::int64_t pixelOffset_ = 0;
    std::size_t stride_ = 0; // bytes per stored row, padded to 4
    std::vector<std::uint8_t> raw_;
    std::vector<Pixel> rows_[2];
    int rowIndex_[2] = {-1, -1};
    int nextSlot_ = 0;
};

} // namespace orvenda
