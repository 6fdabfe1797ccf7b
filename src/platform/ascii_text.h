// Words of file formats and protocols (header names, keys, modes) compared without regard to
// case: only ASCII letters change, whatever the locale, and other bytes stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace orvenda {

// text with A to Z made a to z.
std::string AsciiLower(std::string_view text);

// Whether a and b are the same but for the case of A to Z.
bool AsciiSameIgnoringCase(std::string_view a, std::string_view b);

// The blanks of most text formats: space, tab, and the CR and LF a line may end in.
inline constexpr std::string_view kBlanks = " \t\r\n";

// text without any byte of blanks at either end.
std::string_view AsciiTrimmed(std::string_view text, std::string_view blanks = kBlanks);

// Whether text holds a control byte (below 0x20, or DEL): text that cannot stand on one line
// of a file or a request as it is.
bool HasControlByte(std::string_view text);

} // namespace orvenda
