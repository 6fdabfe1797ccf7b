// GIO first: its headers use names that Qt defines as macros.
#include <glib.h>

#include "desktops/file_uri.h"

#include <memory>
#include <stdexcept>

namespace orvenda {
namespace {

struct GFree {
    void operator()(gpointer p) const { g_free(p); }
};
using GText = std::unique_ptr<gchar, GFree>;

} // namespace

std::string FileUriOf(const std::string& path) {
    GError* error = nullptr;
    GText uri(g_filename_to_uri(path.c_str(), nullptr, &error));
    if (!uri) {
        const std::string message = error ? error->message : "invalid file name";
        g_clear_error(&error);
        throw std::runtime_error("Cannot make a file URI of \"" + path + "\": " + message);
    }
    return uri.get();
}

std::string PathOfFileUri(const std::string& uri) {
    // GLib gives null for a URI it cannot turn into a path, such as an http one, and a std::string
    // must not be built from null.
    GText path(uri.empty() ? nullptr : g_filename_from_uri(uri.c_str(), nullptr, nullptr));
    return path ? std::string(path.get()) : std::string();
}

} // namespace orvenda
