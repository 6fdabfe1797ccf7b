#include "desktops/wallpaper_error_notice.h"

#include "desktops/desktop_factory.h"

namespace orvenda {

Q_LOGGING_CATEGORY(lcWallpaper, "orvenda.wallpaper", QtWarningMsg)

std::string DesktopBackendName(const std::string& id) {
    const DesktopRow* row = FindDesktop(id);
    return row ? row->words : id;
}

DesktopFacts SessionDesktopFacts(const Environment& env, std::string reportTo) {
    DesktopFacts facts;
    for (const char* variable : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"}) {
        const std::string value = Lookup(env, variable);
        if (!value.empty()) {
            facts.named = std::string(variable) + " is \"" + value + "\"";
            break;
        }
    }
    if (!Lookup(env, "WAYLAND_DISPLAY").empty() || Lookup(env, "XDG_SESSION_TYPE") == "wayland")
        facts.named += std::string(facts.named.empty() ? "" : ", ") + "a Wayland session";
    facts.tried = DesktopChain(env);
    facts.reportTo = std::move(reportTo);
    return facts;
}

WallpaperErrorNotice::WallpaperErrorNotice(DesktopFacts facts,
                                           std::function<std::string()> desktopInUse, Show show)
    : facts_(std::move(facts)), desktopInUse_(std::move(desktopInUse)), show_(std::move(show)) {}

std::string WallpaperErrorNotice::Text(const DesktopFacts& facts, const std::string& desktopInUse,
                                       const std::string& cause) {
    std::string text = "Orvenda cannot change the wallpaper.\n\nDesktop: ";
    text += facts.named.empty()
                ? "the session does not name it (XDG_CURRENT_DESKTOP and DESKTOP_SESSION are empty)"
                : facts.named;
    text += ".\nTried: ";
    if (facts.tried.empty()) {
        text += "nothing, since no way of setting a wallpaper fits this session";
    } else {
        for (std::size_t i = 0; i < facts.tried.size(); ++i)
            text += (i == 0 ? "" : ", then ") + DesktopBackendName(facts.tried[i]);
    }
    text += ".\nIn use: ";
    text += desktopInUse.empty() || desktopInUse == "none" ? "none, since none of them answered"
                                                           : DesktopBackendName(desktopInUse);
    text += ".\nWhat went wrong: " + cause + "\n\n";
    text += "Orvenda goes on renewing the pictures and tries again with every refresh; you are "
            "told again only if something changes. If your desktop should work, please report "
            "this message, with what \"orvenda --verbose\" prints, to " +
            facts.reportTo + ".";
    return text;
}

void WallpaperErrorNotice::ReportWallpaperError(const std::string& detail) {
    const std::string desktop = desktopInUse_ ? desktopInUse_() : std::string();
    if (failing_)
        qCInfo(lcWallpaper, "wallpaper not changed again (%s): %s", desktop.c_str(),
               detail.c_str());
    else
        qCWarning(lcWallpaper, "wallpaper not changed (%s): %s", desktop.c_str(), detail.c_str());
    failing_ = true;
    if (toldFor_ == desktop)
        return;
    toldFor_ = desktop;
    if (show_)
        show_(Text(facts_, desktop, detail));
}

void WallpaperErrorNotice::WallpaperTaken() {
    if (failing_)
        qCInfo(lcWallpaper, "the desktop takes the wallpaper again");
    failing_ = false;
    toldFor_.reset();
}

} // namespace orvenda
