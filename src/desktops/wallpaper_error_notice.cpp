/*
 * Turns failed wallpaper changes into log lines and a plain message for the user.
 * SessionDesktopFacts gathers what the environment tells into a record that the notice keeps,
 * while the backend in use is asked for afresh at each failure. Reports and successes share two
 * pieces of state: failing_ picks the log level, and toldFor_ decides whether the user is told
 * again. Text words the message shown, Details the line logged beside it.
 */
#include "desktops/wallpaper_error_notice.h"

#include "desktops/desktop_factory.h"

#include <QCoreApplication>

namespace orvenda {

// Info lines of this category stay silent until logging rules enable them; warnings are printed by
// default.
Q_LOGGING_CATEGORY(lcWallpaper, "orvenda.wallpaper", QtWarningMsg)

std::string DesktopBackendName(const std::string& id) {
    // An id without a row is returned as it stands, so the message still names something.
    const DesktopRow* row = FindDesktop(id);
    return row ? row->words : id;
}

DesktopFacts SessionDesktopFacts(const Environment& env, std::string reportTo) {
    DesktopFacts facts;
    // The first variable that is not empty wins; DESKTOP_SESSION counts only when
    // XDG_CURRENT_DESKTOP gives nothing.
    for (const char* variable : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"}) {
        const std::string value = Lookup(env, variable);
        if (!value.empty()) {
            facts.named = std::string(variable) + " is \"" + value + "\"";
            // Only the first entry of a colon-separated list is kept: "ubuntu:GNOME" gives
            // "ubuntu", while named keeps the full value.
            facts.name = value.substr(0, value.find(':'));
            // A session given as a path is cut to its last part: "/usr/share/xsessions/plasma"
            // gives "plasma".
            if (const auto slash = facts.name.rfind('/'); slash != std::string::npos)
                facts.name = facts.name.substr(slash + 1);
            break;
        }
    }
    facts.wayland =
        !Lookup(env, "WAYLAND_DISPLAY").empty() || Lookup(env, "XDG_SESSION_TYPE") == "wayland";
    // In an unnamed Wayland session this is all that named holds; name stays empty, so Text says
    // "your desktop".
    if (facts.wayland)
        facts.named += std::string(facts.named.empty() ? "" : ", ") + "a Wayland session";
    facts.tried = DesktopChain(env);
    facts.reportTo = std::move(reportTo);
    return facts;
}

// Each of the three callbacks may be empty; they are checked before each call.
WallpaperErrorNotice::WallpaperErrorNotice(DesktopFacts facts,
                                           std::function<std::string()> desktopInUse, Show show,
                                           std::function<void()> taken)
    : facts_(std::move(facts)), desktopInUse_(std::move(desktopInUse)), show_(std::move(show)),
      taken_(std::move(taken)) {}

std::string WallpaperErrorNotice::Text(const DesktopFacts& facts, const std::string& desktopInUse) {
    // An empty id and "none" both mean that no backend is in use; the cases below then depend on
    // whether any was tried.
    const bool noneInUse = desktopInUse.empty() || desktopInUse == "none";
    const QString desktop = facts.name.empty()
                                ? QCoreApplication::translate("WallpaperError", "your desktop")
                                : QString::fromStdString(facts.name);
    QString what;
    if (!noneInUse)
        what = QCoreApplication::translate("WallpaperError",
                                           "The desktop did not take the picture (%1).")
                   .arg(QCoreApplication::translate("Desktops",
                                                    DesktopBackendName(desktopInUse).c_str()));
    else if (facts.tried.empty() && facts.wayland)
        what = QCoreApplication::translate(
                   "WallpaperError",
                   "Orvenda does not know how to set the wallpaper of %1 in a Wayland session.")
                   .arg(desktop);
    else if (facts.tried.empty())
        what = QCoreApplication::translate("WallpaperError",
                                           "Orvenda does not know how to set the wallpaper of %1.")
                   .arg(desktop);
    else
        what = QCoreApplication::translate("WallpaperError",
                                           "The desktop did not answer; it may still be starting.");
    // The three-argument arg() fills all places in one pass, so a "%2" inside an inserted text is
    // left alone.
    return QCoreApplication::translate(
               "WallpaperError",
               "Orvenda cannot change the wallpaper.\n\n%1\n\nOrvenda sets the wallpaper on "
               "%2.\n\nWhat you can do: on one of these desktops, wait until it has started, or "
               "log out and in again. Orvenda goes on renewing the pictures, tries again with "
               "every refresh and tells you again only if something changes. If your desktop "
               "should work, run \"orvenda --once --verbose\" in a terminal and report what it "
               "prints to %3.")
        .arg(what, QString::fromStdString(SupportedDesktopsInWords()),
             QString::fromStdString(facts.reportTo))
        .toStdString();
}

std::string WallpaperErrorNotice::Details(const DesktopFacts& facts,
                                          const std::string& desktopInUse,
                                          const std::string& cause) {
    std::string text = "desktop: ";
    text += facts.named.empty() ? "not named (XDG_CURRENT_DESKTOP and DESKTOP_SESSION are empty)"
                                : facts.named;
    text += "; tried: ";
    if (facts.tried.empty()) {
        text += "nothing, since no way of setting a wallpaper fits this session";
    } else {
        // Two backends tried read as "first, then second", in the order of the chain.
        for (std::size_t i = 0; i < facts.tried.size(); ++i)
            text += (i == 0 ? "" : ", then ") + DesktopBackendName(facts.tried[i]);
    }
    text += "; in use: ";
    text += desktopInUse.empty() || desktopInUse == "none" ? "none, since none of them answered"
                                                           : DesktopBackendName(desktopInUse);
    text += "; what went wrong: " + cause;
    return text;
}

void WallpaperErrorNotice::ReportWallpaperError(const std::string& detail) {
    const std::string desktop = desktopInUse_ ? desktopInUse_() : std::string();
    // Read before it is set below, so the first failure of a run is a warning and the later ones
    // are info.
    if (failing_)
        qCInfo(lcWallpaper, "wallpaper not changed again (%s): %s", desktop.c_str(),
               detail.c_str());
    else
        qCWarning(lcWallpaper, "wallpaper not changed (%s): %s", desktop.c_str(), detail.c_str());
    failing_ = true;
    // An unset toldFor_ differs even from an empty id, so a first failure is told with no backend
    // too. Failures on x11, x11, none, x11 are told three times: only the second is held back.
    if (toldFor_ == desktop)
        return;
    // Set before show_ runs, so a failure reported from within it for the same backend does not
    // show the message twice.
    toldFor_ = desktop;
    qCInfo(lcWallpaper, "%s", Details(facts_, desktop, detail).c_str());
    if (show_)
        show_(Text(facts_, desktop));
}

void WallpaperErrorNotice::WallpaperTaken() {
    if (failing_)
        qCInfo(lcWallpaper, "the desktop takes the wallpaper again");
    failing_ = false;
    // Forgetting the backend lets the next failure be told again, even on the same one.
    toldFor_.reset();
    if (taken_)
        taken_();
}

} // namespace orvenda
