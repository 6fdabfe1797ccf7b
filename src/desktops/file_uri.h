// file:// URIs of local paths, as GLib writes and reads them (GSettings and Plasma keep their
// pictures as such URIs).
#pragma once

#include <string>

namespace orvenda {

// The file:// URI of an absolute path. Throws std::runtime_error for a relative path.
std::string FileUriOf(const std::string& path);

// The local path of a file:// URI, or an empty string for any other URI.
std::string PathOfFileUri(const std::string& uri);

} // namespace orvenda
