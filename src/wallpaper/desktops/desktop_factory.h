#pragma once

#include "platform/environment.h"
#include "wallpaper/desktops/wallpaper_backend.h"

#include <memory>
#include <string>
#include <vector>

namespace orvenda {

// The backends worth trying for an environment, most fitting first: the desktop named by
// XDG_CURRENT_DESKTOP (a colon-separated list, first known entry wins) or else by
// DESKTOP_SESSION, then sway when its socket is set, then the plain X11 root window when the
// session is not a Wayland one. Ids: gnome cinnamon mate plasma xfce lxqt lxde sway x11.
std::vector<std::string> DesktopChain(const Environment& env);

// One backend by id, set up from env; dataFolder (ending in '/') holds files a backend needs
// to keep. Returns nullptr for an unknown id.
std::unique_ptr<WallpaperSetter> MakeDesktopBackend(const std::string& id, const Environment& env,
                                                    const std::string& dataFolder);

// Uses the first backend of a chain that is available, chosen at first use and kept. With
// none available, reading gives nothing and setting throws.
class FallbackWallpaper : public WallpaperSetter {
public:
    explicit FallbackWallpaper(std::vector<std::unique_ptr<WallpaperSetter>> chain);

    std::string Id() const override;
    bool Available() override { return Active() != nullptr; }
    std::string StyleFor(bool tile) const override;
    bool IsStyle(const std::string& style) const override;
    std::optional<CurrentWallpaper> ReadCurrent() override;
    void Set(const std::string& file, const std::string& style) override;

private:
    WallpaperSetter* Active() const;

    std::vector<std::unique_ptr<WallpaperSetter>> chain_;
    mutable WallpaperSetter* active_ = nullptr;
    mutable bool resolved_ = false;
};

// The wallpaper backend of the running desktop: DesktopChain made into a FallbackWallpaper.
std::unique_ptr<WallpaperSetter> MakeDesktopWallpaper(const Environment& env,
                                                      const std::string& dataFolder);

} // namespace orvenda
