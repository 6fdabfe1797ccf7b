#pragma once

#include "desktops/desktop_backend.h"
#include "desktops/monitor_parts.h"

#include <functional>
#include <string>
#include <vector>

namespace orvenda {

// A double-quoted JavaScript string literal holding text (UTF-8) exactly: quotes, backslashes,
// control characters, line and paragraph separators and everything outside printable ASCII
// are written as escapes.
std::string JsStringLiteral(const std::string& text);

// Plasma desktop script that shows file on every desktop with FillMode fillMode (a number
// 0..6, checked by the caller).
std::string PlasmaSetScript(const std::string& file, const std::string& fillMode);
// Script that prints one line "<screen> <x> <y> <width> <height>" for every desktop on a
// screen, the screen's geometry as the shell has it.
std::string PlasmaScreensScript();
// The screens in the reply of PlasmaScreensScript, each once, named "screen<N>". Throws
// std::runtime_error on a line of another form.
std::vector<NamedMonitor> ParsePlasmaScreens(const std::string& reply);
// Script that shows on every desktop of screen N the file of parts named "screen<N>",
// stretched (being of the screen's size).
std::string PlasmaSetPartsScript(const std::vector<NamedMonitor>& screens,
                                 const std::vector<std::string>& parts);

// Script that prints one line "Image=<image> FillMode=<n>" for the first desktop using the
// image plugin, both values percent-encoded (empty when no desktop shows an image).
std::string PlasmaReadScript();
// The wallpaper in the reply of PlasmaReadScript, or nothing when the reply is not exactly
// that line (a trailing line break allowed) or names no absolute file.
std::optional<CurrentWallpaper> ParsePlasmaReadReply(const std::string& reply);
// The image wallpaper of the first desktop containment in a plasma-org.kde.plasma.desktop-
// appletsrc file, for Plasma versions whose script call returns no text.
std::optional<CurrentWallpaper> ReadPlasmaAppletsrc(const std::string& file);

// The name Plasma's shell takes on the session bus.
inline constexpr const char* kPlasmaShellService = "org.kde.plasmashell";

// KDE Plasma 5 and 6: desktop scripts sent to org.kde.PlasmaShell.evaluateScript.
class PlasmaWallpaper : public DesktopBackend {
public:
    // Runs a script and returns what it printed; throws std::runtime_error with the shell's
    // error message.
    using ScriptRunner = std::function<std::string(const std::string& script)>;
    using Probe = std::function<bool()>;

    // The real shell on the session bus; appletsrc is the fallback file to read.
    explicit PlasmaWallpaper(std::string appletsrc);
    PlasmaWallpaper(ScriptRunner run, Probe available, std::string appletsrc);

    std::string Id() const override { return "plasma"; }
    bool Available() override { return available_(); }
    std::string ServiceName() const override { return kPlasmaShellService; }
    std::string StyleFor(bool tile) const override { return tile ? "3" : "0"; }
    // Plasma has no mode that lays one picture across screens: each screen's desktops get
    // that screen's part of the picture, cut out beside it.
    std::string SpanningStyle() const override { return kSpanning; }
    bool IsStyle(const std::string& style) const override;
    std::optional<CurrentWallpaper> ReadCurrent() override;
    void Set(const std::string& file, const std::string& style) override;

private:
    static constexpr const char* kSpanning = "span";

    ScriptRunner run_;
    Probe available_;
    std::string appletsrc_;
    MonitorPartFiles parts_;
};

} // namespace orvenda
