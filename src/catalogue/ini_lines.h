// The catalogue's files as numbered lines, each read as every INI file is (ReadIniLine):
// "[name]" section heads, "key=value" entries, blank lines and comments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvenda {

struct IniLine {
    enum class Kind {
        Section, // "[name]": name holds what stands between the brackets, trimmed
        Entry,   // "key=value": both trimmed
        Other,   // anything else; text holds the trimmed line
    };
    int Number = 0; // 1-based
    Kind Type = Kind::Other;
    std::string Name;
    std::string Key;
    std::string Value;
    std::string Text;
};

// The lines of text that are not blank and not comments, in order.
std::vector<IniLine> SplitIniLines(std::string_view text);

// A row number of at most three digits, or -1.
int RowNumberOf(const std::string& text);

} // namespace orvenda
