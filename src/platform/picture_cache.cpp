#include "platform/picture_cache.h"

#include "platform/data_files.h"
#include "platform/file_lock.h"

#include <cstdio>
#include <filesystem>

#include <unistd.h>

namespace orvenda {

namespace {

// The low 32 bits of a size, as the picture checks count it; -1 stays -1.
std::int32_t LowSize(std::int64_t size) {
    return size < 0 ? -1 : static_cast<std::int32_t>(static_cast<std::uint32_t>(size));
}

} // namespace

std::int32_t PictureFileSize(const std::string& path) {
    return LowSize(SizeIfNotHeld(path));
}

bool AllPicturesPresent(const std::string& dataFolder, int layout) {
    bool present = true;
    for (int slot = 1; slot <= SlotCountOf(layout); ++slot) {
        const std::string file = SlotPictureFile(dataFolder, layout, slot);
        std::error_code ec;
        if (!std::filesystem::exists(file, ec) || PictureFileSize(file) == 0)
            present = false;
    }
    return present;
}

CacheMove MoveIntoCache(const std::string& tempFile, const std::string& picture,
                        const std::function<void()>& beforeRename) {
    // Held from the check through the rename: a lock does not stop a rename, so a worker that
    // took the file in between would be writing into the cached picture. The lock goes with
    // the file after the rename, and a worker that opened it meanwhile finds it renamed away
    // and starts a new temporary file.
    const auto held = ExclusiveFile::HoldExisting(tempFile);
    if (!held || LowSize(held->Size()) <= 0)
        return CacheMove::NotReady;
    if (beforeRename)
        beforeRename();
    // rename(2) replaces the old picture in one step, so the cache never lacks it.
    return std::rename(tempFile.c_str(), picture.c_str()) == 0 ? CacheMove::Moved
                                                               : CacheMove::RenameFailed;
}

void DiscardDownload(const std::string& tempFile) {
    // Removed while held, so no worker can be writing it; one that opened it just before finds
    // it gone once it has the lock, and starts a new file.
    if (const auto held = ExclusiveFile::HoldExisting(tempFile))
        ::unlink(tempFile.c_str());
}

} // namespace orvenda
