#pragma once

#include "desktops/desktop_backend.h"

#include <string>

// Same typedef as GIO's, so this header needs no GIO include (GIO must come before Qt headers).
typedef struct _GSettingsBackend GSettingsBackend;

namespace orvenda {

// Where one GSettings-based desktop keeps its background.
struct GSettingsProfile {
    std::string id;         // backend id, e.g. "gnome"
    std::string schema;     // e.g. "org.gnome.desktop.background"
    std::string uriKey;     // key holding a file:// URI, or empty
    std::string darkUriKey; // the same for the dark style, or empty; skipped where missing
    std::string pathKey;    // key holding a plain path (MATE), or empty
    std::string optionsKey = "picture-options";
};

GSettingsProfile GnomeProfile(); // GNOME, Ubuntu, Budgie, Unity, Pantheon
GSettingsProfile CinnamonProfile();
GSettingsProfile MateProfile();

// Background through GIO's GSettings C API. The schema is looked up before use, so a desktop
// whose schema is not installed is merely unavailable; every write is read back after a sync,
// because a store without a session bus accepts writes and then drops them.
class GSettingsWallpaper : public DesktopBackend {
public:
    // backend: a settings backend to use instead of the default one (tests); a reference is
    // taken.
    explicit GSettingsWallpaper(GSettingsProfile profile, GSettingsBackend* backend = nullptr);
    ~GSettingsWallpaper() override;
    GSettingsWallpaper(const GSettingsWallpaper&) = delete;
    GSettingsWallpaper& operator=(const GSettingsWallpaper&) = delete;

    std::string Id() const override { return profile_.id; }
    bool Available() override;
    std::string StyleFor(bool tile) const override { return tile ? "wallpaper" : "stretched"; }
    std::string SpanningStyle() const override { return "spanned"; }
    bool IsStyle(const std::string& style) const override;
    std::optional<CurrentWallpaper> ReadCurrent() override;
    void Set(const std::string& file, const std::string& style) override;
    void SetWithDark(const std::string& file, const std::string& darkFile,
                     const std::string& style) override;

private:
    GSettingsProfile profile_;
    GSettingsBackend* backend_;
};

} // namespace orvenda
