#pragma once

#include "wallpaper/desktops/desktop_backend.h"
#include "wallpaper/desktops/program_runner.h"

#include <string>
#include <vector>

namespace orvenda {

// sway: "swaymsg output * bg FILE MODE". swaymsg joins its arguments into one command that
// sway splits again and shell-expands, so a path is only ever passed when it consists of
// letters, digits and "/._-"; any other file is reached through a symbolic link of such a
// name in linkFolder. sway has no query for the current background.
class SwayWallpaper : public DesktopBackend {
public:
    SwayWallpaper(bool swaySocket, std::string linkFolder, ProgramRunner run, ProgramFinder find);

    std::string Id() const override { return "sway"; }
    bool Available() override { return swaySocket_ && find_("swaymsg"); }
    std::string StyleFor(bool tile) const override { return tile ? "tile" : "stretch"; }
    bool IsStyle(const std::string& style) const override;
    std::optional<CurrentWallpaper> ReadCurrent() override { return std::nullopt; }
    void Set(const std::string& file, const std::string& style) override;

    // The path to hand to sway for file: file itself when it is plain, else a link made in
    // linkFolder. Throws std::runtime_error when no plain name can be made.
    std::string PlainPathFor(const std::string& file) const;
    static bool IsPlainPath(const std::string& path);
    static std::vector<std::string> Arguments(const std::string& plainPath,
                                              const std::string& style);

private:
    bool swaySocket_;
    std::string linkFolder_;
    ProgramRunner run_;
    ProgramFinder find_;
};

} // namespace orvenda
