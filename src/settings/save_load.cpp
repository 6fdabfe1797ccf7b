#include "settings/save_load.h"

#include "catalogue/webcam_table.h"
#include "settings/ini_file.h"
#include "settings/ini_integer.h"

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

void LoadSettings(Settings& settings) {
    const IniDocument ini = IniDocument::Read(SettingsFilePath(settings));
    auto readInt = [&](const std::string& key, std::int32_t def) {
        const auto text = ini.Get(kSettingsSection, key);
        return text ? ParseIniInteger(*text, def) : def;
    };

    settings.Layout = readInt("CurrentFrames", kDefaultFrames);
    for (int e = 0; e < SlotElementCount; ++e) {
        const std::int32_t index = readInt("WebIndex" + SlotKeySuffix(e), kDefaultWebcam);
        settings.SlotWebcam[static_cast<std::size_t>(e)] =
            (index >= 0 && index < WebcamCount) ? index : 0;
    }
    for (int e = 0; e < SlotElementCount; ++e) {
        const std::int32_t id = readInt("WebCat" + SlotKeySuffix(e), kDefaultCategoryId);
        settings.SlotCategory[static_cast<std::size_t>(e)] =
            static_cast<std::uint8_t>(CategoryFromId(id));
    }
    settings.RefreshTime = readInt("RefreshTime", kUnreadRefreshChoice);
    const auto startUp = ini.Get(kSettingsSection, "StartUp");
    settings.StartUp = startUp ? ParseIniBool(*startUp, kDefaultStartUp) : kDefaultStartUp;
}

void SaveSettings(const Settings& settings, const AutostartEntry& autostart) {
    const std::string file = SettingsFilePath(settings);
    IniDocument ini = IniDocument::ReadForUpdate(file);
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

    UpdateAutostartEntry(autostart, settings.StartUp);
}

void LoadOrCreateSettings(Settings& settings, const AutostartEntry& autostart) {
    std::error_code ec;
    const auto status = std::filesystem::status(SettingsFilePath(settings), ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
        LoadSettings(settings);
        return;
    }
    const std::string dataFolder = settings.DataFolder;
    settings = FirstRunDefaults();
    settings.DataFolder = dataFolder;
    SaveSettings(settings, autostart);
}

} // namespace orvenda
