#pragma once

#include "catalogue/wallpaper_layouts.h"
#include "platform/data_files.h"
#include "settings/refresh_choices.h"

#include <array>
#include <cstdint>
#include <string>

namespace orvenda {

// The user's choices and the data folder. One instance, owned by the application object,
// passed by reference to whatever needs it; used on the main thread only.
struct Settings {
    std::int32_t Layout = 4; // a layout id of kWallpaperLayouts
    // Stored slot order: the slots of each layout in turn, in the order of kWallpaperLayouts
    // (StoredSlot).
    std::array<std::uint8_t, StoredSlotCount> SlotCategory{}; // internal Category values
    std::array<std::int32_t, StoredSlotCount> SlotWebcam{};   // 0-based webcam indices
    std::int32_t Refresh = kFirstRunRefreshChoice;            // a value of kRefreshChoices
    bool StartUp = true;
    // "Cameras in daylight": a slot whose camera is in the night or failing shows a stand-in.
    bool DaylightCameras = true;
    // While the connection is metered, rounds come no more often than every ten minutes.
    bool SaveDataOnMetered = true;
    std::string DataFolder; // absolute, ends in '/'
};

// The built-in choices of a first run (no settings file yet); DataFolder is left empty.
Settings FirstRunDefaults();

} // namespace orvenda
