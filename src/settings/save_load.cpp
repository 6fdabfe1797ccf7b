/*
 * Moves the settings record to and from its INI section by way of one table of keys. Each entry
 * carries a name, a read default, a range check and a getter and setter, so loading and saving are
 * loops over the same list and cannot disagree on names or order. Loading puts unusable values
 * back to defaults and collects warnings, while saving changes the keys in memory and replaces the
 * file once. The start-up functions choose between loading an existing file and writing first-run
 * defaults.
 */
#include "settings/save_load.h"

#include "catalogue/wallpaper_layouts.h"
#include "catalogue/webcam_catalogue.h"
#include "settings/ini_file.h"
#include "settings/ini_integer.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace orvenda {

namespace {

// One key of section "main": how its value is read into the record and written from it.
struct SettingsKey {
    std::string name;
    bool yesNo = false;           // read as a bool ("true", "2", ...), written as 1 or 0
    std::int32_t readDefault = 0; // for a missing key, a value that is not a number, or (for a
                                  // number) one that valid refuses
    std::function<bool(std::int32_t)> valid;
    // get and set work on the stored number; any conversion to the field's own type happens inside
    // them.
    std::function<std::int32_t(const Settings&)> get;
    std::function<void(Settings&, std::int32_t)> set;
};

// Every key, in the order in which they are read and written. A new setting is one more key
// here.
std::vector<SettingsKey> MakeKeys() {
    std::vector<SettingsKey> keys;
    keys.push_back({"CurrentFrames", false, 4,
                    [](std::int32_t v) { return FindLayout(v) != nullptr; },
                    [](const Settings& s) { return s.Layout; },
                    [](Settings& s, std::int32_t v) { s.Layout = v; }});
    for (int e = 0; e < StoredSlotCount; ++e) {
        // Captured by value in the lambdas below, which outlive this loop.
        const auto i = static_cast<std::size_t>(e);
        keys.push_back({"WebIndex" + SlotKeySuffix(e), false, 0,
                        [](std::int32_t v) { return v >= 0 && v <= kMaxWebcamRow; },
                        [i](const Settings& s) { return s.SlotWebcam[i]; },
                        [i](Settings& s, std::int32_t v) { s.SlotWebcam[i] = v; }});
    }
    // Categories are stored by their menu number, 1 (All) to 16.
    for (int e = 0; e < StoredSlotCount; ++e) {
        const auto i = static_cast<std::size_t>(e);
        keys.push_back({"WebCat" + SlotKeySuffix(e), false, 1,
                        [](std::int32_t v) { return v >= 1 && v <= 16; },
                        [i](const Settings& s) { return CategoryToId(s.SlotCategory[i]); },
                        [i](Settings& s, std::int32_t v) {
                            // The record holds the internal category, the file the menu number;
                            // the range check has already run on the menu number when this
                            // converts it.
                            s.SlotCategory[i] = static_cast<std::uint8_t>(CategoryFromId(v));
                        }});
    }
    // An interval of 0 marks a value that is no choice, so the check follows kRefreshChoices
    // without a second list.
    keys.push_back({"RefreshTime", false, kUnreadRefreshChoice,
                    [](std::int32_t v) { return RefreshIntervalMs(v) != 0; },
                    [](const Settings& s) { return s.Refresh; },
                    [](Settings& s, std::int32_t v) { s.Refresh = v; }});
    // LoadSettings does not call valid for yes/no keys; the always-true check only fills the
    // field.
    keys.push_back({"StartUp", true, 1, [](std::int32_t) { return true; },
                    [](const Settings& s) { return std::int32_t{s.StartUp}; },
                    [](Settings& s, std::int32_t v) { s.StartUp = v != 0; }});
    keys.push_back({"DaylightCameras", true, 1, [](std::int32_t) { return true; },
                    [](const Settings& s) { return std::int32_t{s.DaylightCameras}; },
                    [](Settings& s, std::int32_t v) { s.DaylightCameras = v != 0; }});
    keys.push_back({"SaveDataOnMetered", true, 1, [](std::int32_t) { return true; },
                    [](const Settings& s) { return std::int32_t{s.SaveDataOnMetered}; },
                    [](Settings& s, std::int32_t v) { s.SaveDataOnMetered = v != 0; }});
    return keys;
}

const std::vector<SettingsKey>& Keys() {
    // Built on the first call and shared afterwards, so references to it stay valid for the rest
    // of the run.
    static const std::vector<SettingsKey> keys = MakeKeys();
    return keys;
}

} // namespace

