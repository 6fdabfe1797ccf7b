#include "settings/settings.h"

namespace orvenda {

Settings FirstRunDefaults() {
    Settings s;
    s.Layout = 4;
    s.SlotWebcam = {2, 2, 21, 75, 99, 2, 21, 75, 99, 55, 102, 100, 97, 24};
    s.SlotCategory.fill(0);
    s.RefreshTime = 1;
    s.StartUp = true;
    return s;
}

int SlotElement(int layout, int slot) {
    if (slot < 1 || slot > SlotCountOf(layout))
        return -1;
    switch (layout) {
    case 1:
        return 0;
    case 4:
        return slot;
    case 9:
        return 4 + slot;
    default:
        return -1;
    }
}

std::uint32_t RefreshIntervalMs(int refreshTime) {
    switch (refreshTime) {
    case 1:
        return 10'000;
    case 3:
        return 60'000;
    case 10:
        return 180'000;
    case 30:
        return 600'000;
    default:
        return 0;
    }
}

} // namespace orvenda
