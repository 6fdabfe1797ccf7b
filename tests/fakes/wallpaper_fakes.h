// Doubles of the wallpaper ports: a screen of a fixed size, a setter that records what it is
// handed, an error reporter that records what it is told.
#pragma once

#include "wallpaper_ports/screen_size_port.h"
#include "wallpaper_ports/set_wallpaper_port.h"
#include "wallpaper_ports/wallpaper_error_port.h"

#include <string>
#include <vector>

namespace orvenda::test {

class FixedScreen final : public ScreenSizePort {
public:
    FixedScreen(int width, int height) : size{width, height} {}
    ScreenSize PrimaryScreenSize() const override { return size; }
    // monitors when given, else the primary screen alone.
    std::vector<MonitorArea> Monitors() const override {
        return monitors.empty() ? ScreenSizePort::Monitors() : monitors;
    }
    ScreenSize size;
    std::vector<MonitorArea> monitors;
};

class RecordingSetter final : public SetWallpaperPort {
public:
    bool SetWallpaper(const std::string& file, bool tile) override {
        calls.push_back(file);
        tiles.push_back(tile);
        spanning.push_back(false);
        return accepts;
    }
    bool SetSpanningWallpaper(const std::string& file) override {
        calls.push_back(file);
        tiles.push_back(false);
        spanning.push_back(true);
        return accepts;
    }
    int Sets() const { return int(calls.size()); }
    bool accepts = true; // what the desktop answers
    std::vector<std::string> calls;
    std::vector<bool> tiles;
    std::vector<bool> spanning; // whether each call asked to span all monitors
};

class RecordingReporter final : public WallpaperErrorReporter {
public:
    void ReportWallpaperError(const std::string& detail) override { errors.push_back(detail); }
    int Count() const { return int(errors.size()); }
    std::vector<std::string> errors;
};

} // namespace orvenda::test
