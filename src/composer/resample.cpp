#include "composer/resample.h"

#include <algorithm>
#include <cstring>

namespace orvenda {

namespace {

// Steps are at most 65536 times the source size; our picture and screen limits keep every
// position below 2^31, and 64-bit arithmetic keeps it exact regardless.
std::int64_t Step(int sourceSize, int destinationSize) {
    return (static_cast<std::int64_t>(sourceSize) << 16) / destinationSize;
}

struct Sample {
    int index;          // whole source pixel
    std::uint32_t frac; // fraction towards the next pixel, 0..65535
};

Sample BilinearSample(std::int64_t step, int i) {
    const std::int64_t p = step / 2 - 32768 + i * step;
    if (p < 0)
        return {0, 0};
    return {static_cast<int>(p >> 16), static_cast<std::uint32_t>(p & 0xFFFF)};
}

// One destination row of the bilinear kernel from the four neighbours of every pixel, already
// gathered into rows of their own, so that the arithmetic runs over plain arrays that the
// compiler turns into vector code (with AVX-512 or AVX2 where the processor has them).
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void
BlendRow(const Pixel* p00, const Pixel* p10, const Pixel* p01, const Pixel* p11,
         const std::uint32_t* fxs, std::uint32_t fy, Pixel* out, int count) {
    const std::uint32_t gy = 65536 - fy;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t fx = fxs[i];
        // gy * fx < 2^32: unsigned 32-bit products cannot overflow.
        const std::uint32_t a = (gy * fx) >> 16;
        const std::uint32_t b = (fy * fx) >> 16;
        const std::uint32_t w00 = gy - a, w10 = a, w01 = fy - b, w11 = b;
        const std::uint32_t red = (w00 * RedOf(p00[i]) + w10 * RedOf(p10[i]) + w01 * RedOf(p01[i]) +
                                   w11 * RedOf(p11[i]) + 32768) >>
                                  16;
        const std::uint32_t green = (w00 * GreenOf(p00[i]) + w10 * GreenOf(p10[i]) +
                                     w01 * GreenOf(p01[i]) + w11 * GreenOf(p11[i]) + 32768) >>
                                    16;
        const std::uint32_t blue = (w00 * BlueOf(p00[i]) + w10 * BlueOf(p10[i]) +
                                    w01 * BlueOf(p01[i]) + w11 * BlueOf(p11[i]) + 32768) >>
                                   16;
        out[i] = 0xFF000000u | (red << 16) | (green << 8) | blue;
    }
}

} // namespace

void Resampler::Nearest(RowSource& source, const ImageView& destination) {
    Begin(ScaleKernel::Nearest, source.Width(), source.Height(), destination.width,
          destination.height);
    Next(source, destination);
}

void Resampler::Bilinear(RowSource& source, const ImageView& destination) {
    Begin(ScaleKernel::Bilinear, source.Width(), source.Height(), destination.width,
          destination.height);
    Next(source, destination);
}

void Resampler::Begin(ScaleKernel kernel, int sw, int sh, int cw, int ch) {
    kernel_ = kernel;
    sourceWidth_ = sw;
    sourceHeight_ = sh;
    width_ = cw;
    height_ = ch;
    nextRow_ = -1;
    if (cw <= 0 || ch <= 0 || sw <= 0 || sh <= 0)
        return;
    nextRow_ = ch - 1;
    stepY_ = Step(sh, ch);
    const std::int64_t stepX = Step(sw, cw);
    columns_.resize(static_cast<std::size_t>(cw));
    if (kernel == ScaleKernel::Nearest) {
        for (int i = 0; i < cw; ++i)
            columns_[i] = static_cast<std::int32_t>((stepX / 2 + i * stepX) >> 16);
        return;
    }
    nextColumns_.resize(static_cast<std::size_t>(cw));
    fractions_.resize(static_cast<std::size_t>(cw));
    for (int i = 0; i < cw; ++i) {
        const Sample s = BilinearSample(stepX, i);
        columns_[i] = s.index;
        nextColumns_[i] = s.index < sw - 1 ? s.index + 1 : s.index;
        fractions_[i] = s.frac;
    }
    gathered_.resize(static_cast<std::size_t>(cw) * 4);
    gatheredLower_ = gatheredUpper_ = -1;
    lowerHalf_ = 0;
}

