// Reading and writing the settings record: "settings.ini" in the data folder, section "main",
// and the autostart entry that follows the StartUp choice.
#pragma once

#include "catalogue/webcam_catalogue.h"
#include "settings/autostart_entry.h"
#include "settings/settings.h"

#include <array>
#include <string>
#include <vector>

namespace orvenda {

// "CurrentFrames", a webcam and a category key per stored slot, "RefreshTime", "StartUp",
// "DaylightCameras", "SaveDataOnMetered".
inline constexpr int kSettingsKeyCount = 1 + 2 * StoredSlotCount + 4;

// The keys in the order in which they are read and written.
const std::array<std::string, kSettingsKeyCount>& SettingsKeyNames();

// settings.DataFolder + "settings.ini".
std::string SettingsFilePath(const Settings& settings);

// Reads every key into settings (all fields but DataFolder) from SettingsFilePath. A missing
// key or a value that is not a number gives the key's read default: CurrentFrames 4, webcam
// indices 0, categories 1 (All), RefreshTime 10, StartUp and
// DaylightCameras true. A number out of range (a layout
// or refresh choice not in their tables, a webcam index outside 0..kMaxWebcamRow, a category
// number outside 1..16) gives the default too, with a warning naming the key, the value read
// and the value used. A file that cannot be read, is not a regular file or is larger than
// kMaxIniFileSize is not read: every key takes its default, with one warning, and the file
// stays as it is until the next SaveSettings replaces it. Returns the warnings, each a
// sentence that names the file.
[[nodiscard]] std::vector<std::string> LoadSettings(Settings& settings);

// Writes all keys to SettingsFilePath in one atomic replacement of the file, keeping every
// other line, key and section; the autostart entry is left alone. Throws as SaveSettings.
void WriteSettingsFile(const Settings& settings);

// Writes all keys to SettingsFilePath in one atomic replacement of the file, keeping every
// other line, key and section (such as "UserWallpaper"), then brings the autostart entry in
// step with StartUp (UpdateAutostartEntry). Throws std::runtime_error("Unable to write to " +
// path) when the file cannot be written, leaving it and the autostart entry as they were; the
// autostart entry's own error is kAutostartWriteError.
void SaveSettings(const Settings& settings, const AutostartEntry& autostart);

// Start-up: when SettingsFilePath exists, LoadSettings; otherwise settings becomes
// FirstRunDefaults() (keeping its DataFolder) and is saved at once, which leaves the file and,
// with StartUp on, the autostart entry behind. Errors of SaveSettings go to the caller. Returns
// the warnings of LoadSettings.
[[nodiscard]] std::vector<std::string> LoadOrCreateSettings(Settings& settings,
                                                            const AutostartEntry& autostart);

// As LoadOrCreateSettings for a run that is not the tray program (a single round from a timer):
// the autostart entry is neither created nor changed, and a first-run file is written with
// StartUp off, so that no later save registers the tray program at log-in on its behalf.
// Returns the warnings of LoadSettings.
[[nodiscard]] std::vector<std::string> LoadOrCreateSettingsWithoutAutostart(Settings& settings);

} // namespace orvenda
