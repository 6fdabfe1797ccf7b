#pragma once

#include <string>

namespace orvenda {

// What the composer needs from the wallpaper setter: make a file the desktop wallpaper,
// tiled or stretched. Failures are reported to the user by the implementation, not thrown.
class SetWallpaperPort {
public:
    virtual ~SetWallpaperPort() = default;
    virtual void SetWallpaper(const std::string& file, bool tile) = 0;
};

} // namespace orvenda
