#pragma once

#include <vector>

namespace orvenda {

// Size of the primary screen in device pixels.
struct ScreenSize {
    int width = 0;
    int height = 0;
};

// One monitor's place on the virtual screen, in device pixels.
struct MonitorArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const MonitorArea&) const = default;
};

// Where the composer learns the screen's size, asked anew for every composition. The program
// asks the desktop; tests and the benchmark pass any size they like.
class ScreenSizePort {
public:
    virtual ~ScreenSizePort() = default;
    virtual ScreenSize PrimaryScreenSize() const = 0;
    // Every monitor of the virtual screen; by default the primary screen alone.
    virtual std::vector<MonitorArea> Monitors() const {
        const ScreenSize size = PrimaryScreenSize();
        return {MonitorArea{0, 0, size.width, size.height}};
    }
};

} // namespace orvenda
