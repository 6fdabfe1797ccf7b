#pragma once

#include <string>

namespace orvenda {

// What the composer needs from the wallpaper setter: make a file the desktop wallpaper,
// tiled or stretched. Failures are reported to the user by the implementation, not thrown;
// the result only tells whether the desktop took the file.
class SetWallpaperPort {
public:
    virtual ~SetWallpaperPort() = default;
    virtual bool SetWallpaper(const std::string& file, bool tile) = 0;
};

} // namespace orvenda
