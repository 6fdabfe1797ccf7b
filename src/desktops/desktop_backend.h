#pragma once

#include <functional>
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

    // The session bus name that this desktop's service takes once it runs, for a desktop that
    // is reached only through a service starting with the session (Plasma's shell); empty for
    // the others. Such a desktop that is not there yet may still be starting.
    virtual std::string ServiceName() const { return {}; }

    // For a choice among desktops (FallbackWallpaper); a single desktop keeps the defaults.
    // Starting: the session's own desktop is still starting, so nothing can be read or set yet
    // and nothing is tried elsewhere meanwhile.
    virtual bool Starting() { return false; }
    // The desktop in use failed: the next use looks for one again.
    virtual void ChooseAgain() {}
    // onChange runs (on the thread of the event loop) whenever the desktop to use may have
    // changed by itself: the awaited one appeared, the wait for it ran out, or it went away.
    virtual void SetOnChange(std::function<void()> onChange) { (void)onChange; }

    // The native style value for a tiled or a stretched picture.
    virtual std::string StyleFor(bool tile) const = 0;
    // The native style value for one picture of the whole virtual screen laid across every
    // monitor; a desktop without such a mode stretches it.
    virtual std::string SpanningStyle() const { return StyleFor(false); }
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
