// Words of file formats and protocols (header names, keys, modes) compared without regard to
// case: only ASCII letters change, whatever the locale, and other bytes stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace orvenda {

// text with A to Z made a to z.
std::string AsciiLower(std::string_view text);

} // namespace orvenda
