#pragma once

#include "wallpaper/pixel_image.h"

#include <array>
#include <cstdint>
#include <string>

namespace orvenda {

inline constexpr int kBmpHeaderSize = 54;

// File header (14 bytes) and BITMAPINFOHEADER (40 bytes) of an uncompressed 32-bit bitmap
// with a positive height, so rows are stored bottom-up; pixel rows start at offset 54.
std::array<std::uint8_t, kBmpHeaderSize> BmpHeader32(int width, int height);

// Writes a 32-bit bitmap of width x height pixels (rows from the bottom, no gaps) to path,
// replacing it in one step (ReplaceFile): path holds either the old or the new bitmap whole.
// Throws std::system_error when anything fails; path is then left as it was.
void WriteBmpReplacing(const std::string& path, int width, int height, const Pixel* pixels);

} // namespace orvenda
