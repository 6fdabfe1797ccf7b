/*
 * Gets settings and desktop ready for a run, then reads the webcam catalogue.
 * PrepareDesktopSession hands LoadAtStartup two callbacks and keeps the setter that one of them
 * creates. ReadMendedCatalogue builds its path from the DataFolder filled in there, so it has to
 * come second.
 */
#include "session/desktop_session.h"

#include "catalogue/webcam_addresses.h"
#include "desktops/desktop_factory.h"
#include "platform/data_files.h"
#include "platform/environment.h"
#include "platform/terminal_text.h"
#include "session/startup.h"
#include "settings/save_load.h"

#include <iostream>

namespace orvenda {

std::unique_ptr<WallpaperSetter> PrepareDesktopSession(Settings& settings, SessionRun run,
                                                       const SessionInputs& inputs) {
    const Environment& env = inputs.env;
    const HomeLookup& home = inputs.home;
    std::unique_ptr<WallpaperSetter> wallpaper;
    std::function<AutostartEntry()> autostart;
    // For a single round the function stays empty, and LoadAtStartup then loads the settings
    // without touching the autostart entry.
    if (run == SessionRun::TrayProgram)
        autostart = [&] { return CurrentAutostartEntry(env, home); };
    // The lambda runs as LoadAtStartup's last step, since the DesktopContext needs the DataFolder
    // set there; when an earlier step throws, no setter is made.
    const std::vector<std::string> warnings = LoadAtStartup(settings, env, home, autostart, [&] {
        // The desktop is looked for, and the user's wallpaper noted from it, when the first
        // wallpaper is set: at log-in the desktop may not have started yet.
        wallpaper = std::make_unique<WallpaperSetter>(
            settings,
            MakeRunningDesktopBackend(env, DesktopContext{settings.DataFolder, inputs.monitors}));
    });
    for (const std::string& warning : warnings)
        std::cerr << "orvenda: " << EscapedForTerminal(warning) << std::endl;
    return wallpaper;
}

WebcamCatalogue ReadMendedCatalogue(const Settings& settings, std::ostream& warnings) {
    WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    const std::string file = settings.DataFolder + kWebcamsFileName;
    for (const std::string& warning : ApplyUserWebcamsFile(catalogue, file))
        warnings << "orvenda: " << file << ": " << warning << std::endl;
    return catalogue;
}

} // namespace orvenda
