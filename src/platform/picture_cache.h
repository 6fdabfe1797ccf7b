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

// True unless some cached picture of the layout is missing or empty. A picture that exists
// but cannot be opened counts as present. Any layout other than 1, 4 or 9 gives true.
bool AllPicturesPresent(const std::string& dataFolder, int layout);

// What became of a finished download handed to MoveIntoCache.
enum class CacheMove {
    Moved,        // the picture now holds the download
    Unchanged,    // the download held the picture's own bytes and was removed
    NotReady,     // the temporary file is missing, empty, unreadable or held by a worker
    RenameFailed, // the check passed but the rename did not; the temporary file stays
};

// Renames the file a download made and still holds (held, named tempFile) over the cached
// picture it belongs to, once it has passed the check: tempFile still names it and it is not
// empty. Lets held go once it has tried the rename; a file that failed the check stays held,
// for DiscardDownload. beforeRename runs between the check and the rename.
CacheMove MoveIntoCache(ExclusiveFile& held, const std::string& tempFile,
                        const std::string& picture, const std::function<void()>& beforeRename = {});

// Removes what a download left in the file it made and still holds (held, named tempFile), and
// lets it go. Only the download that made a file removes it: whatever tempFile names by then
// that is not held stays.
void DiscardDownload(ExclusiveFile& held, const std::string& tempFile);

} // namespace orvenda
