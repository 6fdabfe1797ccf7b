#pragma once

#include "desktops/monitor_parts.h"
#include "session/desktop_session.h"
#include "wallpaper_ports/screen_size_port.h"

#include <string>
#include <vector>

namespace orvenda {

// The primary screen as the desktop reports it, in device pixels: Qt gives logical pixels, so
// they are multiplied by the screen's device pixel ratio and a HiDPI desktop gets a sharp
// wallpaper. Needs a QGuiApplication.
class QtScreenSize final : public ScreenSizePort {
public:
    // Throws std::runtime_error when there is no screen.
    ScreenSize PrimaryScreenSize() const override;
    // Every screen's geometry in device pixels (each multiplied by its own ratio), from left
    // to right. Throws std::runtime_error when there is no screen.
    std::vector<MonitorArea> Monitors() const override;
};

// Every screen Qt knows with its RandR name and its place in device pixels as Monitors() gives
// it, in the same order (empty without a GUI application).
std::vector<NamedMonitor> QtNamedMonitors();

// This process's environment, the password database's home folder and Qt's screens: what the
// program and --once make their session from.
SessionInputs SessionInputsOfProcess();

} // namespace orvenda
