#pragma once

#include "platform/data_files.h"

#include <array>
#include <cstdint>
#include <string>

namespace orvenda {

// Number of slot elements across the three layouts: 1 + 4 + 9.
inline constexpr int SlotElementCount = 14;

// The user's choices and the data folder. One instance, owned by the application object,
// passed by reference to whatever needs it; used on the main thread only.
struct Settings {
    std::int32_t Layout = 4; // 1, 4 or 9
    // Element order: layout 1's slot, layout 4's slots 1..4, layout 9's slots 1..9.
    std::array<std::uint8_t, SlotElementCount> SlotCategory{}; // internal Category values
    std::array<std::int32_t, SlotElementCount> SlotWebcam{};   // 0-based webcam indices
    std::int32_t RefreshTime = 1; // 1, 3, 10 or 30: 10 s, 1 min, 3 min, 10 min
    bool StartUp = true;
    std::string DataFolder; // absolute, ends in '/'
};

// The built-in choices of a first run (no settings file yet); DataFolder is left empty.
Settings FirstRunDefaults();

// 0-based element of SlotWebcam/SlotCategory for slot 1..n of layout 1, 4 or 9, or -1.
int SlotElement(int layout, int slot);

// Timer interval of a RefreshTime choice in ms, or 0 when the value means "never".
std::uint32_t RefreshIntervalMs(int refreshTime);

} // namespace orvenda
