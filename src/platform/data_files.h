// The files Orvenda keeps in its data folder, each name spelled here once.
#pragma once

#include <string>

namespace orvenda {

// The data folder's own name, under the user's data folder ($XDG_DATA_HOME).
inline constexpr const char* kDataFolderName = "Orvenda";

// The settings file and its one section.
inline constexpr const char* kSettingsFileName = "settings.ini";
inline constexpr const char* kSettingsSection = "main";

// The composed wallpaper, and the two names it is handed to the desktop under in turn.
inline constexpr const char* kReadyBitmapName = "ready.bmp";
inline constexpr const char* kReadyAlternateNames[] = {"ready-a.bmp", "ready-b.bmp"};

// The user's corrections of webcam addresses, read at start-up.
inline constexpr const char* kWebcamsFileName = "webcams.ini";

// How each camera's downloads went, kept between runs.
inline constexpr const char* kWebcamHealthFileName = "webcam-health.ini";

// On a plain X11 window manager: the root window's picture from before the program set one.
inline constexpr const char* kRootWallpaperName = "root-wallpaper.bmp";
// On sway without a runtime folder: where the plain-named links to odd file names live.
inline constexpr const char* kLinksFolderName = "links";

// The picture cache: slot k of layout L is "L/k.jpg" (one folder per layout, named by its id);
// its download writes "L/k.tmp" first. "L/k.validators" keeps what the picture's server said
// identifies it, and "L/k.camera" the address of the camera the picture came from.
inline constexpr const char* kPictureExtension = ".jpg";
inline constexpr const char* kDownloadExtension = ".tmp";
inline constexpr const char* kValidatorsExtension = ".validators";
inline constexpr const char* kCameraExtension = ".camera";

// dataFolder ends in '/'.
std::string SettingsFilePath(const std::string& dataFolder);
std::string ReadyBitmapPath(const std::string& dataFolder);
std::string SlotPictureFile(const std::string& dataFolder, int layout, int slot);
std::string SlotTempFile(const std::string& dataFolder, int layout, int slot);

} // namespace orvenda
