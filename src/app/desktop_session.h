// What every way of running the program does first on the desktop: the data folder and the
// settings ready, the user's wallpaper noted, and the user's mended webcam addresses read.
#pragma once

#include "catalogue/webcam_catalogue.h"
#include "settings/settings.h"
#include "wallpaper/wallpaper_setter.h"

#include <memory>
#include <ostream>

namespace orvenda {

// Which way the program runs: the tray program, or a single round ("--once"), which leaves the
// autostart entry alone.
enum class SessionRun { TrayProgram, SingleRound };

// LoadAtStartup with the setter of the session's desktop, which notes the user's wallpaper when
// it first sets one. Throws with the message for the user when the data folder or the settings
// cannot be had.
std::unique_ptr<WallpaperSetter> PrepareDesktopSession(Settings& settings, SessionRun run);

// The catalogue with the corrections and additions of "webcams.ini" in the data folder (every
// line skipped is told on warnings); a slot's webcam that is no row of it becomes row 0.
WebcamCatalogue ReadMendedCatalogue(Settings& settings, std::ostream& warnings);

} // namespace orvenda
