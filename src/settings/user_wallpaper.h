// The user's own wallpaper, noted in settings.ini before the program first sets its own, so
// that it is put back at the end even after a crash.
#pragma once

#include <string>

namespace orvenda {

// Keys of section "main" of settings.ini beside the settings record.
inline constexpr const char* kUserWallpaperKey = "UserWallpaper";
// The picture of the desktop's dark style, noted beside it; empty when the desktop keeps none.
inline constexpr const char* kUserWallpaperDarkKey = "UserWallpaperDark";
// "<backend id>:<style>", the way the noted wallpaper was laid out.
inline constexpr const char* kUserWallpaperModeKey = "UserWallpaperMode";

struct UserWallpaper {
    std::string file; // empty: none noted
    std::string darkFile;
    std::string mode;
};

// Writes all three keys into the settings file of dataFolder in one atomic replacement,
// keeping every other line. Throws std::runtime_error("Unable to write to " + path) when the
// file cannot be read or written, leaving it as it was.
void WriteUserWallpaper(const std::string& dataFolder, const UserWallpaper& noted);

// What WriteUserWallpaper noted; empty fields for keys not there.
UserWallpaper ReadUserWallpaper(const std::string& dataFolder);

} // namespace orvenda
