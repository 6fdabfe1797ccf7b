#pragma once

#include "composer/pixel_image.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvenda {

inline constexpr int kBmpHeaderSize = 54;

// File header (14 bytes) and BITMAPINFOHEADER (40 bytes) of an uncompressed 32-bit bitmap
// with a positive height, so rows are stored bottom-up; pixel rows start at offset 54.
std::array<std::uint8_t, kBmpHeaderSize> BmpHeader32(int width, int height);

// Writes a 32-bit bitmap of width x height pixels (rows from the bottom, no gaps) to path,
// replacing it in one step (ReplaceFile): path holds either the old or the new bitmap whole.
// Throws std::system_error when anything fails; path is then left as it was.
void WriteBmpReplacing(const std::string& path, int width, int height, const Pixel* pixels);

// The rows top (inclusive) to bottom (exclusive), counted from the top of the picture, as
// bottom - top rows of width pixels from the bottom up, no gaps. Valid until the next call.
using BmpBand = std::function<const Pixel*(int top, int bottom)>;

// Writes the bitmap as WriteBmpReplacing does, asking band for it a band at a time so that
// the whole picture never has to be in memory: cuts are the rows where bands meet, from 0 to
// height rising, and the bands are asked for from the top one down, the order in which a
// picture decodes, each written at its place in the file (which holds the rows bottom-up).
// Exceptions from band pass on; path is then left as it was.
void WriteBmpInBandsReplacing(const std::string& path, int width, int height,
                              const std::vector<int>& cuts, const BmpBand& band);

} // namespace orvenda
