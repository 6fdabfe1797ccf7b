#pragma once

#include "platform/environment.h"
#include "wallpaper_ports/wallpaper_error_port.h"

#include <QtCore/QLoggingCategory>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvenda {

Q_DECLARE_LOGGING_CATEGORY(lcWallpaper)

// What the session says of its desktop, for a message the user can act on.
struct DesktopFacts {
    // How the session names its desktop ("XDG_CURRENT_DESKTOP is \"KDE\""); empty when unnamed.
    std::string named;
    // The desktop's own name as the session gives it ("KDE"); empty when unnamed.
    std::string name;
    bool wayland = false;
    // The backends tried, most fitting first (DesktopChain's ids).
    std::vector<std::string> tried;
    // Where to report a desktop that should work.
    std::string reportTo;
};

DesktopFacts SessionDesktopFacts(const Environment& env, std::string reportTo);

// A backend id in words ("x11": "the X11 root window").
std::string DesktopBackendName(const std::string& id);

// Tells the user that the wallpaper cannot be changed, why in plain words, which desktops work
// and what to do; the details (the desktop the session names, the ways tried, the one in use,
// the desktop's own words) go to the log. Told once; the refreshes that fail the same way after it
// only log. Told again when something changed: another desktop backend is in use, or the desktop
// took a wallpaper in between and then failed again. Every failure is logged (the first of a run as
// a warning, the others with --verbose).
class WallpaperErrorNotice final : public WallpaperErrorReporter {
public:
    using Show = std::function<void(const std::string& text)>;

    // desktopInUse: the id of the backend in use at the time of a failure.
    // taken: called whenever the desktop took a wallpaper.
    WallpaperErrorNotice(DesktopFacts facts, std::function<std::string()> desktopInUse, Show show,
                         std::function<void()> taken = {});

    void ReportWallpaperError(const std::string& detail) override;
    void WallpaperTaken() override;

    // What the user is shown, in plain words: what happened, the desktops that work, what to
    // do. The session's variables, the ways tried and the desktop's own words are for the log.
    static std::string Text(const DesktopFacts& facts, const std::string& desktopInUse);
    // The facts behind it, for a bug report: logged, shown with --verbose.
    static std::string Details(const DesktopFacts& facts, const std::string& desktopInUse,
                               const std::string& cause);

private:
    DesktopFacts facts_;
    std::function<std::string()> desktopInUse_;
    Show show_;
    std::function<void()> taken_;
    // The backend in use when the user was last told; none once a wallpaper was taken since.
    std::optional<std::string> toldFor_;
    bool failing_ = false; // the latest handing failed
};

} // namespace orvenda
