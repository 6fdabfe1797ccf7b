// Reading any file as the settings file and writing one key back: the key must read back as
// written and every other line must survive unchanged.
#include "settings/ini_file.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The first line names the key and its new value ("section key value"); the rest is the file.
    const auto nl = input.find('\n');
    if (nl == std::string::npos)
        return 0;
    const std::string command = input.substr(0, nl);
    const std::string text = input.substr(nl + 1);
    const auto s1 = command.find(' ');
    const auto s2 = s1 == std::string::npos ? s1 : command.find(' ', s1 + 1);
    if (s2 == std::string::npos)
        return 0;
    const std::string section = command.substr(0, s1);
    const std::string key = command.substr(s1 + 1, s2 - s1 - 1);
    const std::string value = command.substr(s2 + 1);

    orvenda::IniDocument doc = orvenda::IniDocument::FromText(text);
    const std::vector<std::string> before = Lines(doc.Text());
    const auto old = doc.Get(section, key);
    try {
        doc.Set(section, key, value);
    } catch (const std::invalid_argument&) {
        if (doc.Text() != orvenda::IniDocument::FromText(text).Text())
            std::abort(); // a refused write changed the document
        return 0;
    }
    // Reading the written text again gives the value just set.
    const orvenda::IniDocument again = orvenda::IniDocument::FromText(doc.Text());
    const auto got = again.Get(section, key);
    if (!got || *got != value) {
        // Values are read without surrounding blanks; anything else is a fault.
        std::string trimmed = value;
        while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t'))
            trimmed.pop_back();
        std::size_t first = 0;
        while (first < trimmed.size() && (trimmed[first] == ' ' || trimmed[first] == '\t'))
            ++first;
        if (!got || *got != trimmed.substr(first))
            std::abort();
    }
    // Every other line survives: a key that was there is replaced in its own line; a new one
    // adds its line, and its section header (after a blank line) when the section was missing.
    const std::vector<std::string> after = Lines(doc.Text());
    if (old) {
        if (after.size() != before.size())
            std::abort();
        std::size_t changed = 0;
        for (std::size_t i = 0; i < before.size(); ++i)
            changed += before[i] != after[i];
        if (changed > 1)
            std::abort();
    } else {
        if (after.size() < before.size() + 1 || after.size() > before.size() + 3)
            std::abort();
        std::size_t j = 0;
        for (const std::string& line : before) {
            while (j < after.size() && after[j] != line)
                ++j;
            if (j == after.size())
                std::abort();
            ++j;
        }
    }
    return 0;
}
