#pragma once

#include <cstdint>
#include <span>

namespace orvenda {

// The built-in JPEG that stands in for a slot picture that cannot be read or decoded: 640 x 480,
// black, with NO IMAGE in small white capitals near the top left. Drawn by
// resources/placeholder/draw_no_image.py and compiled into the program.
std::span<const std::uint8_t> NoImagePicture();

} // namespace orvenda
