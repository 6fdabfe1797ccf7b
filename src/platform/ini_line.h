// How one line of an INI file reads, for every INI file the program keeps or is given: the
// settings, the catalogue and the user's corrections, the cameras' health record.
#pragma once

#include <string_view>

namespace orvenda {

struct IniLineView {
    enum class Kind {
        Blank,   // nothing but blanks, or a comment (a line starting with ';' or '#')
        Section, // "[name]": name holds what stands between the brackets, trimmed
        Entry,   // "key=value": both trimmed; the first '=' separates them
        Other,   // anything else
    };
    Kind type = Kind::Blank;
    std::string_view text; // the line without the blanks around it
    std::string_view name;
    std::string_view key;
    std::string_view value;
};

// The blanks around a line and its parts: spaces, tabs and the CR of a line written on Windows.
inline constexpr std::string_view kIniBlanks = " \t\r";

// line without its '\n'. The views point into line.
IniLineView ReadIniLine(std::string_view line);

} // namespace orvenda
