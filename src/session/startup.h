#pragma once

#include "platform/data_files.h"
#include "platform/data_folder.h"
#include "settings/autostart_entry.h"
#include "settings/settings.h"

#include <functional>
#include <string>
#include <vector>

namespace orvenda {

// Prepares the data folder and the settings before any window exists: the folder
// "<user data folder>/Orvenda/" with "1", "4" and "9"; the settings read from "settings.ini",
// or the first-run defaults saved at once; then keepUserWallpaper notes the user's wallpaper.
// Every failure is an exception whose message is what the user should see.
// The autostart entry is only looked up once the data folder is known, so that a missing home
// is reported with the data folder's message. Without autostart (a single round, not the tray
// program) the entry is left alone and a first-run file is written with StartUp off.
// Returns the warnings about the settings file (LoadSettings).
std::vector<std::string> LoadAtStartup(Settings& settings, const Environment& env,
                                       const HomeLookup& home,
                                       const std::function<AutostartEntry()>& autostart,
                                       const std::function<void()>& keepUserWallpaper);

} // namespace orvenda
