// GIO first: its headers use names that Qt defines as macros.
#include <gio/gio.h>

#include "desktops/gsettings_wallpaper.h"

#include "desktops/file_uri.h"

#include <memory>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace orvenda {
namespace {

struct GObjectUnref {
    void operator()(gpointer p) const { g_object_unref(p); }
};
struct SchemaUnref {
    void operator()(GSettingsSchema* s) const { g_settings_schema_unref(s); }
};
struct GFree {
    void operator()(gpointer p) const { g_free(p); }
};
using SettingsPtr = std::unique_ptr<GSettings, GObjectUnref>;
using SchemaPtr = std::unique_ptr<GSettingsSchema, SchemaUnref>;
using GString_ = std::unique_ptr<gchar, GFree>;

// Null when no schemas are installed at all or this one is not. Callers test for that first,
// because GIO aborts the process when settings are created for a missing schema. TRUE also
// searches the parent schema sources.
SchemaPtr LookupSchema(const std::string& id) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source)
        return nullptr;
    return SchemaPtr(g_settings_schema_source_lookup(source, id.c_str(), TRUE));
}

std::string GetString(GSettings* settings, const std::string& key) {
    GString_ value(g_settings_get_string(settings, key.c_str()));
    return value ? std::string(value.get()) : std::string();
}

// An empty key stands for one the profile does not use and counts as absent. The presence test has
// to come before the key is fetched, since GIO treats fetching an unknown key as a fatal error.
// The type test keeps the string getters and setters off keys of another type.
bool HasStringKey(GSettingsSchema* schema, const std::string& key) {
    if (key.empty() || !g_settings_schema_has_key(schema, key.c_str()))
        return false;
    GSettingsSchemaKey* k = g_settings_schema_get_key(schema, key.c_str());
    const bool isString =
        g_variant_type_equal(g_settings_schema_key_get_value_type(k), G_VARIANT_TYPE_STRING);
    g_settings_schema_key_unref(k);
    return isString;
}

} // namespace

GSettingsProfile GnomeProfile() {
    return {"gnome", "org.gnome.desktop.background", "picture-uri", "picture-uri-dark", {}};
}
GSettingsProfile CinnamonProfile() {
    return {"cinnamon", "org.cinnamon.desktop.background", "picture-uri", {}, {}};
}
GSettingsProfile MateProfile() {
    return {"mate", "org.mate.background", {}, {}, "picture-filename"};
}

// A null backend is kept as null, which makes GIO use its default one when the settings are
// created. Otherwise the reference taken here lasts until the destructor, so the caller may drop
// its own.
GSettingsWallpaper::GSettingsWallpaper(GSettingsProfile profile, GSettingsBackend* backend)
    : profile_(std::move(profile)), backend_(backend) {
    if (backend_)
        g_object_ref(backend_);
}

GSettingsWallpaper::~GSettingsWallpaper() {
    if (backend_)
        g_object_unref(backend_);
}

// Needs the options key and at least one picture key, path or URI. The dark key does not count,
// since reading and setting work without it.
bool GSettingsWallpaper::Available() {
    SchemaPtr schema = LookupSchema(profile_.schema);
    return schema && HasStringKey(schema.get(), profile_.optionsKey) &&
           (HasStringKey(schema.get(), profile_.pathKey) ||
            HasStringKey(schema.get(), profile_.uriKey));
}

// Asks the installed schema rather than a fixed list, so the accepted styles are the ones this
// desktop's version declares. A missing schema or options key makes every style invalid.
bool GSettingsWallpaper::IsStyle(const std::string& style) const {
    SchemaPtr schema = LookupSchema(profile_.schema);
    if (!schema || !g_settings_schema_has_key(schema.get(), profile_.optionsKey.c_str()))
        return false;
    GSettingsSchemaKey* key = g_settings_schema_get_key(schema.get(), profile_.optionsKey.c_str());
    // A new GVariant has a floating reference; sinking it makes it ours, so the unref below frees
    // it.
    GVariant* value = g_variant_ref_sink(g_variant_new_string(style.c_str()));
    const bool ok = g_settings_schema_key_range_check(key, value);
    g_variant_unref(value);
    g_settings_schema_key_unref(key);
    return ok;
}

