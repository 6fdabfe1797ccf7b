// The files Orvenda keeps in its data folder, each name spelled here once.
#pragma once

#include <string>

namespace orvenda {

// The settings file and its one section.
inline constexpr const char* kSettingsFileName = "settings.ini";
inline constexpr const char* kSettingsSection = "main";

// The composed wallpaper, and the two names it is handed to the desktop under in turn.
inline constexpr const char* kReadyBitmapName = "ready.bmp";
inline constexpr const char* kReadyAlternateNames[] = {"ready-a.bmp", "ready-b.bmp"};

// The user's corrections of webcam addresses, read at start-up.
inline constexpr const char* kWebcamsFileName = "webcams.ini";

// The picture cache: slot k of layout L is "L/k.jpg" (one folder per layout, named by its id);
// its download writes "L/k.tmp" first.
inline constexpr const char* kPictureExtension = ".jpg";
inline constexpr const char* kDownloadExtension = ".tmp";

// dataFolder ends in '/'.
std::string SettingsFilePath(const std::string& dataFolder);
std::string ReadyBitmapPath(const std::string& dataFolder);
std::string SlotPictureFile(const std::string& dataFolder, int layout, int slot);
std::string SlotTempFile(const std::string& dataFolder, int layout, int slot);

} // namespace orvenda
