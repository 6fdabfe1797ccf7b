// Small INI-file reader and writer for the settings file: sections in brackets, one
// "key=value" line per key, names matched without regard to letter case. Writing
// keeps every other line of the file and replaces the file atomically.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvenda {

// No settings file comes near this size; a larger one is not read at all.
inline constexpr std::int64_t kMaxIniFileSize = 1024 * 1024;

// Reads key from section of the INI file; returns def when the file, section or key is
// missing. Case-insensitive names.
std::string ReadIniString(const std::string& file, const std::string& section,
                          const std::string& key, const std::string& def);

// Writes key=value into section, replacing its line or appending it to the section (creating
// section/file when missing), keeping every other line; the file is replaced atomically (temp
// file beside it, fsync, rename). Throws std::runtime_error("Unable to write to " + file) on
// failure, leaving the old file intact.
void WriteIniString(const std::string& file, const std::string& section, const std::string& key,
                    const std::string& value);

// True when value can be stored on one line: no line break and no NUL character. Writing any
// other value throws std::invalid_argument.
bool IsIniValueWritable(const std::string& value);

// An INI file held in memory as its lines, for reading or writing many keys with one file
// access. Lines that are neither a section header nor a key line of a known section (comments,
// blank lines, anything else) are kept as they are.
//
// Reading: a section header is "[name]" (blanks around it allowed); a key line is "name=value"
// with blanks around the name and the value ignored. The first matching section and the first
// matching key in it count, as with the Windows profile functions. "\r\n" line ends are read
// as "\n"; lines are written back ending in "\n".
class IniDocument {
public:
    IniDocument() = default;

    // Reads file; a missing or unreadable file gives an empty document, as does one that is not
    // a regular file (a FIFO is never waited on) or is larger than kMaxIniFileSize. problem,
    // when given, then says why in words that follow the file's name ("is larger than ...");
    // it stays empty for a missing file.
    static IniDocument Read(const std::string& file, std::string* problem = nullptr);
    // Reads file for a later Save: a missing file gives an empty document, but a file that
    // exists and cannot be read throws std::runtime_error("Unable to write to " + file), so
    // that a save never replaces what it could not read. With replaceUnusable, a file too
    // large to read or something other than a file (a FIFO, a link to a device) gives an empty
    // document instead, so the save replaces it.
    static IniDocument ReadForUpdate(const std::string& file, bool replaceUnusable = false);
    static IniDocument FromText(const std::string& text);

    std::optional<std::string> Get(const std::string& section, const std::string& key) const;
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& def) const;

    // Replaces the key's line, or appends "key=value" after the last non-blank line of the
    // section, or appends the section with the key at the end of the document. Throws
    // std::invalid_argument for a value that is not IsIniValueWritable, or a section or key name
    // that is empty, holds a line break, ']' (section) or '=' (key), starts/ends in a blank,
    // or (a key) starts with '['.
    void Set(const std::string& section, const std::string& key, const std::string& value);

    std::string Text() const;

    // Replaces file atomically with Text(). Throws std::runtime_error("Unable to write to " +
    // file) on failure, leaving the old file intact.
    void Save(const std::string& file) const;

private:
    struct SectionRange {
        std::size_t header; // index of the "[name]" line
        std::size_t end;    // one past the section's last line
    };
    std::optional<SectionRange> FindSection(const std::string& section) const;
    std::optional<std::size_t> FindKey(const SectionRange& range, std::string_view key) const;

    std::vector<std::string> lines_; // without line ends
};

} // namespace orvenda
