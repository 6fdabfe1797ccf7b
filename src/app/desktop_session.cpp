#include "app/desktop_session.h"

#include "app/qt_screen_size.h"
#include "app/startup.h"
#include "platform/data_files.h"
#include "platform/environment.h"
#include "platform/terminal_text.h"
#include "wallpaper/desktops/desktop_factory.h"

#include <iostream>

namespace orvenda {

std::unique_ptr<WallpaperSetter> PrepareDesktopSession(Settings& settings) {
    const Environment env = CurrentEnvironment();
    const HomeLookup home = PasswordDatabaseHome();
    std::unique_ptr<WallpaperSetter> wallpaper;
    const std::vector<std::string> warnings = LoadAtStartup(
        settings, env, home, [&] { return CurrentAutostartEntry(env, home); },
        [&] {
            wallpaper = std::make_unique<WallpaperSetter>(
                settings,
                MakeRunningDesktopBackend(env, DesktopContext{settings.DataFolder, QtScreenNames}));
            wallpaper->KeepUserWallpaper();
        });
    for (const std::string& warning : warnings)
        std::cerr << "orvenda: " << EscapedForTerminal(warning) << std::endl;
    return wallpaper;
}

void ReadMendedAddresses(WebcamAddresses& addresses, const Settings& settings,
                         std::ostream& warnings) {
    const std::string file = settings.DataFolder + kWebcamsFileName;
    for (const std::string& warning : addresses.ApplyFile(file))
        warnings << "orvenda: " << file << ": " << warning << std::endl;
}

} // namespace orvenda
