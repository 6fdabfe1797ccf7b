#include "settings/settings.h"

namespace orvenda {

Settings FirstRunDefaults() {
    Settings s;
    s.Layout = 4;
    s.SlotWebcam = {2, 2, 21, 75, 99, 2, 21, 75, 99, 55, 102, 100, 97, 24};
    s.SlotCategory.fill(0);
    s.RefreshTime = kFirstRunRefreshChoice;
    s.StartUp = true;
    return s;
}

} // namespace orvenda
