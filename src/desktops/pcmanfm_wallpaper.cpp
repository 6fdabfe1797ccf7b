#include "desktops/pcmanfm_wallpaper.h"

#include "platform/ascii_text.h"

#include "settings/ini_file.h"

#include <stdexcept>

namespace orvenda {
namespace {

std::string Unquoted(std::string v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        v = v.substr(1, v.size() - 2);
    return v;
}

// The first of the monitors with the most pixels: the others get its part scaled, down
// rather than up where they can.
std::size_t LargestMonitor(const std::vector<NamedMonitor>& monitors) {
    std::size_t largest = 0;
    auto area = [](const NamedMonitor& m) { return long(m.width) * long(m.height); };
    for (std::size_t i = 1; i < monitors.size(); ++i)
        if (area(monitors[i]) > area(monitors[largest]))
            largest = i;
    return largest;
}

} // namespace

PcmanfmWallpaper::PcmanfmWallpaper(Flavour flavour, std::string configHome, ProgramRunner run,
                                   ProgramFinder find, MonitorList monitors)
    : flavour_(flavour), configHome_(std::move(configHome)), run_(std::move(run)),
      find_(std::move(find)), monitors_(std::move(monitors)) {}

bool PcmanfmWallpaper::IsStyle(const std::string& style) const {
    static const char* const lxqt[] = {"color", "stretch", "fit",    "center",
                                       "tile",  "zoom",    kSpanning};
    static const char* const lxde[] = {"color",  "stretch", "fit",   "crop",
                                       "center", "tile",    "screen"};
    if (flavour_ == Flavour::Lxqt) {
        for (const char* s : lxqt)
            if (style == s)
                return true;
    } else {
        for (const char* s : lxde)
            if (style == s)
                return true;
    }
    return false;
}

std::string PcmanfmWallpaper::StyleFor(bool tile) const {
    if (tile)
        return "tile";
    if (flavour_ == Flavour::Lxqt) {
        // pcmanfm-qt applies a mode from its command line only when it differs from the mode
        // in its settings file, and never writes it there: once changed, the user's own mode
        // could not be set back. A screen-sized picture looks the same in every picture mode,
        // so it is shown in the user's.
        const std::string mode = ConfiguredMode();
        if (mode != "color" && IsStyle(mode))
            return mode;
    }
    return "stretch";
}

std::string PcmanfmWallpaper::SpanningStyle() const {
    return flavour_ == Flavour::Lxde ? "screen" : kSpanning;
}

bool PcmanfmWallpaper::PerScreenWallpaper() const {
    if (flavour_ != Flavour::Lxqt)
        return false;
    // As Qt reads a boolean of a settings file.
    const std::string value = AsciiLower(
        Unquoted(IniDocument::Read(ConfigFile()).GetString("Desktop", "PerScreenWallpaper", "")));
    return !value.empty() && value != "0" && value != "false";
}

std::string PcmanfmWallpaper::ConfiguredMode() const {
    const auto doc = IniDocument::Read(ConfigFile());
    const std::string section = flavour_ == Flavour::Lxqt ? "Desktop" : "*";
    std::string mode = Unquoted(doc.GetString(section, "wallpapermode", ""));
    if (flavour_ == Flavour::Lxde && mode.empty())
        mode = Unquoted(doc.GetString(section, "wallpaper_mode", ""));
    return mode == "none" ? "color" : mode;
}

std::string PcmanfmWallpaper::ConfigFile() const {
    return flavour_ == Flavour::Lxqt ? configHome_ + "/pcmanfm-qt/lxqt/settings.conf"
                                     : configHome_ + "/pcmanfm/LXDE/desktop-items-0.conf";
}

std::vector<std::string> PcmanfmWallpaper::Arguments(const std::string& file,
                                                     const std::string& style) const {
    // One argument each, value attached with '=': a file name can never be read as an option.
    return {"--set-wallpaper=" + file, "--wallpaper-mode=" + style};
}

std::optional<CurrentWallpaper> PcmanfmWallpaper::ReadCurrent() {
    const auto doc = IniDocument::Read(ConfigFile());
    const std::string section = flavour_ == Flavour::Lxqt ? "Desktop" : "*";
    CurrentWallpaper current;
    current.file = Unquoted(doc.GetString(section, "wallpaper", ""));
    current.style = ConfiguredMode();
    if (current.file.empty() || current.file.front() != '/' || current.style == "color")
        return std::nullopt;
    if (!IsStyle(current.style))
        current.style = "stretch";
    return current;
}

void PcmanfmWallpaper::Run(const std::string& file, const std::string& style) {
    const int code = run_(Program(), Arguments(file, style));
    if (code != 0)
        throw std::runtime_error(Program() + " --set-wallpaper failed with exit code " +
                                 std::to_string(code));
}

void PcmanfmWallpaper::Set(const std::string& file, const std::string& style) {
    if (!IsStyle(style))
        throw std::runtime_error("\"" + style + "\" is not a " + Program() + " wallpaper mode");
    if (file.empty() || file.front() != '/')
        throw std::runtime_error("Not an absolute path: \"" + file + "\"");
    if (style == kSpanning) {
        SetSpanning(file);
        return;
    }
    Run(file, style);
    parts_.Replace({});
}

void PcmanfmWallpaper::SetSpanning(const std::string& file) {
    // The mode cannot be tile unless it is the user's: pcmanfm-qt could not be given theirs back.
    const std::string mode = StyleFor(false);
    const std::vector<NamedMonitor> monitors = mode != "tile" && PerScreenWallpaper() && monitors_
                                                   ? monitors_()
                                                   : std::vector<NamedMonitor>{};
    if (monitors.size() < 2) {
        // With one monitor the option changes nothing.
        Run(file, mode);
        parts_.Replace({});
        return;
    }
    const std::string part = WriteMonitorPart(file, monitors, LargestMonitor(monitors));
    Run(part, mode);
    parts_.Replace({part});
}

} // namespace orvenda
