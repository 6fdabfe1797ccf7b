#pragma once

namespace orvenda {

// Size of the primary screen in device pixels.
struct ScreenSize {
    int width = 0;
    int height = 0;
};

// Where the composer learns the screen's size, asked anew for every composition. The program
// asks the desktop; tests and the benchmark pass any size they like.
class ScreenSizePort {
public:
    virtual ~ScreenSizePort() = default;
    virtual ScreenSize PrimaryScreenSize() const = 0;
};

} // namespace orvenda
