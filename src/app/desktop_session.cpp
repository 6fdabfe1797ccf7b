/*
 * Loads the settings, sets up access to the running desktop's wallpaper and builds the webcam
 * catalogue with the user's changes.
 */
#include "app/desktop_session.h"

#include "app/qt_screen_size.h"
#include "app/startup.h"
#include "catalogue/webcam_addresses.h"
#include "platform/data_files.h"
#include "platform/environment.h"
#include "settings/save_load.h"
#include "wallpaper/desktops/desktop_factory.h"

namespace orvenda {

std::unique_ptr<WallpaperSetter> PrepareDesktopSession(Settings& settings) {
    const Environment env = CurrentEnvironment();
    const HomeLookup home = PasswordDatabaseHome();
    std::unique_ptr<WallpaperSetter> wallpaper;
    LoadAtStartup(
        settings, env, home, [&] { return CurrentAutostartEntry(env, home); },
        [&] {
            // Built inside the callback because it reads settings.DataFolder at that moment. The
            // returned pointer stays null if LoadAtStartup doesn't call this.
            wallpaper = std::make_unique<WallpaperSetter>(
                settings,
                MakeRunningDesktopBackend(env, DesktopContext{settings.DataFolder, QtScreenNames}));
            wallpaper->KeepUserWallpaper();
        });
    return wallpaper;
}

WebcamCatalogue ReadMendedCatalogue(Settings& settings, std::ostream& warnings) {
    WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    const std::string file = settings.DataFolder + kWebcamsFileName;
    for (const std::string& warning : ApplyUserWebcamsFile(catalogue, file))
        warnings << "orvenda: " << file << ": " << warning << std::endl;
    // Must follow the user's file, so that the settings are compared with the finished catalogue
    // and not just the shipped one.
    ForgetUnknownWebcams(settings, catalogue);
    return catalogue;
}

} // namespace orvenda
