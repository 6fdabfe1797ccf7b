/*
 * Stores and reads back the noted wallpaper as three keys in the same file and section as the
 * settings record, leaving that record's keys alone.
 */
#include "settings/user_wallpaper.h"

#include "platform/data_files.h"
#include "settings/ini_file.h"

namespace orvenda {

void WriteUserWallpaper(const std::string& dataFolder, const UserWallpaper& noted) {
    const std::string file = SettingsFilePath(dataFolder);
    // Without replaceUnusable, a file that exists but cannot be read makes this throw, so noting a
    // wallpaper never discards the user's settings.
    IniDocument doc = IniDocument::ReadForUpdate(file);
    doc.Set(kSettingsSection, kUserWallpaperKey, noted.file);
    doc.Set(kSettingsSection, kUserWallpaperDarkKey, noted.darkFile);
    doc.Set(kSettingsSection, kUserWallpaperModeKey, noted.mode);
    doc.Save(file);
}

UserWallpaper ReadUserWallpaper(const std::string& dataFolder) {
    const IniDocument doc = IniDocument::Read(SettingsFilePath(dataFolder));
    return {doc.GetString(kSettingsSection, kUserWallpaperKey, ""),
            doc.GetString(kSettingsSection, kUserWallpaperDarkKey, ""),
            doc.GetString(kSettingsSection, kUserWallpaperModeKey, "")};
}

} // namespace orvenda
