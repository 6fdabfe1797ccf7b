/*
 * Trims a line and sorts it into one of four kinds by its first and last characters and its first
 * '=', filling only that kind's views without copying text.
 */
#include "platform/ini_line.h"

#include "platform/ascii_text.h"

namespace orvenda {

IniLineView ReadIniLine(std::string_view line) {
    IniLineView read;
    read.text = AsciiTrimmed(line, kIniBlanks);
    const std::string_view t = read.text;
    if (t.empty() || t.front() == ';' || t.front() == '#')
        return read;
    const auto equals = t.find('=');
    // A lone "[" fails the ']' test, so size() - 2 cannot wrap around. "[a=b]" is a section,
    // "[a=b" is Other.
    if (t.front() == '[' && t.back() == ']') {
        read.type = IniLineView::Kind::Section;
        read.name = AsciiTrimmed(t.substr(1, t.size() - 2), kIniBlanks);
    } else if (t.front() != '[' && equals != std::string_view::npos) {
        read.type = IniLineView::Kind::Entry;
        read.key = AsciiTrimmed(t.substr(0, equals), kIniBlanks);
        read.value = AsciiTrimmed(t.substr(equals + 1), kIniBlanks);
    } else {
        read.type = IniLineView::Kind::Other;
    }
    return read;
}

} // namespace orvenda
