// The refresh engine's composer port, served by the wallpaper composer.
#pragma once

#include "composer/wallpaper_composer.h"
#include "engine/refresh_ports.h"

#include <functional>
#include <utility>

namespace orvenda {

// composed, when given, is called after every request, whatever came of it.
class ComposerLink final : public ComposerPort {
public:
    explicit ComposerLink(WallpaperComposer& composer, std::function<void()> composed = {})
        : composer_(composer), composed_(std::move(composed)) {}
    void ComposeWallpaper(int layout, bool always) override {
        struct After {
            const std::function<void()>& f;
            ~After() {
                if (f)
                    f();
            }
        } after{composed_};
        composer_.ComposeWallpaper(layout, always ? Recompose::Always : Recompose::IfInputsChanged);
    }
    bool IsPicture(const std::string& file) override { return composer_.IsPicture(file); }
    std::optional<double> MeanBrightness(const std::string& file) override {
        return composer_.MeanBrightness(file);
    }
    std::string WhyNotPicture() const override { return composer_.WhyNotPicture(); }

private:
    WallpaperComposer& composer_;
    std::function<void()> composed_;
};

} // namespace orvenda
