// "orvenda --once": one refresh round of the stored layout without window or tray, for cron,
// systemd timers and scripts.
#pragma once

#include "session/desktop_session.h"
#include "wallpaper_ports/screen_size_port.h"

#include <functional>
#include <ostream>

namespace orvenda {

// Downloads every slot of the stored layout, waits for all of them (bounded by the download
// time-outs), composes, sets the wallpaper and prints one line a slot on out. Restores nothing,
// saves no settings but a first run's (with StartUp off) and leaves the autostart entry alone;
// a desktop that is still starting is waited for first (kDesktopStartWaitMs). anotherCopyRuns is
// asked first: a running copy owns the files, so then it says so on err and does nothing. Returns 0
// when a wallpaper was set, else 1. Runs the application's event loop; screen gives the
// monitors' sizes.
int RunOnce(const SessionInputs& inputs, const ScreenSizePort& screen,
            const std::function<bool()>& anotherCopyRuns, std::ostream& out, std::ostream& err);

} // namespace orvenda
