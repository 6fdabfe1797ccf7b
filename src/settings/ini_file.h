// Small INI-file reader and writer for the settings file: sections in brackets, one
// "key=value" line per key, names matched without regard to letter case. Writing
// keeps every other line of the file and replaces the file atomically.
#pragma once

#include <string>

namespace orvenda {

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

} // namespace orvenda
