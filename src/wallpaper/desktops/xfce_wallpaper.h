#pragma once

#include "wallpaper/desktops/desktop_backend.h"

#include <QtDBus/QDBusConnection>

#include <functional>
#include <string>
#include <vector>

namespace orvenda {

// XFCE: the xfconf channel "xfce4-desktop" over D-Bus. Every existing ".../last-image"
// property is set together with its "image-style"; when none exists yet, one is made for
// workspace 0 of each monitor name given.
class XfceWallpaper : public DesktopBackend {
public:
    using MonitorNames = std::function<std::vector<std::string>()>;

    XfceWallpaper(QDBusConnection bus, MonitorNames monitors);

    std::string Id() const override { return "xfce"; }
    bool Available() override;
    std::string StyleFor(bool tile) const override { return tile ? "2" : "3"; }
    // "Spanning screens".
    std::string SpanningStyle() const override { return "6"; }
    bool IsStyle(const std::string& style) const override;
    std::optional<CurrentWallpaper> ReadCurrent() override;
    void Set(const std::string& file, const std::string& style) override;

private:
    std::vector<std::string> ImageProperties(); // sorted, workspace 0 of screen 0 first

    QDBusConnection bus_;
    MonitorNames monitors_;
};

} // namespace orvenda
