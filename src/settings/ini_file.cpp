/*
 * Reads, edits and writes INI files as a list of lines, so comments, blank lines and unknown
 * entries survive an update. Lookups parse the lines afresh: FindSection gives a range and FindKey
 * searches in it. Get and Set both build on these two, so they agree on which line counts. Names
 * match without regard to ASCII case. An update goes ReadForUpdate, Set, Save, and nothing reaches
 * the disk before Save.
 */
#include "settings/ini_file.h"

#include "platform/ascii_text.h"
#include "platform/file_io.h"
#include "platform/ini_line.h"
#include "platform/write_failure.h"

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace orvenda {

namespace {

// Lookups go through every line: views, so that no line is copied on the way.
std::string_view Trimmed(std::string_view text) {
    return AsciiTrimmed(text, kIniBlanks);
}

// The name of a "[name]" line, or nullopt for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
    const IniLineView read = ReadIniLine(line);
    if (read.type != IniLineView::Kind::Section)
        return std::nullopt;
    return read.name;
}

// Both views point into the parsed line, so they must not be kept once that line changes.
struct KeyLine {
    std::string_view name;
    std::string_view value;
};

std::optional<KeyLine> ParseKeyLine(std::string_view line) {
    const IniLineView read = ReadIniLine(line);
    if (read.type != IniLineView::Kind::Entry)
        return std::nullopt;
    return KeyLine{read.key, read.value};
}

bool HasLineBreakOrNul(const std::string& text) {
    // The length 3 is needed because the NUL would otherwise end the literal.
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// A name is refused unless its line reads back as written: a key line starting like a
// comment or a section head would not.
void CheckName(const std::string& name, char forbidden, const char* what) {
    // A blank at either end would be trimmed on reading, and the forbidden character would end the
    // name early: key a=b would read back as key a.
    if (name.empty() || HasLineBreakOrNul(name) || name.find(forbidden) != std::string::npos ||
        AsciiTrimmed(name, kIniBlanks).size() != name.size() ||
        (forbidden == '=' && (name.front() == ';' || name.front() == '#' || name.front() == '[')))
        throw std::invalid_argument(std::string("Invalid INI ") + what + " name '" + name + "'");
}

std::string UnableToWrite(const std::string& file) {
    return "Unable to write to " + file;
}

// The whole file, unless it is larger than kMaxIniFileSize or not a regular file.
FileText ReadWholeFile(const std::string& file) {
    FileText read = ReadRegularFile(file, kMaxIniFileSize);
    if (read.refusal == FileRefusal::TooLarge)
        read.problem = "is larger than " + std::to_string(kMaxIniFileSize / 1024 / 1024) +
                       " MB, which no settings file is";
    else if (read.refusal == FileRefusal::Unreadable)
        read.problem = "cannot be read (" + read.problem + ")";
    return read;
}

} // namespace

bool IsIniValueWritable(const std::string& value) {
    return !HasLineBreakOrNul(value);
}

IniDocument IniDocument::FromText(const std::string& text) {
    IniDocument doc;
    std::size_t start = 0;
    // The text "a\r\n\nb" gives the lines "a", "" and "b". A final line break adds no empty line.
    // Text ends every line with a plain line feed, so a CRLF file is saved with LF.
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        doc.lines_.push_back(std::move(line));
        start = end + 1;
    }
    return doc;
}

IniDocument IniDocument::Read(const std::string& file, std::string* problem) {
    const FileText read = ReadWholeFile(file);
    // A missing file is no problem, merely an empty document. A file that cannot be used gives an
    // empty document too, so only problem tells the two apart.
    if (problem)
        *problem = read.refusal == FileRefusal::Missing ? std::string() : read.problem;
    return read.text ? FromText(*read.text) : IniDocument();
}

