// Text from outside (addresses, a server's Location, lines of a user's file) on its way to a
// terminal or a log.
#pragma once

#include <string>
#include <string_view>

namespace orvenda {

// text with every byte that a terminal would act on written out instead: control bytes
// (below 0x20 and 0x7F, ESC among them), C1 control characters (U+0080 to U+009F) and bytes
// that are not UTF-8 become "\xNN", and a backslash becomes "\\", so nothing can move the
// cursor, clear the screen or pass for an escape that was not there. Printable UTF-8 stays.
std::string EscapedForTerminal(std::string_view text);

} // namespace orvenda
