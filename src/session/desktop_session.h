// What every way of running the program does first on the desktop: the data folder and the
// settings ready, the user's wallpaper noted, and the user's mended webcam addresses read.
#pragma once

#include "catalogue/webcam_catalogue.h"
#include "desktops/monitor_parts.h"
#include "desktops/wallpaper_setter.h"
#include "platform/data_folder.h"
#include "platform/environment.h"
#include "settings/settings.h"

#include <memory>
#include <ostream>

namespace orvenda {

// Which way the program runs: the tray program, or a single round ("--once"), which leaves the
// autostart entry alone.
enum class SessionRun { TrayProgram, SingleRound };

// What a session is made from, and the only place it is read from: the process's environment,
// where the user's home is, and the monitors the desktop names. The program passes its own
// (SessionInputsOfProcess in the program, with Qt's screens); tests pass theirs.
struct SessionInputs {
    Environment env;
    HomeLookup home;
    MonitorList monitors;
};

// LoadAtStartup with the setter of the session's desktop, which notes the user's wallpaper when
// it first sets one. Throws with the message for the user when the data folder or the settings
// cannot be had.
std::unique_ptr<WallpaperSetter> PrepareDesktopSession(Settings& settings, SessionRun run,
                                                       const SessionInputs& inputs);

// The catalogue with the corrections and additions of "webcams.ini" in the data folder (every
// line skipped is told on warnings). A slot's webcam that is no row of it keeps its number: a
// file that cannot be read at one start must not cost the user's choices at the next save.
WebcamCatalogue ReadMendedCatalogue(const Settings& settings, std::ostream& warnings);

} // namespace orvenda
