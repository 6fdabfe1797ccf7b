#pragma once

#include <functional>
#include <string>
#include <vector>

namespace orvenda {

// One monitor of a desktop that shows a picture per monitor: its name (plain: letters, digits,
// "._-") and its place on the virtual screen in device pixels.
struct NamedMonitor {
    std::string name;
    int left = 0, top = 0, width = 0, height = 0;
};

// The monitors as they are now, asked anew each time they matter: they change while the
// program runs.
using MonitorList = std::function<std::vector<NamedMonitor>()>;

// Cuts a picture of the whole virtual screen (a BMP whose top left corner is the monitors'
// bounding box's) into one BMP per monitor, "<file without .bmp>-<name>.bmp" beside it, and
// returns their paths in the order of monitors. Throws std::runtime_error when the picture
// does not cover a monitor, a name is not plain or a part cannot be written.
std::vector<std::string> WriteMonitorParts(const std::string& file,
                                           const std::vector<NamedMonitor>& monitors);
// As WriteMonitorParts for monitors[which] alone, placed among all of monitors.
std::string WriteMonitorPart(const std::string& file, const std::vector<NamedMonitor>& monitors,
                             std::size_t which);

// Whether part is named as one of the parts WriteMonitorParts cuts from file.
bool IsMonitorPartOf(const std::string& part, const std::string& file);

// The parts a desktop was handed, removed once it shows others.
class MonitorPartFiles {
public:
    // Removes every part of before that is not in now and keeps now.
    void Replace(std::vector<std::string> now);

private:
    std::vector<std::string> shown_;
};

} // namespace orvenda
