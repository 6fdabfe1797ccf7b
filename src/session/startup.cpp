#include "session/startup.h"

#include "catalogue/wallpaper_layouts.h"
#include "platform/file_io.h"
#include "settings/save_load.h"

namespace orvenda {

std::vector<std::string> LoadAtStartup(Settings& settings, const Environment& env,
                                       const HomeLookup& home,
                                       const std::function<AutostartEntry()>& autostart,
                                       const std::function<void()>& keepUserWallpaper) {
    settings.DataFolder = ProgramDataFolder(env, home);
    PrepareDataFolder(settings.DataFolder, LayoutIds());
    // What a write cut short by a crash left behind goes at the next start. A write another copy
    // has under way (a --check-webcams beside the tray) is far younger than this.
    constexpr int kStaleTemporaryAgeSeconds = 600;
    RemoveStaleTemporaryFiles(settings.DataFolder, kStaleTemporaryAgeSeconds);
    for (int layout : LayoutIds())
        RemoveStaleTemporaryFiles(settings.DataFolder + std::to_string(layout),
                                  kStaleTemporaryAgeSeconds);
    std::vector<std::string> warnings = autostart ? LoadOrCreateSettings(settings, autostart())
                                                  : LoadOrCreateSettingsWithoutAutostart(settings);
    if (keepUserWallpaper)
        keepUserWallpaper();
    return warnings;
}

} // namespace orvenda
