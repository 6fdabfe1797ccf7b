#pragma once

#include "composer/pixel_image.h"

#include <cstdint>
#include <vector>

namespace orvenda {

enum class ScaleKernel { Nearest, Bilinear };

// Stretches a whole source picture into a destination rectangle in integer fixed point with
// 16 fraction bits. Rows are counted from the bottom in both pictures. The column tables are
// kept between calls so that a long-running program does not allocate them anew each time.
//
// A stretch may be done in one call (Nearest, Bilinear) or begun once and continued a band of
// destination rows at a time (Begin, Next): the rows come out the same either way, and the
// source is asked for each row it samples once, from the top down. No function keeps local
// objects with destructors: a JPEG row source may leave them by longjmp.
class Resampler {
public:
    // Destination column i takes source column (stepX div 2 + i * stepX) div 65536, rows
    // alike, with stepX = (sw * 65536) div cw. Whole pixels are copied.
    void Nearest(RowSource& source, const ImageView& destination);

    // Each destination pixel blends the four source pixels around the position
    // stepX div 2 - 32768 + i * stepX (and likewise for rows) with weights in 1/65536 that add
    // up to 65536; positions left of or below the first pixel clamp to it, the last column and
    // row are their own neighbours.
    void Bilinear(RowSource& source, const ImageView& destination);

    // Begins stretching a source of sourceWidth x sourceHeight into width x height.
    void Begin(ScaleKernel kernel, int sourceWidth, int sourceHeight, int width, int height);
    // Writes the next rows.height destination rows, from the top down, into rows (whose top
    // row takes the first of them); fewer when fewer are left.
    void Next(RowSource& source, const ImageView& rows);
    // Destination rows not yet written.
    int RowsLeft() const { return nextRow_ + 1; }

private:
    void NextNearest(RowSource& source, const ImageView& rows);
    void NextBilinear(RowSource& source, const ImageView& rows);

    ScaleKernel kernel_ = ScaleKernel::Nearest;
    int sourceWidth_ = 0, sourceHeight_ = 0, width_ = 0, height_ = 0;
    std::int64_t stepY_ = 0;
    int nextRow_ = -1; // the destination row Next writes first, counted from the bottom
    std::vector<std::int32_t> columns_;           // nearest: source column; bilinear: left column
    std::vector<std::int32_t> nextColumns_;       // bilinear: right neighbour
    std::vector<std::uint32_t> fractions_;        // bilinear: fx
    std::vector<Pixel> gathered_;                 // bilinear: the four neighbours of a row
    int gatheredLower_ = -1, gatheredUpper_ = -1; // bilinear: the source rows gathered
    int lowerHalf_ = 0; // bilinear: which half of gathered_ holds the lower row's neighbours
};

} // namespace orvenda
