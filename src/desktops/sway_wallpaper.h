#pragma once

#include "desktops/desktop_backend.h"
#include "desktops/monitor_parts.h"
#include "desktops/program_runner.h"

#include <string>
#include <vector>

namespace orvenda {

// The background of sway's configuration text as "swaymsg -t get_config" returns it: the last
// "output ... bg FILE MODE [#COLOUR]" command for all outputs ("*"), else the last one for any
// output, with variables ("set $name value"), quotes, "~" and blocks ("output NAME { bg ... }")
// read the way sway reads them. The style is the mode, followed by " #RRGGBB" when the command
// gives a fallback colour. Nothing for a solid colour, a relative file or no bg command.
std::optional<CurrentWallpaper> SwayConfigBackground(const std::string& config,
                                                     const std::string& home);

// sway: "swaymsg output * bg FILE MODE [#COLOUR]". swaymsg joins its arguments into one command
// that sway splits again and shell-expands, so a path is only ever passed when it consists of
// letters, digits and "/._-"; any other file is reached through a symbolic link of such a name
// in linkFolder. sway cannot report the background it shows, only the configuration it loaded,
// so that configuration's background stands for the user's wallpaper.
class SwayWallpaper : public DesktopBackend {
public:
    // home: the user's home folder, for "~" in the configuration.
    SwayWallpaper(bool swaySocket, std::string linkFolder, std::string home, ProgramRunner run,
                  ProgramOutput output, ProgramFinder find);

    std::string Id() const override { return "sway"; }
    bool Available() override { return swaySocket_ && find_("swaymsg"); }
    std::string StyleFor(bool tile) const override { return tile ? "tile" : "stretch"; }
    // sway has no mode that lays one picture across outputs: each output gets its own part of
    // the picture, cut out beside it as "<file>-<output>.bmp" and stretched over it (at one
    // pixel per pixel, being of its size).
    std::string SpanningStyle() const override { return kSpanning; }
    bool IsStyle(const std::string& style) const override;
    // Throws std::runtime_error when swaymsg does not answer with a configuration.
    std::optional<CurrentWallpaper> ReadCurrent() override;
    void Set(const std::string& file, const std::string& style) override;

    // The path to hand to sway for file: file itself when it is plain, else a link made in
    // linkFolder. Throws std::runtime_error when no plain name can be made.
    std::string PlainPathFor(const std::string& file) const;
    static bool IsPlainPath(const std::string& path);
    // The swaymsg arguments for a plain path and a style that IsStyle accepts.
    static std::vector<std::string> Arguments(const std::string& plainPath,
                                              const std::string& style);

    // An output's place on the desktop in device pixels, as "swaymsg -t get_outputs" tells.
    struct Output {
        std::string name;
        int left = 0, top = 0, width = 0, height = 0;
    };
    // The active outputs in an answer of "swaymsg -t get_outputs -r". Throws
    // std::runtime_error when it cannot be read.
    static std::vector<Output> ActiveOutputs(const std::string& json);

private:
    static constexpr const char* kSpanning = "span";
    void SetSpanning(const std::string& file);

    bool swaySocket_;
    std::string linkFolder_;
    std::string home_;
    ProgramRunner run_;
    ProgramOutput output_;
    ProgramFinder find_;
    MonitorPartFiles parts_; // the outputs' parts of the spanning picture shown
};

} // namespace orvenda
