/*
 * Sets settings.DataFolder before the folder is prepared and the settings are loaded or created,
 * since both of those calls are handed that path.
 */
#include "app/startup.h"

#include "catalogue/wallpaper_layouts.h"
#include "settings/save_load.h"

namespace orvenda {

void LoadAtStartup(Settings& settings, const Environment& env, const HomeLookup& home,
                   const std::function<AutostartEntry()>& autostart,
                   const std::function<void()>& keepUserWallpaper) {
    settings.DataFolder = UserDataFolder(env, home) + kDataFolderName + "/";
    PrepareDataFolder(settings.DataFolder, LayoutIds());
    LoadOrCreateSettings(settings, autostart());
    // The callback is optional: calling an empty std::function would throw.
    if (keepUserWallpaper)
        keepUserWallpaper();
}

} // namespace orvenda
