/*
 * Builds the first-run record, spreading each layout's own webcam list over the one array shared
 * by all layouts. Slots count from 1 and firstRunWebcams from 0, hence the slot - 1.
 */
#include "settings/settings.h"

namespace orvenda {

Settings FirstRunDefaults() {
    Settings s;
    s.Layout = 4;
    for (const WallpaperLayout& layout : kWallpaperLayouts)
        for (int slot = 1; slot <= layout.SlotCount(); ++slot)
            s.SlotWebcam[static_cast<std::size_t>(layout.StoredSlot(slot))] =
                layout.firstRunWebcams[static_cast<std::size_t>(slot - 1)];
    s.SlotCategory.fill(0);
    s.Refresh = kFirstRunRefreshChoice;
    s.StartUp = true;
    s.DaylightCameras = true;
    s.SaveDataOnMetered = true;
    return s;
}

} // namespace orvenda