IniDocument IniDocument::ReadForUpdate(const std::string& file, bool replaceUnusable) {
    const FileText read = ReadWholeFile(file);
    if (read.text)
        return FromText(*read.text);
    // Starting from an empty document means that a later Save discards the old content, so a file
    // that merely cannot be read is refused even with replaceUnusable.
    const bool unusable =
        read.refusal == FileRefusal::TooLarge || read.refusal == FileRefusal::NotAFile;
    if (read.refusal == FileRefusal::Missing || (replaceUnusable && unusable))
        return IniDocument();
    throw std::runtime_error(UnableToWrite(file));
}

std::optional<IniDocument::SectionRange>
IniDocument::FindSection(const std::string& section) const {
    // The first section of that name counts; entries in a later one with the same name are not
    // found. The range is half open: header is the heading's line, end the next heading or the end
    // of the file.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = SectionName(lines_[i]);
        if (!name || !AsciiSameIgnoringCase(*name, section))
            continue;
        std::size_t end = i + 1;
        while (end < lines_.size() && !SectionName(lines_[end]))
            ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> IniDocument::FindKey(const SectionRange& range,
                                                std::string_view key) const {
    // Of duplicate keys the first counts, for reading and for replacing.
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const auto line = ParseKeyLine(lines_[i]);
        if (line && AsciiSameIgnoringCase(line->name, key))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniDocument::Get(const std::string& section,
                                            const std::string& key) const {
    const auto range = FindSection(section);
    if (!range)
        return std::nullopt;
    const auto index = FindKey(*range, key);
    if (!index)
        return std::nullopt;
    // FindKey returned this line because it parses as an entry, so the optional holds a value; the
    // text is copied out of lines_.
    return std::string(ParseKeyLine(lines_[*index])->value);
}

std::string IniDocument::GetString(const std::string& section, const std::string& key,
                                   const std::string& def) const {
    return Get(section, key).value_or(def);
}

void IniDocument::Set(const std::string& section, const std::string& key,
                      const std::string& value) {
    CheckName(section, ']', "section");
    CheckName(key, '=', "key");
    // "[k=v]" would read back as a section header, and a value could then open a section.
    if (key.front() == '[')
        throw std::invalid_argument("Invalid INI key name '" + key + "'");
    if (!IsIniValueWritable(value))
        throw std::invalid_argument("INI value of '" + key + "' holds a line break");

    std::string line = key + "=" + value;
    const auto range = FindSection(section);
    if (!range) {
        if (!lines_.empty() && !Trimmed(lines_.back()).empty())
            lines_.emplace_back();
        lines_.push_back("[" + section + "]");
        lines_.push_back(std::move(line));
        return;
    }
    if (const auto index = FindKey(*range, key)) {
        // The whole line is replaced, so the key takes the caller's spelling and blanks around the
        // old value go.
        lines_[*index] = std::move(line);
        return;
    }
    // A new key goes after the section's last non-blank line, ahead of the blank lines before the
    // next heading. With [A], x=1, an empty line and [B], the range is {0, 3}, insertAt drops from
    // 3 to 2, and the empty line stays before [B]. The bound header + 1 keeps the key below its
    // heading when the section holds only blank lines.
    std::size_t insertAt = range->end;
    while (insertAt > range->header + 1 && Trimmed(lines_[insertAt - 1]).empty())
        --insertAt;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(line));
}

std::string IniDocument::Text() const {
    std::string text;
    for (const auto& line : lines_) {
        text += line;
        text += '\n';
    }
    return text;
}

void IniDocument::Save(const std::string& file) const {
    try {
        ReplaceFile(file, Text());
    } catch (const std::system_error& e) {
        throw FileWriteError(UnableToWrite(file), e.code());
    }
}

std::string ReadIniString(const std::string& file, const std::string& section,
                          const std::string& key, const std::string& def) {
    return IniDocument::Read(file).GetString(section, key, def);
}

void WriteIniString(const std::string& file, const std::string& section, const std::string& key,
                    const std::string& value) {
    IniDocument doc = IniDocument::ReadForUpdate(file);
    doc.Set(section, key, value);
    doc.Save(file);
}

} // namespace orvenda
