// What every way of running the program does first on the desktop: the data folder and the
// settings ready, the user's wallpaper noted, and the user's mended webcam addresses read.
#pragma once

#include "catalogue/webcam_catalogue.h"
#include "settings/settings.h"
#include "wallpaper/wallpaper_setter.h"

#include <memory>
#include <ostream>

namespace orvenda {

// LoadAtStartup with the desktop's own wallpaper backend, which notes the user's wallpaper.
// Throws with the message for the user when the data folder or the settings cannot be had.
std::unique_ptr<WallpaperSetter> PrepareDesktopSession(Settings& settings);

// The catalogue with the corrections and additions of "webcams.ini" in the data folder (every
// line skipped is told on warnings); a slot's webcam that is no row of it becomes row 0.
WebcamCatalogue ReadMendedCatalogue(Settings& settings, std::ostream& warnings);

} // namespace orvenda
