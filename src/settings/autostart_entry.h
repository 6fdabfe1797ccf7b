// The XDG autostart entry that starts the program hidden at logon.
#pragma once

#include "platform/data_folder.h"
#include "platform/environment.h"

#include <string>

namespace orvenda {

inline constexpr const char* kAutostartWriteError = "Failed to set data for 'Orvenda'";
inline constexpr const char* kAutostartName = "Orvenda";
inline constexpr const char* kHideArgument = "/hide";

// Where the entry lives and which program file it starts.
struct AutostartEntry {
    std::string Path;        // the .desktop file
    std::string ProgramPath; // absolute path of the program file that saves
};

// $XDG_CONFIG_HOME/autostart/orvenda.desktop, or $HOME/.config/autostart/orvenda.desktop when
// the variable is unset, empty or not an absolute path. Without HOME the home comes from the
// lookup; throws std::runtime_error when there is no home folder at all.
std::string AutostartEntryPath(const Environment& env, const HomeLookup& home);

// The entry for the running program: its path above and the running program file.
AutostartEntry CurrentAutostartEntry(const Environment& env, const HomeLookup& home);

// Absolute path of the running program file (from /proc/self/exe); an empty text when it
// cannot be found.
std::string RunningProgramPath();

// The Exec value that runs programPath with the argument "/hide", quoted and escaped by the
// Desktop Entry rules: the path in double quotes with '"', '`', '$' and '\' backslash-escaped,
// '%' doubled, then '\' doubled once more as a string value. A path holding '%' is started
// through /usr/bin/env, because launchers look for the file before undoing the "%%".
// Throws std::runtime_error(kAutostartWriteError) for a path that is not absolute, is not
// UTF-8 or holds control characters: a desktop entry cannot carry it.
std::string AutostartExecValue(const std::string& programPath);

// The whole desktop entry: type Application, named "Orvenda", with the Exec value above.
std::string AutostartEntryText(const std::string& programPath);

// Brings the entry in step with startUp. True: creates the autostart folder when missing and
// writes or replaces the entry atomically; when the folder cannot be created nothing happens;
// when the entry cannot be written, throws std::runtime_error(kAutostartWriteError). False:
// deletes the entry; its absence (or a failure to delete it) is not reported.
void UpdateAutostartEntry(const AutostartEntry& entry, bool startUp);

} // namespace orvenda