const std::array<std::string, kSettingsKeyCount>& SettingsKeyNames() {
    static const auto names = [] {
        std::array<std::string, kSettingsKeyCount> names;
        // The header's constant is worked out apart from MakeKeys. With more keys than that, the
        // transform would write past the array; with fewer, empty names would be left at its end.
        if (Keys().size() != names.size())
            throw std::logic_error("kSettingsKeyCount is not the number of settings keys");
        std::transform(Keys().begin(), Keys().end(), names.begin(),
                       [](const SettingsKey& key) { return key.name; });
        return names;
    }();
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
    auto readInt = [&](const std::string& key, std::int32_t def,
                       const std::function<bool(std::int32_t)>& valid) {
        // A missing key or text that is not a number becomes def here and so passes valid without
        // a warning. Only a real number out of range is reported: "RefreshTime=5" has no interval,
        // so it warns and gives 10.
        const auto text = ini.Get(kSettingsSection, key);
        const std::int32_t value = text ? ParseIniInteger(*text, def) : def;
        if (valid(value))
            return value;
        warnings.push_back(file + ": " + key + "=" + std::to_string(value) + " is out of range; " +
                           std::to_string(def) + " is used instead");
        return def;
    };

    for (const SettingsKey& key : Keys()) {
        if (key.yesNo) {
            // Text that is not a number gives the default silently, and any number but 0 counts as
            // true.
            const auto text = ini.Get(kSettingsSection, key.name);
            const bool def = key.readDefault != 0;
            key.set(settings, text ? ParseIniBool(*text, def) : def);
        } else {
            key.set(settings, readInt(key.name, key.readDefault, key.valid));
        }
    }
    return warnings;
}

void WriteSettingsFile(const Settings& settings) {
    const std::string file = SettingsFilePath(settings);
    // A file refused when the settings were read (too large, not a file) is replaced now.
    IniDocument ini = IniDocument::ReadForUpdate(file, true);
    // Set changes only the document in memory. If anything throws before Save, the file on disk is
    // untouched.
    for (const SettingsKey& key : Keys())
        ini.Set(kSettingsSection, key.name, std::to_string(key.get(settings)));
    ini.Save(file);
}

void SaveSettings(const Settings& settings, const AutostartEntry& autostart) {
    // The file goes first: when writing it throws, the autostart entry is not touched.
    WriteSettingsFile(settings);
    UpdateAutostartEntry(autostart, settings.StartUp);
}

namespace {

// LoadSettings when the file exists, its warnings added to warnings; otherwise the first-run
// defaults (keeping DataFolder), and false.
bool LoadExisting(Settings& settings, std::vector<std::string>& warnings) {
    // With an error code, a failing status call does not throw; the result is judged below.
    std::error_code ec;
    const auto status = std::filesystem::status(SettingsFilePath(settings), ec);
    // Anything present but a directory counts as existing, even a file LoadSettings will refuse,
    // so start-up warns about it instead of overwriting it with first-run defaults.
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
        warnings = LoadSettings(settings);
        return true;
    }
    // Copied out first because the assignment replaces the whole record and leaves DataFolder
    // empty, and the save that follows builds its path from it.
    const std::string dataFolder = settings.DataFolder;
    settings = FirstRunDefaults();
    settings.DataFolder = dataFolder;
    return false;
}

} // namespace

std::vector<std::string> LoadOrCreateSettings(Settings& settings, const AutostartEntry& autostart) {
    std::vector<std::string> warnings;
    // Settings that were loaded are not saved back, so an existing file and the autostart entry
    // stay as they are.
    if (!LoadExisting(settings, warnings))
        SaveSettings(settings, autostart);
    return warnings;
}

std::vector<std::string> LoadOrCreateSettingsWithoutAutostart(Settings& settings) {
    std::vector<std::string> warnings;
    if (LoadExisting(settings, warnings))
        return warnings;
    // Must come before the write: FirstRunDefaults turns StartUp on, and a file without the key
    // would also read as on, so an explicit 0 has to be stored.
    settings.StartUp = false;
    WriteSettingsFile(settings);
    return warnings;
}

} // namespace orvenda
