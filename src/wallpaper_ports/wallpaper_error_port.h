#pragma once

#include <string>

namespace orvenda {

// Hears how each handing of a wallpaper to the desktop went. The program's implementation
// (WallpaperErrorNotice) logs every failure and tells the user when that is worth it.
class WallpaperErrorReporter {
public:
    virtual ~WallpaperErrorReporter() = default;
    // The desktop did not take a wallpaper; detail is the cause.
    virtual void ReportWallpaperError(const std::string& detail) = 0;
    // The desktop took one.
    virtual void WallpaperTaken() {}
};

} // namespace orvenda
