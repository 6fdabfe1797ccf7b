/*
 * Works out which desktop backends fit the running session and wraps them in one backend that
 * picks among them. DesktopChain turns environment variables into an ordered list of ids, using
 * the word lists in kDesktops, and MakeDesktopBackend builds a backend for each id.
 * FallbackWallpaper reads and sets the wallpaper through Active(), which caches its choice until
 * ChooseAgain(). If the first candidate needs a bus service that is not up yet, Active() returns
 * null for a limited wait; watcher and timer callbacks then update the state and call onChange_,
 * so the listener can ask again.
 */
#include "desktops/desktop_factory.h"
#include "platform/ascii_text.h"

#include "platform/data_files.h"

#include "desktops/gsettings_wallpaper.h"
#include "desktops/pcmanfm_wallpaper.h"
#include "desktops/plasma_wallpaper.h"
#include "desktops/sway_wallpaper.h"
#include "desktops/x11_root_wallpaper.h"
#include "desktops/xfce_wallpaper.h"
#include <QCoreApplication>

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace orvenda {
namespace {

// A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules demand, and .config under
// HOME is used instead.
std::string ConfigHome(const Environment& env) {
    const std::string config = Lookup(env, "XDG_CONFIG_HOME");
    if (!config.empty() && config.front() == '/')
        return config;
    return Lookup(env, "HOME") + "/.config";
}

// Serves both the lxqt and the lxde row, which differ only in the flavour passed.
std::unique_ptr<DesktopBackend> MakePcmanfm(PcmanfmWallpaper::Flavour flavour,
                                            const Environment& env, const DesktopContext& context) {
    return std::make_unique<PcmanfmWallpaper>(flavour, ConfigHome(env), ProcessRunner(),
                                              PathFinder(), context.monitors);
}

// Whether a space-separated list holds word, or (prefixes) a word that text starts with.
bool Names(std::string_view list, const std::string& text, bool prefixes) {
    for (std::size_t start = 0; start < list.size();) {
        // The last word has no space after it, so find() gives npos and min() cuts it to the end
        // of the list; start then moves past the end and stops the loop.
        const std::size_t end = std::min(list.find(' ', start), list.size());
        const std::string_view word = list.substr(start, end - start);
        start = end + 1;
        // Two spaces in a row give an empty word, which every text starts with, so without this
        // skip the prefix mode would match anything.
        if (word.empty())
            continue;
        if (prefixes ? text.rfind(word, 0) == 0 : text == word)
            return true;
    }
    return false;
}

// The backend id of one XDG_CURRENT_DESKTOP entry, or empty.
std::string DesktopOf(const std::string& entry) {
    const std::string e = AsciiLower(entry);
    for (const DesktopRow& row : kDesktops)
        if (Names(row.currentDesktops, e, false))
            return row.id;
    return {};
}

// The backend id of a DESKTOP_SESSION value ("plasmawayland", "/usr/share/xsessions/mate").
std::string SessionOf(const std::string& session) {
    std::string s = AsciiLower(session);
    if (const auto slash = s.rfind('/'); slash != std::string::npos)
        s = s.substr(slash + 1);
    // A prefix must stand at the very start: "xubuntu" misses the "ubuntu" of the gnome row and
    // goes on to match xfce.
    for (const DesktopRow& row : kDesktops)
        if (Names(row.sessionPrefixes, s, true))
            return row.id;
    return {};
}

} // namespace

// DesktopOf and SessionOf lower-case the session's value but not these lists, so the words here
// must be in lower case, separated by spaces. The first matching row wins, and
// SupportedDesktopsInWords names the desktops in this order. Ids must be unique, since FindDesktop
// returns the first hit.
const std::vector<DesktopRow> kDesktops = {
    {"gnome", QT_TRANSLATE_NOOP("Desktops", "GNOME's settings (GSettings)"), "GNOME",
     "gnome ubuntu budgie unity pantheon gnome-classic gnome-flashback",
     "budgie pantheon ubuntu gnome unity",
     [](const Environment&, const DesktopContext&) -> std::unique_ptr<DesktopBackend> {
         return std::make_unique<GSettingsWallpaper>(GnomeProfile());
     }},
    {"cinnamon", QT_TRANSLATE_NOOP("Desktops", "Cinnamon's settings (GSettings)"), "Cinnamon",
     "x-cinnamon cinnamon", "cinnamon",
     [](const Environment&, const DesktopContext&) -> std::unique_ptr<DesktopBackend> {
         return std::make_unique<GSettingsWallpaper>(CinnamonProfile());
     }},
    {"mate", QT_TRANSLATE_NOOP("Desktops", "MATE's settings (GSettings)"), "MATE", "mate", "mate",
     [](const Environment&, const DesktopContext&) -> std::unique_ptr<DesktopBackend> {
         return std::make_unique<GSettingsWallpaper>(MateProfile());
     }},
    {"plasma", QT_TRANSLATE_NOOP("Desktops", "the Plasma shell (D-Bus)"), "KDE Plasma", "kde",
     "plasma kde",
     [](const Environment& env, const DesktopContext&) -> std::unique_ptr<DesktopBackend> {
         return std::make_unique<PlasmaWallpaper>(ConfigHome(env) +
                                                  "/plasma-org.kde.plasma.desktop-appletsrc");
     }},
    {"xfce", QT_TRANSLATE_NOOP("Desktops", "XFCE's settings (xfconf)"), "Xfce", "xfce",
     "xfce xubuntu",
     [](const Environment&, const DesktopContext& context) -> std::unique_ptr<DesktopBackend> {
         return std::make_unique<XfceWallpaper>(QDBusConnection::sessionBus(), context.monitors);
     }},
    {"lxqt", QT_TRANSLATE_NOOP("Desktops", "pcmanfm-qt (LXQt)"), "LXQt", "lxqt", "lxqt lubuntu",
     [](const Environment& env, const DesktopContext& context) {
         return MakePcmanfm(PcmanfmWallpaper::Flavour::Lxqt, env, context);
     }},
    {"lxde", QT_TRANSLATE_NOOP("Desktops", "pcmanfm (LXDE)"), "LXDE", "lxde", "lxde",
     [](const Environment& env, const DesktopContext& context) {
         return MakePcmanfm(PcmanfmWallpaper::Flavour::Lxde, env, context);
     }},
    {"sway", QT_TRANSLATE_NOOP("Desktops", "swaymsg (sway)"), "sway", "sway", "sway",
     [](const Environment& env, const DesktopContext& context) -> std::unique_ptr<DesktopBackend> {
         const std::string runtime = Lookup(env, "XDG_RUNTIME_DIR");
         // A relative runtime folder counts as unset, and the links then go under the data folder.
         const std::string links = (runtime.empty() || runtime.front() != '/')
                                       ? context.dataFolder + kLinksFolderName
                                       : runtime + "/orvenda";
         return std::make_unique<SwayWallpaper>(!Lookup(env, "SWAYSOCK").empty(), links,
                                                Lookup(env, "HOME"), ProcessRunner(),
                                                ProcessOutput(), PathFinder());
     }},
    // Not a desktop a session names: the fallback of every X11 session.
    {"x11", QT_TRANSLATE_NOOP("Desktops", "the X11 root window"),
     QT_TRANSLATE_NOOP("Desktops", "X11 window managers such as Openbox, i3 or Fluxbox"), "", "",
     [](const Environment& env, const DesktopContext& context) -> std::unique_ptr<DesktopBackend> {
         return std::make_unique<X11RootWallpaper>(Lookup(env, "DISPLAY"),
                                                   context.dataFolder + kRootWallpaperName);
     }},
};

std::string SupportedDesktopsInWords() {
    // The table's texts are only marked for translation; the lookup happens here, at call time.
    const auto desktop = [](const DesktopRow& row) {
        return QCoreApplication::translate("Desktops", row.desktop);
    };
    QString words = desktop(kDesktops.front());
    // Stops before the last row, which is joined differently: rows A, B and C give "A, B" here and
    // "A, B and C" below.
    for (std::size_t i = 1; i + 1 < kDesktops.size(); ++i)
        words += QStringLiteral(", ") + desktop(kDesktops[i]);
    if (kDesktops.size() > 1)
        words = QCoreApplication::translate("Desktops", "%1 and %2")
                    .arg(words, desktop(kDesktops.back()));
    return words.toStdString();
}

// The pointer leads into kDesktops and is not the caller's to delete; it is null for an unknown
// id.
const DesktopRow* FindDesktop(const std::string& id) {
    for (const DesktopRow& row : kDesktops)
        if (id == row.id)
            return &row;
    return nullptr;
}

std::vector<std::string> DesktopChain(const Environment& env) {
    std::vector<std::string> chain;
    // Keeps the order and drops repeats: with XDG_CURRENT_DESKTOP=sway and SWAYSOCK set, sway is
    // added twice but listed once.
    auto add = [&chain](const std::string& id) {
        if (!id.empty() && std::find(chain.begin(), chain.end(), id) == chain.end())
            chain.push_back(id);
    };

    const std::string current = Lookup(env, "XDG_CURRENT_DESKTOP");
    std::string desktop;
    // Takes the first entry that a row knows: "Foo:KDE" tries "Foo", finds nothing, then gives
    // plasma. An empty value takes one pass, matches no row and ends the loop.
    for (std::size_t start = 0; desktop.empty() && start <= current.size();) {
        const auto colon = std::min(current.find(':', start), current.size());
        desktop = DesktopOf(current.substr(start, colon - start));
        start = colon + 1;
    }
    if (desktop.empty())
        desktop = SessionOf(Lookup(env, "DESKTOP_SESSION"));
    add(desktop);

    const bool wayland =
        !Lookup(env, "WAYLAND_DISPLAY").empty() || Lookup(env, "XDG_SESSION_TYPE") == "wayland";
    if (!Lookup(env, "SWAYSOCK").empty())
        add("sway");
    // Under Wayland, DISPLAY usually belongs to Xwayland, whose root window is not the background
    // the user sees, so x11 is left out there.
    if (!wayland && !Lookup(env, "DISPLAY").empty())
        add("x11");
    return chain;
}

std::unique_ptr<DesktopBackend> MakeDesktopBackend(const std::string& id, const Environment& env,
                                                   const DesktopContext& context) {
    const DesktopRow* row = FindDesktop(id);
    // An unknown id gives null, which FallbackWallpaper tolerates in its chain.
    return row ? row->make(env, context) : nullptr;
}

FallbackWallpaper::FallbackWallpaper(std::vector<std::unique_ptr<DesktopBackend>> chain,
                                     int startWaitMs, const QDBusConnection& bus)
    : chain_(std::move(chain)), startWaitMs_(startWaitMs), bus_(bus) {}

FallbackWallpaper::~FallbackWallpaper() = default;

// Sets up the watcher and timers once, on first use. When the first candidate names no service or
// the bus is not connected, watcher_ stays null, which tells Active() that there is nothing to
// wait for.
void FallbackWallpaper::WatchFirst() const {
    if (watcher_ || chain_.empty() || !chain_.front() || chain_.front()->ServiceName().empty() ||
        !bus_.isConnected())
        return;
    // Active() is const yet may start the wait, and the callbacks change the choice, hence the
    // cast.
    auto* self = const_cast<FallbackWallpaper*>(this);
    watcher_ = std::make_unique<QDBusServiceWatcher>(
        QString::fromStdString(chain_.front()->ServiceName()), bus_,
        QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(watcher_.get(), &QDBusServiceWatcher::serviceRegistered, watcher_.get(),
                     [self] { self->FirstAppeared(); });
    QObject::connect(watcher_.get(), &QDBusServiceWatcher::serviceUnregistered, watcher_.get(),
                     [self] { self->FirstLeft(); });
    deadline_ = std::make_unique<QTimer>();
    deadline_->setSingleShot(true);
    QObject::connect(deadline_.get(), &QTimer::timeout, deadline_.get(),
                     [self] { self->WaitEnded(); });
    // Asks the backend itself every second during the wait, so the wait can also end without a
    // registration signal.
    poll_ = std::make_unique<QTimer>();
    poll_->setInterval(1000);
    QObject::connect(poll_.get(), &QTimer::timeout, poll_.get(), [self] {
        if (self->waiting_ && self->chain_.front()->Available())
            self->FirstAppeared();
    });
}

// Returns the backend in use, or null during the wait or when none is available. With plasma then
// x11 in the chain and Plasma not up, the first call starts the wait and returns null; after
// WaitEnded the next call settles on x11 if it is available. Should Plasma register later,
// FirstAppeared makes the following call look at it again.
DesktopBackend* FallbackWallpaper::Active() const {
    if (resolved_)
        return active_;
    DesktopBackend* first = chain_.empty() ? nullptr : chain_.front().get();
    // Watching starts before Available() is asked, so a service that registers in between is still
    // noticed.
    WatchFirst();
    const bool firstThere = first && first->Available();
    if (first && !firstThere && watcher_ && !waitedOnce_) {
        // The session's own desktop is still starting: nothing else is tried meanwhile, or
        // the user's wallpaper would be noted from, and ours shown on, the wrong desktop.
        if (!waiting_) {
            // Set once per wait, so that repeated calls do not restart the deadline.
            waiting_ = true;
            deadline_->start(startWaitMs_);
            poll_->start();
        }
        return nullptr;
    }
    waiting_ = false;
    if (deadline_) {
        deadline_->stop();
        poll_->stop();
    }
    // A null result is cached too, so the search does not run again until ChooseAgain().
    resolved_ = true;
    active_ = firstThere ? first : nullptr;
    // Starts at 1 because the first candidate has already been asked.
    for (std::size_t i = 1; !active_ && i < chain_.size(); ++i)
        if (chain_[i] && chain_[i]->Available())
            active_ = chain_[i].get();
    return active_;
}

bool FallbackWallpaper::Starting() {
    // Active() must run first, because it may start or end the wait that waiting_ reports.
    return Active() == nullptr && waiting_;
}

// Leaves waitedOnce_ alone, so a first desktop that has used up its wait is not waited for again
// after a failure.
void FallbackWallpaper::ChooseAgain() {
    resolved_ = false;
    active_ = nullptr;
}

// Reached from the bus signal or the poll, and ignored when the first desktop is already in use.
// Clearing waitedOnce_ allows a new wait should that desktop go away later.
void FallbackWallpaper::FirstAppeared() {
    if (resolved_ && active_ == chain_.front().get())
        return;
    const bool wasWaiting = waiting_;
    waitedOnce_ = false;
    waiting_ = false;
    deadline_->stop();
    poll_->stop();
    // Whoever is waiting, or using another desktop meanwhile, chooses again.
    if (wasWaiting || resolved_) {
        ChooseAgain();
        Changed();
    }
}

// Matters only while the first desktop is the one in use: a chosen fallback stays, and a wait
// under way goes on.
void FallbackWallpaper::FirstLeft() {
    if (!resolved_ || active_ != chain_.front().get())
        return;
    // Gone (a crash, a restart): the next use waits for it again.
    waitedOnce_ = false;
    ChooseAgain();
    Changed();
}

// Chooses nothing itself: waitedOnce_ makes the next Active() skip the wait and try the other
// candidates, and Changed() gives the listener the chance to make that call.
void FallbackWallpaper::WaitEnded() {
    if (!waiting_)
        return;
    waiting_ = false;
    waitedOnce_ = true;
    poll_->stop();
    Changed();
}

void FallbackWallpaper::Changed() {
    if (onChange_)
        onChange_();
}

// The id "none" covers both a running wait and a session without a usable backend.
std::string FallbackWallpaper::Id() const {
    const auto* active = Active();
    return active ? active->Id() : "none";
}

std::string FallbackWallpaper::StyleFor(bool tile) const {
    const auto* active = Active();
    return active ? active->StyleFor(tile) : (tile ? "tile" : "stretch");
}

std::string FallbackWallpaper::SpanningStyle() const {
    const auto* active = Active();
    return active ? active->SpanningStyle() : "stretch";
}

// Without a backend no style is accepted, not even the words StyleFor falls back to.
bool FallbackWallpaper::IsStyle(const std::string& style) const {
    const auto* active = Active();
    return active && active->IsStyle(style);
}

// Having no backend reads as having no picture, whereas Set throws in that case.
std::optional<CurrentWallpaper> FallbackWallpaper::ReadCurrent() {
    auto* active = Active();
    return active ? active->ReadCurrent() : std::nullopt;
}

// Throws during the wait as well as when nothing was found; Starting() tells the two apart.
DesktopBackend& FallbackWallpaper::ActiveOrThrow() const {
    auto* active = Active();
    if (!active)
        throw std::runtime_error("No way to set the wallpaper was found on this desktop");
    return *active;
}

void FallbackWallpaper::Set(const std::string& file, const std::string& style) {
    ActiveOrThrow().Set(file, style);
}

void FallbackWallpaper::SetWithDark(const std::string& file, const std::string& darkFile,
                                    const std::string& style) {
    ActiveOrThrow().SetWithDark(file, darkFile, style);
}

// If the environment matches nothing, the chain is empty and the result is still a usable object,
// whose Id() is "none" and whose Set throws.
std::unique_ptr<DesktopBackend> MakeRunningDesktopBackend(const Environment& env,
                                                          const DesktopContext& context) {
    std::vector<std::unique_ptr<DesktopBackend>> chain;
    for (const auto& id : DesktopChain(env))
        chain.push_back(MakeDesktopBackend(id, env, context));
    return std::make_unique<FallbackWallpaper>(std::move(chain));
}

} // namespace orvenda
