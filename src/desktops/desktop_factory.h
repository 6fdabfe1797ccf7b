#pragma once

#include "desktops/desktop_backend.h"
#include "desktops/monitor_parts.h"
#include "platform/environment.h"

#include <QtCore/QTimer>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusServiceWatcher>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvenda {

// What a backend may need to know of the session besides the environment.
struct DesktopContext {
    std::string dataFolder; // ends in '/'; holds files a backend needs to keep
    // The screens with their RandR names and places in device pixels, as the composer lays them
    // out, for desktops that set each monitor on its own or are handed a part per monitor.
    MonitorList monitors;
};

// One desktop the wallpaper can be set on. A new desktop is one more row of kDesktops.
struct DesktopRow {
    const char* id;      // the backend's Id(), and its name in UserWallpaperMode
    const char* words;   // the backend in the user's words, for the error notice
    const char* desktop; // the desktop it serves, as users know it
    // The entries of XDG_CURRENT_DESKTOP that name it, in lower case, separated by spaces.
    const char* currentDesktops;
    // The beginnings of DESKTOP_SESSION's last path part that name it, the same way.
    const char* sessionPrefixes;
    std::unique_ptr<DesktopBackend> (*make)(const Environment& env, const DesktopContext& context);
};

// Every desktop, in the order in which session names are matched.
extern const std::vector<DesktopRow> kDesktops;

// The desktops that work, in words: "GNOME, Cinnamon, ... and X11 window managers such as ...".
std::string SupportedDesktopsInWords();

// The row of a backend id, or null.
const DesktopRow* FindDesktop(const std::string& id);

// The backends worth trying for an environment, most fitting first: the desktop named by
// XDG_CURRENT_DESKTOP (a colon-separated list, first known entry wins) or else by
// DESKTOP_SESSION, then sway when its socket is set, then the plain X11 root window when the
// session is not a Wayland one. The ids are those of kDesktops.
std::vector<std::string> DesktopChain(const Environment& env);

// One backend by id, set up from env and context. Returns nullptr for an unknown id.
std::unique_ptr<DesktopBackend> MakeDesktopBackend(const std::string& id, const Environment& env,
                                                   const DesktopContext& context);

// How long the session's own desktop is waited for when it is still starting (its service not
// yet on the session bus) before another backend of the chain is used.
inline constexpr int kDesktopStartWaitMs = 60'000;

// Uses the first backend of a chain that is available, chosen when first used and kept until it
// fails (ChooseAgain) or goes away. The first backend is the session's own desktop: when it is
// reached through a service (ServiceName) that is not on the bus yet, it is waited for up to
// startWaitMs from that first use (Starting is true meanwhile) before a later one is taken;
// meanwhile it is asked again each second, since a desktop may take its name before it is ready.
// While another one is in use, the first one's service appearing makes it the choice; its
// service leaving makes the next use look again (and wait again). With none available, reading
// gives nothing and setting throws. Needs an event loop on the thread that uses it to notice a
// service or the end of a wait.
class FallbackWallpaper : public DesktopBackend {
public:
    explicit FallbackWallpaper(std::vector<std::unique_ptr<DesktopBackend>> chain,
                               int startWaitMs = kDesktopStartWaitMs,
                               const QDBusConnection& bus = QDBusConnection::sessionBus());
    ~FallbackWallpaper() override;

    std::string Id() const override;
    bool Available() override { return Active() != nullptr; }
    std::string StyleFor(bool tile) const override;
    std::string SpanningStyle() const override;
    bool IsStyle(const std::string& style) const override;
    std::optional<CurrentWallpaper> ReadCurrent() override;
    void Set(const std::string& file, const std::string& style) override;
    void SetWithDark(const std::string& file, const std::string& darkFile,
                     const std::string& style) override;
    bool Starting() override;
    void ChooseAgain() override;
    void SetOnChange(std::function<void()> onChange) override { onChange_ = std::move(onChange); }

private:
    DesktopBackend* Active() const;
    DesktopBackend& ActiveOrThrow() const;
    // Follows the first backend's service on the bus, once it has one and the bus is there.
    void WatchFirst() const;
    void FirstAppeared();
    void FirstLeft();
    void WaitEnded();
    void Changed();

    std::vector<std::unique_ptr<DesktopBackend>> chain_;
    int startWaitMs_;
    QDBusConnection bus_;
    std::function<void()> onChange_;
    mutable DesktopBackend* active_ = nullptr;
    mutable bool resolved_ = false;
    mutable bool waiting_ = false;    // for the first backend's service to appear
    mutable bool waitedOnce_ = false; // the wait for it ran out; no new wait until it leaves
    mutable std::unique_ptr<QDBusServiceWatcher> watcher_;
    mutable std::unique_ptr<QTimer> deadline_;
    mutable std::unique_ptr<QTimer> poll_; // asks again meanwhile: a service may be there early
};

// The wallpaper backend of the running desktop: DesktopChain made into a FallbackWallpaper.
std::unique_ptr<DesktopBackend> MakeRunningDesktopBackend(const Environment& env,
                                                          const DesktopContext& context);

} // namespace orvenda
