// The folder where the running copy keeps its socket and lock: one that only this user can
// enter, so no one else can put a socket or a lock file in its place.
#pragma once

#include <string>

namespace orvenda {

// Whether path is a folder itself (not a link to one) owned by this process's user, which no
// one else may enter, read or write: what the XDG base-directory rules ask of
// $XDG_RUNTIME_DIR.
bool IsPrivateFolder(const std::string& path);

// Makes path a private folder of this user: created with mode 0700 (missing folders above it
// too) when missing; an existing folder of this user that others may enter is closed to them.
// Throws std::runtime_error, with a message for the user, when path is a link, not a folder,
// or belongs to someone else.
void MakePrivateFolder(const std::string& path);

} // namespace orvenda
