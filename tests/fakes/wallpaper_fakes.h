// Doubles of the wallpaper ports: a screen of a fixed size, a setter that records what it is
// handed, an error reporter that records what it is told.
#pragma once

#include "wallpaper/screen_size_port.h"
#include "wallpaper/set_wallpaper_port.h"
#include "wallpaper/wallpaper_error_port.h"

#include <string>
#include <vector>

namespace orvenda::test {

class FixedScreen final : public ScreenSizePort {
public:
    FixedScreen(int width, int height) : size{width, height} {}
    ScreenSize PrimaryScreenSize() const override { return size; }
    ScreenSize size;
};

class RecordingSetter final : public SetWallpaperPort {
public:
    bool SetWallpaper(const std::string& file, bool tile) override {
        calls.push_back(file);
        tiles.push_back(tile);
        return accepts;
    }
    int Sets() const { return int(calls.size()); }
    bool accepts = true; // what the desktop answers
    std::vector<std::string> calls;
    std::vector<bool> tiles;
};

class RecordingReporter final : public WallpaperErrorReporter {
public:
    void ReportWallpaperError(const std::string& detail) override { errors.push_back(detail); }
    int Count() const { return int(errors.size()); }
    std::vector<std::string> errors;
};

} // namespace orvenda::test
