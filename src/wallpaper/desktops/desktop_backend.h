#pragma once

#include <optional>
#include <string>

namespace orvenda {

// The wallpaper a desktop shows: its file and the desktop's own word for how it is laid out
// ("wallpaper", "3", "tile", ...). The style is only meaningful to the backend that read it.
struct CurrentWallpaper {
    std::string file;
    std::string style;
    // The picture of the desktop's dark style where it keeps one apart from file (GNOME);
    // empty otherwise.
    std::string darkFile = {};
};

// One desktop's way of reading and setting the background. One implementation per desktop;
// MakeRunningDesktopBackend chooses among them.
class DesktopBackend {
public:
    virtual ~DesktopBackend() = default;

    // Short stable name ("gnome", "xfce", "x11", ...), stored beside a noted style so that a
    // style is only handed back to the backend that understands it.
    virtual std::string Id() const = 0;

    // Whether this desktop's store or service can be reached at all (schema installed, service
    // on the bus, program on the PATH, display reachable).
    virtual bool Available() = 0;

    // The native style value for a tiled or a stretched picture.
    virtual std::string StyleFor(bool tile) const = 0;
    // Whether style is a value this backend can set.
    virtual bool IsStyle(const std::string& style) const = 0;

    // The current background, or nothing when the desktop shows no picture file. Throws
    // std::runtime_error when the store cannot be read.
    virtual std::optional<CurrentWallpaper> ReadCurrent() = 0;

    // Makes file (absolute path) the background with the given native style. Throws
    // std::runtime_error when the change was refused or did not take.
    virtual void Set(const std::string& file, const std::string& style) = 0;

    // As Set, with a picture of its own for the desktop's dark style. A desktop that keeps no
    // such picture shows file.
    virtual void SetWithDark(const std::string& file, const std::string& darkFile,
                             const std::string& style) {
        (void)darkFile;
        Set(file, style);
    }
};

} // namespace orvenda
