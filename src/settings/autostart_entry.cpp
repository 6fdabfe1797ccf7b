/*
 * Builds the text of the desktop entry that starts this program at log-in, and writes or deletes
 * its file. CurrentAutostartEntry pairs the entry's path with the running program's path;
 * UpdateAutostartEntry turns that pair into a file or removes it. The Exec value passes through
 * two layers of escaping whose order matters: argument quoting first, then string-value escaping
 * over the whole result.
 */
#include "settings/autostart_entry.h"

#include "platform/ascii_text.h"

#include "platform/file_io.h"
#include "platform/write_failure.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace orvenda {

namespace {

namespace fs = std::filesystem;

// Decodes each sequence by hand: the lead byte gives the number of continuation bytes, and each of
// those adds six bits. C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
bool IsValidUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(extra) >= text.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Refuses overlong forms, surrogates and values past the Unicode range. C0 AF decodes to
        // 0x2F, below the 0x80 that a two-byte sequence must reach.
        const std::uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// One argument in double quotes, with the characters that keep a meaning inside quotes
// escaped, and '%' doubled (field codes are expanded before quoting is undone).
std::string QuotedExecArgument(const std::string& argument) {
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
        if (c == '%')
            quoted += '%';
    }
    return quoted + "\"";
}

// The string-value escaping of desktop entries, applied to the whole value last.
std::string EscapedStringValue(const std::string& value) {
    // For /opt/a$b the quoted argument holds \$ and this step makes it \\$; a backslash in the
    // path itself ends up as four.
    std::string escaped;
    for (const char c : value) {
        if (c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

} // namespace

std::string AutostartEntryPath(const Environment& env, const HomeLookup& home) {
    std::string config = Lookup(env, "XDG_CONFIG_HOME");
    if (config.empty() || config.front() != '/') {
        const auto it = env.find("HOME");
        // A HOME that is present but empty does not fall back to the lookup; it ends in the
        // exception below.
        std::string homeDir = it != env.end() ? it->second : (home ? home() : std::string());
        if (homeDir.empty())
            throw std::runtime_error("No home folder for the autostart entry");
        config = (fs::path(homeDir) / ".config").string();
    }
    return (fs::path(config) / "autostart" / "orvenda.desktop").string();
}

std::string RunningProgramPath() {
    std::error_code ec;
    std::string path = fs::read_symlink("/proc/self/exe", ec).string();
    if (ec)
        return {};
    // A program file replaced while it runs (an upgrade) reads as "path (deleted)"; the
    // entry must name the file now at that path.
    const std::string deleted = " (deleted)";
    // The suffix is cut only when no file has the full name and one has the shortened name, so a
    // program really named that way keeps its path.
    if (path.size() > deleted.size() &&
        path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0 &&
        !fs::exists(path, ec)) {
        const std::string original = path.substr(0, path.size() - deleted.size());
        if (fs::exists(original, ec))
            path = original;
    }
    return path;
}

AutostartEntry CurrentAutostartEntry(const Environment& env, const HomeLookup& home) {
    return AutostartEntry{AutostartEntryPath(env, home), RunningProgramPath()};
}

std::string AutostartExecValue(const std::string& programPath) {
    // This also stops the empty path that RunningProgramPath returns when the link cannot be read.
    if (programPath.empty() || programPath.front() != '/' || !IsValidUtf8(programPath) ||
        HasControlByte(programPath))
        throw std::runtime_error(kAutostartWriteError);
    std::string command;
    // For /opt/50% the command becomes /usr/bin/env "/opt/50%%" /hide.
    if (programPath.find('%') != std::string::npos)
        command = "/usr/bin/env ";
    command += QuotedExecArgument(programPath) + " " + kHideArgument;
    return EscapedStringValue(command);
}

std::string AutostartEntryText(const std::string& programPath) {
    return std::string("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=") +
           kAutostartName + "\nExec=" + AutostartExecValue(programPath) + "\n";
}

void UpdateAutostartEntry(const AutostartEntry& entry, bool startUp) {
    if (!startUp) {
        ::unlink(entry.Path.c_str());
        return;
    }
    // Built before the folder is created, so a refused path throws with the disk unchanged.
    const std::string text = AutostartEntryText(entry.ProgramPath);
    std::error_code ec;
    const fs::path folder = fs::path(entry.Path).parent_path();
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec))
        return;
    try {
        ReplaceFile(entry.Path, text);
    } catch (const std::system_error& e) {
        throw FileWriteError(kAutostartWriteError, e.code());
    }
}

} // namespace orvenda
