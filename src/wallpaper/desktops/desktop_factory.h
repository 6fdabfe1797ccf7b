#pragma once

#include "platform/environment.h"
#include "wallpaper/desktops/desktop_backend.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvenda {

// The backends worth trying for an environment, most fitting first: the desktop named by
// XDG_CURRENT_DESKTOP (a colon-separated list, first known entry wins) or else by
// DESKTOP_SESSION, then sway when its socket is set, then the plain X11 root window when the
// session is not a Wayland one. Ids: gnome cinnamon mate plasma xfce lxqt lxde sway x11.
std::vector<std::string> DesktopChain(const Environment& env);

// What a backend may need to know of the session besides the environment.
struct DesktopContext {
    std::string dataFolder; // ends in '/'; holds files a backend needs to keep
    // The RandR names of the screens, for desktops that set each monitor on its own.
    std::function<std::vector<std::string>()> monitorNames;
};

// One backend by id, set up from env and context. Returns nullptr for an unknown id.
std::unique_ptr<DesktopBackend> MakeDesktopBackend(const std::string& id, const Environment& env,
                                                   const DesktopContext& context);

// Uses the first backend of a chain that is available, chosen at first use and kept. With
// none available, reading gives nothing and setting throws.
class FallbackWallpaper : public DesktopBackend {
public:
    explicit FallbackWallpaper(std::vector<std::unique_ptr<DesktopBackend>> chain);

    std::string Id() const override;
    bool Available() override { return Active() != nullptr; }
    std::string StyleFor(bool tile) const override;
    bool IsStyle(const std::string& style) const override;
    std::optional<CurrentWallpaper> ReadCurrent() override;
    void Set(const std::string& file, const std::string& style) override;
    void SetWithDark(const std::string& file, const std::string& darkFile,
                     const std::string& style) override;

private:
    DesktopBackend* Active() const;
    DesktopBackend& ActiveOrThrow() const;

    std::vector<std::unique_ptr<DesktopBackend>> chain_;
    mutable DesktopBackend* active_ = nullptr;
    mutable bool resolved_ = false;
};

// The wallpaper backend of the running desktop: DesktopChain made into a FallbackWallpaper.
std::unique_ptr<DesktopBackend> MakeRunningDesktopBackend(const Environment& env,
                                                          const DesktopContext& context);

} // namespace orvenda
