#pragma once

#include <cstddef>
#include <cstdint>

namespace orvenda {

// Pixels are 32-bit values 0xFFRRGGBB: in memory the bytes blue, green, red and an opaque
// fourth byte, which is also the pixel layout of a 32-bit BMP row. Only the three colour
// channels carry picture data; the fourth byte is always 0xFF.
using Pixel = std::uint32_t;
inline constexpr Pixel kWhitePixel = 0xFFFFFFFFu;
inline constexpr Pixel kBlackPixel = 0xFF000000u;

inline constexpr Pixel MakePixel(unsigned r, unsigned g, unsigned b) {
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}
inline constexpr unsigned RedOf(Pixel p) {
    return (p >> 16) & 0xFFu;
}
inline constexpr unsigned GreenOf(Pixel p) {
    return (p >> 8) & 0xFFu;
}
inline constexpr unsigned BlueOf(Pixel p) {
    return p & 0xFFu;
}

// A rectangle of pixels owned by someone else. Rows are counted from the bottom, as in a
// bottom-up bitmap: row r starts at pixels + r * stride (stride in pixels).
struct ImageView {
    Pixel* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;

    Pixel* Row(int r) const { return pixels + r * stride; }
    Pixel& At(int x, int r) const { return Row(r)[x]; }
};

// Rows of a source picture handed out one at a time, so that a picture being decoded never
// has to exist whole. Rows are counted from the bottom. Callers ask for rows from the top of
// the picture downwards; a row may be asked for again as long as it is one of the two rows
// handed out last. A returned row stays valid until two further rows have been asked for.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual const Pixel* Row(int r) = 0;
};

// A RowSource over a picture that is already in memory.
class BufferRowSource final : public RowSource {
public:
    explicit BufferRowSource(const ImageView& image) : image_(image) {}
    int Width() const override { return image_.width; }
    int Height() const override { return image_.height; }
    const Pixel* Row(int r) override { return image_.Row(r); }

private:
    ImageView image_;
};

} // namespace orvenda
