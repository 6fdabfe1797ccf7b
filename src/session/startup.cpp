#include "session/startup.h"

#include "catalogue/wallpaper_layouts.h"
#include "settings/save_load.h"

namespace orvenda {

std::vector<std::string> LoadAtStartup(Settings& settings, const Environment& env,
                                       const HomeLookup& home,
                                       const std::function<AutostartEntry()>& autostart,
                                       const std::function<void()>& keepUserWallpaper) {
    settings.DataFolder = UserDataFolder(env, home) + kDataFolderName + "/";
    PrepareDataFolder(settings.DataFolder, LayoutIds());
    std::vector<std::string> warnings = autostart ? LoadOrCreateSettings(settings, autostart())
                                                  : LoadOrCreateSettingsWithoutAutostart(settings);
    if (keepUserWallpaper)
        keepUserWallpaper();
    return warnings;
}

} // namespace orvenda
