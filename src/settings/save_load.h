// Reading and writing the settings record: "settings.ini" in the data folder, section "main",
// and the autostart entry that follows the StartUp choice.
#pragma once

#include "settings/autostart_entry.h"
#include "settings/settings.h"

#include <array>
#include <string>

namespace orvenda {

// "CurrentFrames", a webcam and a category key per slot element, "RefreshTime", "StartUp".
inline constexpr int kSettingsKeyCount = 1 + 2 * SlotElementCount + 2;

// The keys in the order in which they are read and written.
const std::array<std::string, kSettingsKeyCount>& SettingsKeyNames();

// settings.DataFolder + "settings.ini".
std::string SettingsFilePath(const Settings& settings);

// Reads every key into settings (all fields but DataFolder) from SettingsFilePath. A missing
// key or a value that is not a number gives the key's read default: CurrentFrames 4, webcam
// indices 0, categories 1 (All), RefreshTime 10, StartUp true. Layout and RefreshTime are taken
// as read; a webcam index outside the table reads as 0 and a category number outside 1..16 as
// All, so the table is never indexed outside its rows.
void LoadSettings(Settings& settings);

// Writes all keys to SettingsFilePath in one atomic replacement of the file, keeping every
// other line, key and section (such as "UserWallpaper"), then brings the autostart entry in
// step with StartUp (UpdateAutostartEntry). Throws std::runtime_error("Unable to write to " +
// path) when the file cannot be written, leaving it and the autostart entry as they were; the
// autostart entry's own error is kAutostartWriteError.
void SaveSettings(const Settings& settings, const AutostartEntry& autostart);

// Start-up: when SettingsFilePath exists, LoadSettings; otherwise settings becomes
// FirstRunDefaults() (keeping its DataFolder) and is saved at once, which leaves the file and,
// with StartUp on, the autostart entry behind. Errors of SaveSettings go to the caller.
void LoadOrCreateSettings(Settings& settings, const AutostartEntry& autostart);

} // namespace orvenda
