#pragma once

#include "composer/pixel_image.h"

#include <cstdint>
#include <vector>

namespace orvenda {

// Stretches a whole source picture into a destination rectangle in integer fixed point with
// 16 fraction bits. Rows are counted from the bottom in both pictures. The column tables are
// kept between calls so that a long-running program does not allocate them anew each time.
//
// Both functions only ask the source for the rows they sample, from the top down, and keep
// no local objects with destructors: a JPEG row source may leave them by longjmp.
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

private:
    void PrepareColumns(int sourceWidth, int destinationWidth);

    std::vector<std::int32_t> columns_;     // nearest: source column; bilinear: left column
    std::vector<std::int32_t> nextColumns_; // bilinear: right neighbour
    std::vector<std::uint32_t> fractions_;  // bilinear: fx
    std::vector<Pixel> gathered_;           // bilinear: the four neighbours of a row
};

} // namespace orvenda
