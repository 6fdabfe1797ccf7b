#pragma once

#include <string>

namespace orvenda {

// What the composer needs from the wallpaper setter: make a file the desktop wallpaper,
// tiled or stretched, or spanning every monitor. Failures are reported to the user by the
// implementation, not thrown; the result only tells whether the desktop took the file.
class SetWallpaperPort {
public:
    virtual ~SetWallpaperPort() = default;
    virtual bool SetWallpaper(const std::string& file, bool tile) = 0;
    // file is a picture of the whole virtual screen (the bounding box of every monitor), to be
    // laid across all monitors at one pixel per pixel.
    virtual bool SetSpanningWallpaper(const std::string& file) { return SetWallpaper(file, false); }
};

} // namespace orvenda
