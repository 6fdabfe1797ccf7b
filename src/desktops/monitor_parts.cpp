/*
 * Cuts one bitmap of the whole virtual screen into a bitmap per monitor, and keeps track of the
 * cut files a desktop is showing. Both cutting functions share one routine, which places monitors
 * relative to the top left corner of all of them, even when a single part is wanted. File names
 * are built from the picture's stem and the monitor's name, and the same rule is used to recognise
 * a part later.
 */
#include "desktops/monitor_parts.h"

#include "composer/bmp_reader.h"
#include "composer/bmp_writer.h"

#include <algorithm>
#include <stdexcept>

#include <unistd.h>

namespace orvenda {
namespace {

// Without a slash, a name cannot lead the part's path into another folder.
bool IsPlainName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == '-';
    });
}

// Only a lower-case ".bmp" with something before it is cut off: "wall.bmp" gives "wall", while
// "wall.png" stays whole.
std::string StemOf(const std::string& file) {
    return file.size() > 4 && file.compare(file.size() - 4, 4, ".bmp") == 0
               ? file.substr(0, file.size() - 4)
               : file;
}

// Writes the parts of file for monitors[first, last), placed among all of monitors.
std::vector<std::string> WriteParts(const std::string& file,
                                    const std::vector<NamedMonitor>& monitors, std::size_t first,
                                    std::size_t last) {
    if (monitors.empty())
        throw std::runtime_error("No monitor to show " + file + " on");
    // Monitors may lie at negative places. With lefts of -1920 and 0, left becomes -1920 and the
    // monitors start at picture columns 0 and 1920.
    int left = monitors.front().left, top = monitors.front().top;
    for (const NamedMonitor& m : monitors) {
        left = std::min(left, m.left);
        top = std::min(top, m.top);
    }
    BmpFile picture(file);
    const std::string stem = StemOf(file);
    std::vector<std::string> parts;
    for (std::size_t i = first; i < last; ++i) {
        const NamedMonitor& m = monitors[i];
        if (!IsPlainName(m.name))
            throw std::runtime_error("Not a monitor name for a file: \"" + m.name + "\"");
        const int x = m.left - left, y = m.top - top;
        // x and y cannot be negative, as left and top are the minimums, so only the far edges need
        // checking.
        if (m.width < 1 || m.height < 1 || x + m.width > picture.Width() ||
            y + m.height > picture.Height())
            throw std::runtime_error("The picture " + file + " does not cover monitor " + m.name);
        std::vector<Pixel> part(std::size_t(m.width) * std::size_t(m.height));
        // row counts from the top of the monitor. In a picture 1440 high, a monitor 1080 high at y
        // 360 takes its top row from stored row 1440 - 1 - 360 = 1079 and puts it in row 1079 of
        // the part.
        for (int row = 0; row < m.height; ++row) {
            // Both bitmaps store their rows from the bottom.
            const Pixel* source = picture.Row(picture.Height() - 1 - (y + row)) + x;
            std::copy(source, source + m.width,
                      part.begin() + std::ptrdiff_t(m.height - 1 - row) * m.width);
        }
        parts.push_back(stem + "-" + m.name + ".bmp");
        WriteBmpReplacing(parts.back(), m.width, m.height, part.data());
    }
    return parts;
}

} // namespace

std::vector<std::string> WriteMonitorParts(const std::string& file,
                                           const std::vector<NamedMonitor>& monitors) {
    return WriteParts(file, monitors, 0, monitors.size());
}

std::string WriteMonitorPart(const std::string& file, const std::vector<NamedMonitor>& monitors,
                             std::size_t which) {
    if (which >= monitors.size())
        throw std::out_of_range("No monitor " + std::to_string(which) + " to cut " + file + " for");
    return WriteParts(file, monitors, which, which + 1).front();
}

// Judges by name alone, without looking at the disk. For "wall.bmp", "wall-DP-1.bmp" is a part;
// "wall-.bmp" is not, as the size test demands at least one character of monitor name.
bool IsMonitorPartOf(const std::string& part, const std::string& file) {
    const std::string prefix = StemOf(file) + "-", suffix = ".bmp";
    return part.size() > prefix.size() + suffix.size() &&
           part.compare(0, prefix.size(), prefix) == 0 &&
           part.compare(part.size() - suffix.size(), suffix.size(), suffix) == 0 &&
           IsPlainName(part.substr(prefix.size(), part.size() - prefix.size() - suffix.size()));
}

// A path in both lists is kept, since the desktop still shows it. An empty list removes every
// remembered part.
void MonitorPartFiles::Replace(std::vector<std::string> now) {
    for (const std::string& part : shown_)
        if (std::find(now.begin(), now.end(), part) == now.end())
            ::unlink(part.c_str());
    shown_ = std::move(now);
}

} // namespace orvenda
