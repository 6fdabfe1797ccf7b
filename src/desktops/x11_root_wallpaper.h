#pragma once

#include "desktops/desktop_backend.h"

#include <string>

namespace orvenda {

// Plain X11 window managers: the root window's background pixmap, announced through
// _XROOTPMAP_ID and ESETROOT_PMAP_ID and kept after we disconnect, the way common root setters
// do it. Styles "tile" (the picture at its own size, repeated) and "stretch" (scaled to the
// screen). Pictures are BMP files (BmpFile). The root shows a picture, not a file: reading
// the current background of another program saves its pixels to savedFile (a 32-bit BMP) and
// names that file. A root with no picture shows a plain colour: it is kept as a small picture
// of that colour with the style "plain", and set back as the colour. What we set ourselves is
// recognised by a property of our own on the root window.
class X11RootWallpaper : public DesktopBackend {
public:
    static constexpr const char* kPlainStyle = "plain";
    static constexpr int kSwatchSide = 8;

    // display: as in $DISPLAY.
    X11RootWallpaper(std::string display, std::string savedFile);

    std::string Id() const override { return "x11"; }
    bool Available() override;
    std::string StyleFor(bool tile) const override { return tile ? "tile" : "stretch"; }
    bool IsStyle(const std::string& style) const override {
        return style == "tile" || style == "stretch" || style == kPlainStyle;
    }
    std::optional<CurrentWallpaper> ReadCurrent() override;
    void Set(const std::string& file, const std::string& style) override;

private:
    std::string display_;
    std::string savedFile_;
};

} // namespace orvenda
