#pragma once

#include <string>

namespace orvenda {

inline constexpr const char* kWallpaperErrorCaption = "Error";
inline constexpr const char* kWallpaperErrorText =
    "Sorry, can't change wallpaper, may be you have Windows 7 Starter or you do not have "
    "privileges.";

// Tells the user that the wallpaper could not be changed. The program's implementation shows
// a modal box owned by the options window; detail is for logs, not for the box.
class WallpaperErrorReporter {
public:
    virtual ~WallpaperErrorReporter() = default;
    virtual void ReportWallpaperError(const std::string& detail) = 0;
};

} // namespace orvenda
