// Replacing a small file so that a crash or a full disk never leaves it half-written.
#pragma once

#include <string>

namespace orvenda {

// Writes content to a new file beside path, flushes it to disk and renames it over path, so
// the file on disk is always either the old one or the new one, whole. A symbolic link at path
// is followed and its target replaced. The new file keeps the old file's permission bits;
// a new file gets the usual ones (0666 less the umask). Returns false on any failure, in
// which case path is left as it was and no temporary file remains.
bool ReplaceFileAtomically(const std::string& path, const std::string& content);

} // namespace orvenda
