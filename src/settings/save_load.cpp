#include "settings/save_load.h"

#include "catalogue/wallpaper_layouts.h"
#include "catalogue/webcam_catalogue.h"
#include "settings/ini_file.h"
#include "settings/ini_integer.h"

#include <algorithm>
#include <filesystem>

namespace orvenda {

namespace {

std::array<std::string, kSettingsKeyCount> MakeKeyNames() {
    std::array<std::string, kSettingsKeyCount> names;
    std::size_t n = 0;
    names[n++] = "CurrentFrames";
    for (int e = 0; e < SlotElementCount; ++e)
        names[n++] = "WebIndex" + SlotKeySuffix(e);
    for (int e = 0; e < SlotElementCount; ++e)
        names[n++] = "WebCat" + SlotKeySuffix(e);
    names[n++] = "RefreshTime";
    names[n++] = "StartUp";
    return names;
}

constexpr std::int32_t kDefaultFrames = 4;
constexpr std::int32_t kDefaultWebcam = 0;
constexpr std::int32_t kDefaultCategoryId = 1;
constexpr bool kDefaultStartUp = true;

} // namespace

const std::array<std::string, kSettingsKeyCount>& SettingsKeyNames() {
    static const auto names = MakeKeyNames();
    return names;
}

std::string SettingsFilePath(const Settings& settings) {
    return SettingsFilePath(settings.DataFolder);
}

std::vector<std::string> LoadSettings(Settings& settings) {
    const std::string file = SettingsFilePath(settings);
    std::vector<std::string> warnings;
    std::string problem;
    const IniDocument ini = IniDocument::Read(file, &problem);
    if (!problem.empty())
        warnings.push_back(file + " " + problem +
                           ": the settings start from their defaults, and the file is left as "
                           "it is until they are saved");
    // A number that means nothing here gives the default, and the user is told.
    auto readInt = [&](const std::string& key, std::int32_t def, auto&& valid) {
        const auto text = ini.Get(kSettingsSection, key);
        const std::int32_t value = text ? ParseIniInteger(*text, def) : def;
        if (valid(value))
            return value;
        warnings.push_back(file + ": " + key + "=" + std::to_string(value) + " is out of range; " +
                           std::to_string(def) + " is used instead");
        return def;
    };

    settings.Layout = readInt("CurrentFrames", kDefaultFrames,
                              [](std::int32_t v) { return FindLayout(v) != nullptr; });
    for (int e = 0; e < SlotElementCount; ++e)
        settings.SlotWebcam[static_cast<std::size_t>(e)] =
            readInt("WebIndex" + SlotKeySuffix(e), kDefaultWebcam,
                    [](std::int32_t v) { return v >= 0 && v <= kMaxWebcamRow; });
    for (int e = 0; e < SlotElementCount; ++e) {
        const std::int32_t id = readInt("WebCat" + SlotKeySuffix(e), kDefaultCategoryId,
                                        [](std::int32_t v) { return v >= 1 && v <= 16; });
        settings.SlotCategory[static_cast<std::size_t>(e)] =
            static_cast<std::uint8_t>(CategoryFromId(id));
    }
    settings.RefreshTime = readInt("RefreshTime", kUnreadRefreshChoice,
                                   [](std::int32_t v) { return RefreshIntervalMs(v) != 0; });
    const auto startUp = ini.Get(kSettingsSection, "StartUp");
    settings.StartUp = startUp ? ParseIniBool(*startUp, kDefaultStartUp) : kDefaultStartUp;
    return warnings;
}

void WriteSettingsFile(const Settings& settings) {
    const std::string file = SettingsFilePath(settings);
    // A file refused when the settings were read (too large, not a file) is replaced now.
    IniDocument ini = IniDocument::ReadForUpdate(file, true);
    ini.Set(kSettingsSection, "CurrentFrames", std::to_string(settings.Layout));
    for (int e = 0; e < SlotElementCount; ++e)
        ini.Set(kSettingsSection, "WebIndex" + SlotKeySuffix(e),
                std::to_string(settings.SlotWebcam[static_cast<std::size_t>(e)]));
    for (int e = 0; e < SlotElementCount; ++e)
        ini.Set(kSettingsSection, "WebCat" + SlotKeySuffix(e),
                std::to_string(CategoryToId(settings.SlotCategory[static_cast<std::size_t>(e)])));
    ini.Set(kSettingsSection, "RefreshTime", std::to_string(settings.RefreshTime));
    ini.Set(kSettingsSection, "StartUp", settings.StartUp ? "1" : "0");
    ini.Save(file);
}

void SaveSettings(const Settings& settings, const AutostartEntry& autostart) {
    WriteSettingsFile(settings);
    UpdateAutostartEntry(autostart, settings.StartUp);
}

namespace {

// LoadSettings when the file exists, its warnings added to warnings; otherwise the first-run
// defaults (keeping DataFolder), and false.
bool LoadExisting(Settings& settings, std::vector<std::string>& warnings) {
    std::error_code ec;
    const auto status = std::filesystem::status(SettingsFilePath(settings), ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
        warnings = LoadSettings(settings);
        return true;
    }
    const std::string dataFolder = settings.DataFolder;
    settings = FirstRunDefaults();
    settings.DataFolder = dataFolder;
    return false;
}

} // namespace

std::vector<std::string> LoadOrCreateSettings(Settings& settings, const AutostartEntry& autostart) {
    std::vector<std::string> warnings;
    if (!LoadExisting(settings, warnings))
        SaveSettings(settings, autostart);
    return warnings;
}

std::vector<std::string> LoadOrCreateSettingsWithoutAutostart(Settings& settings) {
    std::vector<std::string> warnings;
    if (LoadExisting(settings, warnings))
        return warnings;
    settings.StartUp = false;
    WriteSettingsFile(settings);
    return warnings;
}

void ForgetUnknownWebcams(Settings& settings, const WebcamCatalogue& catalogue) {
    for (std::int32_t& index : settings.SlotWebcam)
        if (!catalogue.Has(index))
            index = 0;
}

} // namespace orvenda
