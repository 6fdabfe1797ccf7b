// Independent reader of desktop-entry Exec values, used to check what a launcher would run.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvenda::test {

// Splits an Exec value as written in the file into the argv a launcher runs: undoes the
// string-value escapes, then the quoting rules of the Exec key, then "%%". Returns nullopt
// for anything the rules do not allow (unknown escapes, reserved characters outside quotes,
// an open quote, field codes other than "%%").
std::optional<std::vector<std::string>> ParseDesktopExec(const std::string& value);

// The value of key in the [Desktop Entry] group of a desktop file's text, or nullopt.
std::optional<std::string> DesktopEntryValue(const std::string& text, const std::string& key);

// Splits a systemd ExecStart= value (after its prefix characters) into argv: double quotes,
// backslash escapes and "%%". Enough for the paths the tests use.
std::optional<std::vector<std::string>> ParseSystemdExec(const std::string& value);

} // namespace orvenda::test
