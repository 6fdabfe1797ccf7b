#pragma once

#include "desktops/desktop_backend.h"
#include "desktops/monitor_parts.h"
#include "desktops/program_runner.h"

#include <functional>
#include <string>
#include <vector>

namespace orvenda {

// LXQt (pcmanfm-qt) and LXDE (pcmanfm): the desktop's file manager draws the background and
// takes a new one on its command line; its settings file tells the current one.
class PcmanfmWallpaper : public DesktopBackend {
public:
    enum class Flavour { Lxqt, Lxde };
    // configHome: the user's XDG config folder (ends without '/').
    PcmanfmWallpaper(Flavour flavour, std::string configHome, ProgramRunner run, ProgramFinder find,
                     MonitorList monitors = {});

    std::string Id() const override { return flavour_ == Flavour::Lxqt ? "lxqt" : "lxde"; }
    bool Available() override { return find_(Program()); }
    // "tile", or for a stretched picture "stretch"; for LXQt the mode of its settings file
    // instead when that is a picture mode, as pcmanfm-qt cannot be given that mode back once
    // it shows another.
    std::string StyleFor(bool tile) const override;
    // LXDE: its "screen" mode. LXQt: pcmanfm-qt lays one picture over the bounding box of all
    // monitors in every mode, unless its per-screen option (PerScreenWallpaper) draws it on each
    // monitor on its own; tiling ignores that option. So the picture goes in the mode of the
    // settings file, or with the option on in any other mode than tile, the largest monitor's
    // part, drawn by pcmanfm-qt on every monitor (the others of another size get it scaled).
    std::string SpanningStyle() const override;
    bool IsStyle(const std::string& style) const override;
    std::optional<CurrentWallpaper> ReadCurrent() override;
    void Set(const std::string& file, const std::string& style) override;

    std::string Program() const { return flavour_ == Flavour::Lxqt ? "pcmanfm-qt" : "pcmanfm"; }
    std::vector<std::string> Arguments(const std::string& file, const std::string& style) const;
    std::string ConfigFile() const;
    // The mode in the settings file, "color" for LXQt's "none" (no picture); empty when unset.
    std::string ConfiguredMode() const;
    // Whether LXQt's settings file has pcmanfm-qt draw the picture on each monitor on its own.
    bool PerScreenWallpaper() const;

private:
    static constexpr const char* kSpanning = "span";

    void Run(const std::string& file, const std::string& style);
    void SetSpanning(const std::string& file);

    Flavour flavour_;
    std::string configHome_;
    ProgramRunner run_;
    ProgramFinder find_;
    MonitorList monitors_;
    MonitorPartFiles parts_;
};

} // namespace orvenda
