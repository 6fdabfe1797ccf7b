#include "catalogue/ini_lines.h"

#include <algorithm>
#include <cctype>

namespace orvenda {

std::string TrimmedText(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

int RowNumberOf(const std::string& text) {
    if (text.empty() || text.size() > 3 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return -1;
    return std::stoi(text);
}

std::vector<IniLine> SplitIniLines(std::string_view text) {
    std::vector<IniLine> lines;
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = TrimmedText(text.substr(start, end - start));
        start = end + 1;
        ++number;
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        IniLine parsed;
        parsed.Number = number;
        parsed.Text = line;
        const auto equals = line.find('=');
        if (line.front() == '[' && line.back() == ']') {
            parsed.Type = IniLine::Kind::Section;
            parsed.Name = TrimmedText(std::string_view(line).substr(1, line.size() - 2));
        } else if (line.front() != '[' && equals != std::string::npos) {
            parsed.Type = IniLine::Kind::Entry;
            parsed.Key = TrimmedText(std::string_view(line).substr(0, equals));
            parsed.Value = TrimmedText(std::string_view(line).substr(equals + 1));
        }
        lines.push_back(std::move(parsed));
    }
    return lines;
}

} // namespace orvenda
