#pragma once

#include "platform/data_files.h"
#include "platform/file_lock.h"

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

// The number of slots 1..slotCount of the layout whose cached picture exists and is not empty
// (one that cannot be opened counts).
int PicturesPresent(const std::string& dataFolder, int layout, int slotCount);

// What became of a finished download handed to MoveIntoCache.
enum class CacheMove {
    Moved,        // the picture now holds the download
    Unchanged,    // the download held the picture's own bytes and was removed
    NotReady,     // the temporary file is missing, empty, unreadable or held by a worker
    NotPicture,   // the temporary file holds something else than a picture; it stays
    RenameFailed, // the check passed but the rename did not; the temporary file stays
};

// Renames the file a download made and still holds (held, named tempFile) over the cached
// picture it belongs to, once it has passed the check: tempFile still names it, it has no
// other name (a hard link), it is not empty, and isPicture (when given) finds a picture in it: a web page sent in place of the
// picture must not replace the last good one. Lets held go once it has tried the rename; a file
// that failed the check stays held, for DiscardDownload. beforeRename runs between the check
// and the rename (tests use it to play a worker starting there).
CacheMove MoveIntoCache(ExclusiveFile& held, const std::string& tempFile,
                        const std::string& picture, const std::function<void()>& beforeRename = {},
                        const std::function<bool(const std::string& file)>& isPicture = {});

// Removes what a download left in the file it made and still holds (held, named tempFile), and
// lets it go. Only the download that made a file removes it: whatever tempFile names by then
// that is not held stays.
void DiscardDownload(ExclusiveFile& held, const std::string& tempFile);

} // namespace orvenda