void Resampler::Next(RowSource& source, const ImageView& rows) {
    if (rows.height <= 0 || nextRow_ < 0)
        return;
    if (kernel_ == ScaleKernel::Nearest)
        NextNearest(source, rows);
    else
        NextBilinear(source, rows);
}

void Resampler::NextNearest(RowSource& source, const ImageView& rows) {
    const int cw = width_;
    const std::int32_t* columns = columns_.data();
    const int last = std::max(0, nextRow_ - rows.height + 1);
    int previousSource = -1;
    const Pixel* previousRow = nullptr;
    // From the top row down, so that a decoder hands out rows in its own order.
    for (int j = nextRow_, k = 0; j >= last; --j, ++k) {
        const int sr = static_cast<int>((stepY_ / 2 + j * stepY_) >> 16);
        Pixel* out = rows.Row(rows.height - 1 - k);
        if (sr == previousSource) {
            std::memcpy(out, previousRow, static_cast<std::size_t>(cw) * sizeof(Pixel));
        } else {
            const Pixel* in = source.Row(sr);
            for (int i = 0; i < cw; ++i)
                out[i] = in[columns[i]];
        }
        previousSource = sr;
        previousRow = out;
    }
    nextRow_ = last - 1;
}

void Resampler::NextBilinear(RowSource& source, const ImageView& rows) {
    const int cw = width_, sh = sourceHeight_;
    const std::int32_t* c1 = columns_.data();
    const std::int32_t* c2 = nextColumns_.data();
    const std::uint32_t* fxs = fractions_.data();
    // Two halves of two rows each: the neighbours from the lower and from the upper source row.
    Pixel* const halves[2] = {gathered_.data(), gathered_.data() + 2 * std::ptrdiff_t(cw)};

    const int last = std::max(0, nextRow_ - rows.height + 1);
    for (int j = nextRow_, k = 0; j >= last; --j, ++k) {
        const Sample s = BilinearSample(stepY_, j);
        const int r = s.index;
        const int r2 = r < sh - 1 ? r + 1 : r;
        // The upper row first: a decoder hands rows out from the top down.
        const Pixel* upper = source.Row(r2);
        const Pixel* lower = source.Row(r);
        // Rows shared with the destination row above need no new gathering; when enlarging,
        // the lower row gathered for it is this row's upper one.
        if (r != gatheredLower_ || r2 != gatheredUpper_) {
            const bool reuse = gatheredLower_ >= 0 && r2 == gatheredLower_;
            if (reuse)
                lowerHalf_ ^= 1;
            Pixel* const g00 = halves[lowerHalf_];
            Pixel* const g10 = g00 + cw;
            for (int i = 0; i < cw; ++i) {
                g00[i] = lower[c1[i]];
                g10[i] = lower[c2[i]];
            }
            if (!reuse) {
                Pixel* const g01 = halves[lowerHalf_ ^ 1];
                Pixel* const g11 = g01 + cw;
                for (int i = 0; i < cw; ++i) {
                    g01[i] = upper[c1[i]];
                    g11[i] = upper[c2[i]];
                }
            }
            gatheredLower_ = r;
            gatheredUpper_ = r2;
        }
        const Pixel* const g00 = halves[lowerHalf_];
        const Pixel* const g01 = halves[lowerHalf_ ^ 1];
        BlendRow(g00, g00 + cw, g01, g01 + cw, fxs, s.frac, rows.Row(rows.height - 1 - k), cw);
    }
    nextRow_ = last - 1;
}

} // namespace orvenda
