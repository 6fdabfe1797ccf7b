#pragma once

#include "platform/data_files.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orvenda {

// Size of a file in bytes (low 32 bits), or -1 when it cannot be opened or a download worker
// still holds it.
std::int32_t PictureFileSize(const std::string& path);

// True unless some cached picture of slots 1..slotCount of the layout is missing or empty. A
// picture that exists but cannot be opened counts as present; no slots at all gives true.
bool AllPicturesPresent(const std::string& dataFolder, int layout, int slotCount);

// What became of a finished download handed to MoveIntoCache.
enum class CacheMove {
    Moved,        // the picture now holds the download
    Unchanged,    // the download held the picture's own bytes and was removed
    NotReady,     // the temporary file is missing, empty, unreadable or held by a worker
    RenameFailed, // the check passed but the rename did not; the temporary file stays
};

// Renames a finished download over the cached picture it belongs to, once it has passed the
// check: it exists, can be read, no worker holds it, and it is not empty. beforeRename runs
// between the check and the rename (tests use it to play a worker starting there).
CacheMove MoveIntoCache(const std::string& tempFile, const std::string& picture,
                        const std::function<void()>& beforeRename = {});

// Removes what a failed download left in its temporary file, unless a worker holds the file
// (a newer download of the same slot is then writing it).
void DiscardDownload(const std::string& tempFile);

} // namespace orvenda
