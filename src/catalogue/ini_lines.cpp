/*
 * Cuts text at newlines, has ReadIniLine classify each piece, and copies what is not blank into
 * numbered records; row numbers are parsed separately, from a section's name.
 */
#include "catalogue/ini_lines.h"

#include "platform/ini_line.h"

#include <algorithm>
#include <cctype>

namespace orvenda {

int RowNumberOf(const std::string& text) {
    // Three digits always fit an int, so std::stoi cannot overflow; leading zeros pass, "007"
    // giving 7.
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
        // A last line without a newline ends at text.size(), and start then passes the end and
        // stops the loop. A final newline adds no extra line.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const IniLineView read = ReadIniLine(text.substr(start, end - start));
        start = end + 1;
        // Counted before blanks are skipped, so numbers match the file.
        ++number;
        if (read.type == IniLineView::Kind::Blank)
            continue;
        IniLine parsed;
        parsed.Number = number;
        parsed.Text = read.text;
        parsed.Name = read.name;
        parsed.Key = read.key;
        parsed.Value = read.value;
        parsed.Type = read.type == IniLineView::Kind::Section ? IniLine::Kind::Section
                      : read.type == IniLineView::Kind::Entry ? IniLine::Kind::Entry
                                                              : IniLine::Kind::Other;
        lines.push_back(std::move(parsed));
    }
    return lines;
}

} // namespace orvenda
