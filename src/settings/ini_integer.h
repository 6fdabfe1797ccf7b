// Integer and boolean values of the settings file.
#pragma once

#include <cstdint>
#include <string>

namespace orvenda {

// Parses an integer value as the settings file has always stored them:
// - text longer than two characters that starts with "0x" or "0X" is hexadecimal;
// - otherwise leading blanks, an optional sign, then "$", "x" or "X" for hexadecimal digits,
//   or decimal digits;
// - hexadecimal numbers up to FFFFFFFF are taken as the 32-bit pattern (FFFFFFFF is -1);
// - empty text, any other character (also trailing ones) or a number outside the 32-bit
//   range gives def.
std::int32_t ParseIniInteger(const std::string& text, std::int32_t def);

// A boolean is such an integer; anything but 0 is true.
bool ParseIniBool(const std::string& text, bool def);

} // namespace orvenda