// A path key wins over a URI key, the order in which the profile's keys are tried here. A URI that
// is not a local file comes back from PathOfFileUri as empty text, and an empty main picture means
// there is no wallpaper to report, even if a dark one was read.
std::optional<CurrentWallpaper> GSettingsWallpaper::ReadCurrent() {
    SchemaPtr schema = LookupSchema(profile_.schema);
    if (!schema)
        throw std::runtime_error("GSettings schema " + profile_.schema + " is not installed");
    SettingsPtr settings(g_settings_new_full(schema.get(), backend_, nullptr));

    CurrentWallpaper current;
    current.style = GetString(settings.get(), profile_.optionsKey);
    if (current.style == "none")
        return std::nullopt; // a colour only, no picture
    if (HasStringKey(schema.get(), profile_.pathKey)) {
        current.file = GetString(settings.get(), profile_.pathKey);
    } else {
        current.file = PathOfFileUri(GetString(settings.get(), profile_.uriKey));
    }
    if (HasStringKey(schema.get(), profile_.darkUriKey))
        current.darkFile = PathOfFileUri(GetString(settings.get(), profile_.darkUriKey));
    if (current.file.empty())
        return std::nullopt;
    return current;
}

// The dark key gets the same picture, or a desktop in dark style would go on showing the old one.
void GSettingsWallpaper::Set(const std::string& file, const std::string& style) {
    SetWithDark(file, file, style);
}

// Works in three steps: collect every key with its value, write them all, then read them all back.
// Whatever can throw over a bad style or path does so while collecting, before the first write, so
// such an error leaves the desktop's settings as they were.
void GSettingsWallpaper::SetWithDark(const std::string& file, const std::string& darkFile,
                                     const std::string& style) {
    SchemaPtr schema = LookupSchema(profile_.schema);
    if (!schema)
        throw std::runtime_error("GSettings schema " + profile_.schema + " is not installed");
    if (!IsStyle(style))
        throw std::runtime_error("\"" + style + "\" is not a value of " + profile_.schema + " " +
                                 profile_.optionsKey);

    // Each key and the value it must hold afterwards.
    std::vector<std::pair<std::string, std::string>> writes;
    if (HasStringKey(schema.get(), profile_.pathKey)) {
        if (file.empty() || file.front() != '/')
            throw std::runtime_error("Not an absolute path: \"" + file + "\"");
        writes.emplace_back(profile_.pathKey, file);
    }
    if (HasStringKey(schema.get(), profile_.uriKey))
        writes.emplace_back(profile_.uriKey, FileUriOf(file));
    // An empty darkFile falls back to the main picture, so the dark key never keeps an older one.
    if (HasStringKey(schema.get(), profile_.darkUriKey))
        writes.emplace_back(profile_.darkUriKey, FileUriOf(darkFile.empty() ? file : darkFile));
    writes.emplace_back(profile_.optionsKey, style);

    SettingsPtr settings(g_settings_new_full(schema.get(), backend_, nullptr));
    // A key can fail twice, refused on writing and different on reading back; the set names it
    // once in the error.
    std::set<std::string> failed;
    for (const auto& [key, value] : writes)
        if (!g_settings_set_string(settings.get(), key.c_str(), value.c_str()))
            failed.insert(key);
    // Waits until the store has taken or refused the writes; a refused write is dropped from
    // what the settings read back below.
    g_settings_sync();
    // A write that reported success is checked too, since it may be dropped only when the store
    // handles it. Comparing with the exact text written works because writes holds the final form,
    // for example the encoded URI and not the path.
    for (const auto& [key, value] : writes)
        if (GetString(settings.get(), key) != value)
            failed.insert(key);
    if (!failed.empty()) {
        std::string keys;
        for (const auto& key : failed)
            keys += " " + key;
        throw std::runtime_error("GSettings " + profile_.schema + " did not take:" + keys);
    }
}

} // namespace orvenda
