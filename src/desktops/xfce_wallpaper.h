#pragma once

#include "desktops/desktop_backend.h"
#include "desktops/monitor_parts.h"

#include <QtDBus/QDBusConnection>

#include <functional>
#include <string>
#include <vector>

namespace orvenda {

// XFCE: the xfconf channel "xfce4-desktop" over D-Bus. Every existing ".../last-image"
// property is set together with its "image-style"; when none exists yet, one is made for
// workspace 0 of each monitor. xfdesktop keeps a picture per monitor, named by its RandR output
// ("monitorDP-1"): a picture of several monitors is cut into one part per monitor, each shown
// stretched on that monitor's properties. xfdesktop's own "spanning screens" (6) was seen to
// draw the whole picture shrunk into the first monitor.
class XfceWallpaper : public DesktopBackend {
public:
    XfceWallpaper(QDBusConnection bus, MonitorList monitors);

    std::string Id() const override { return "xfce"; }
    bool Available() override;
    std::string StyleFor(bool tile) const override { return tile ? "2" : "3"; }
    std::string SpanningStyle() const override { return kSpanning; }
    bool IsStyle(const std::string& style) const override;
    std::optional<CurrentWallpaper> ReadCurrent() override;
    void Set(const std::string& file, const std::string& style) override;

    // Our own word for a picture of every monitor cut into one part per monitor; xfdesktop's
    // styles are the numbers 0 to 6.
    static constexpr const char* kSpanning = "span";

private:
    std::vector<std::string> ImageProperties(); // sorted, workspace 0 of screen 0 first
    // Throws std::runtime_error when xfconf refuses, except for a property not found when
    // mustExist is false: then an invalid value.
    QVariant Call(const QString& method, const std::string& property, const QVariant& value,
                  bool mustExist = true);
    // Sets each property to file in style and reads them all back.
    void SetProperties(const std::vector<std::string>& properties, const std::string& file,
                       int style);
    void SetParts(const std::string& file);

    QDBusConnection bus_;
    MonitorList monitors_;
    MonitorPartFiles parts_;
};

} // namespace orvenda
