// The refresh engine's composer port, served by the wallpaper composer.
#pragma once

#include "engine/refresh_ports.h"
#include "wallpaper/wallpaper_composer.h"

namespace orvenda {

class ComposerLink final : public ComposerPort {
public:
    explicit ComposerLink(WallpaperComposer& composer) : composer_(composer) {}
    void ComposeWallpaper(int layout, bool always) override {
        composer_.ComposeWallpaper(layout, always ? Recompose::Always : Recompose::IfInputsChanged);
    }
    bool IsPicture(const std::string& file) override { return composer_.IsPicture(file); }

private:
    WallpaperComposer& composer_;
};

} // namespace orvenda
