// Reading and writing the settings record: "settings.ini" in the data folder, section "main",
// and the autostart entry that follows the StartUp choice.
#pragma once

#include "settings/autostart_entry.h"
#include "settings/settings.h"

#include <array>
#include <string>
#include <vector>

namespace orvenda {

inline constexpr int kSettingsKeyCount = 31;

// The keys in the order in which they are read and written.
const std::array<std::string, kSettingsKeyCount>& SettingsKeyNames();

// settings.DataFolder + "settings.ini".
std::string SettingsFilePath(const Settings& settings);

// Reads every key into settings (all fields but DataFolder) from SettingsFilePath. A missing
// key or a value that is not a number gives the key's read default: CurrentFrames 4, webcam
// indices 0, categories 1 (All), RefreshTime 10, StartUp true. A number out of range (a layout
// other than 1, 4 or 9, a refresh choice other than 1, 3, 10 or 30, a webcam index outside the
// table, a category number outside 1..16) gives the default too, with a warning naming the
// key, the value read and the value used. A file that cannot be read, is not a regular file or
// is larger than kMaxIniFileSize is not read: every key takes its default, with one warning,
// and the file stays as it is until the next SaveSettings replaces it. Returns the warnings,
// each a sentence that names the file.
[[nodiscard]] std::vector<std::string> LoadSettings(Settings& settings);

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

} // namespace orvenda
