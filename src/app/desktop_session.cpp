#include "app/desktop_session.h"

#include "app/qt_screen_size.h"
#include "app/startup.h"
#include "platform/data_files.h"
#include "platform/environment.h"
#include "wallpaper/desktops/desktop_factory.h"

namespace orvenda {

std::unique_ptr<WallpaperSetter> PrepareDesktopSession(Settings& settings, SessionRun run) {
    const Environment env = CurrentEnvironment();
    const HomeLookup home = PasswordDatabaseHome();
    std::unique_ptr<WallpaperSetter> wallpaper;
    std::function<AutostartEntry()> autostart;
    if (run == SessionRun::TrayProgram)
        autostart = [&] { return CurrentAutostartEntry(env, home); };
    LoadAtStartup(settings, env, home, autostart, [&] {
        // The desktop is looked for, and the user's wallpaper noted from it, when the first
        // wallpaper is set: at log-in the desktop may not have started yet.
        wallpaper = std::make_unique<WallpaperSetter>(
            settings,
            MakeRunningDesktopBackend(env, DesktopContext{settings.DataFolder, QtScreenNames}));
    });
    return wallpaper;
}

void ReadMendedAddresses(WebcamAddresses& addresses, const Settings& settings,
                         std::ostream& warnings) {
    const std::string file = settings.DataFolder + kWebcamsFileName;
    for (const std::string& warning : addresses.ApplyFile(file))
        warnings << "orvenda: " << file << ": " << warning << std::endl;
}

} // namespace orvenda
