#include "platform/picture_cache.h"

#include "platform/data_files.h"
#include "platform/file_io.h"
#include "platform/file_lock.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvenda {

namespace {

// The low 32 bits of a size, as the picture checks count it; -1 stays -1.
std::int32_t LowSize(std::int64_t size) {
    return size < 0 ? -1 : static_cast<std::int32_t>(static_cast<std::uint32_t>(size));
}

// Whether two files hold the same bytes; false when either cannot be read.
bool SameBytes(const std::string& a, const std::string& b) {
    const FileDescriptor fa = OpenRegularFile(a).fd;
    const FileDescriptor fb = OpenRegularFile(b).fd;
    struct stat sa {};
    struct stat sb {};
    if (!fa || !fb || ::fstat(fa.Get(), &sa) != 0 || ::fstat(fb.Get(), &sb) != 0 ||
        sa.st_size != sb.st_size)
        return false;
    constexpr std::size_t kChunk = 64 * 1024;
    std::vector<char> ba(kChunk), bb(kChunk);
    for (;;) {
        const std::int64_t na = ReadAll(fa.Get(), ba.data(), kChunk);
        const std::int64_t nb = ReadAll(fb.Get(), bb.data(), kChunk);
        if (na < 0 || na != nb || std::memcmp(ba.data(), bb.data(), std::size_t(na)) != 0)
            return false;
        if (na == 0)
            return true;
    }
}

} // namespace

std::int32_t PictureFileSize(const std::string& path) {
    return LowSize(SizeIfNotHeld(path));
}

bool AllPicturesPresent(const std::string& dataFolder, int layout, int slotCount) {
    bool present = true;
    for (int slot = 1; slot <= slotCount; ++slot) {
        const std::string file = SlotPictureFile(dataFolder, layout, slot);
        std::error_code ec;
        if (!std::filesystem::exists(file, ec) || PictureFileSize(file) == 0)
            present = false;
    }
    return present;
}

int PicturesPresent(const std::string& dataFolder, int layout, int slotCount) {
    int present = 0;
    for (int slot = 1; slot <= slotCount; ++slot) {
        const std::string file = SlotPictureFile(dataFolder, layout, slot);
        std::error_code ec;
        if (std::filesystem::exists(file, ec) && PictureFileSize(file) != 0)
            ++present;
    }
    return present;
}

CacheMove MoveIntoCache(ExclusiveFile& held, const std::string& tempFile,
                        const std::string& picture, const std::function<void()>& beforeRename,
                        const std::function<bool(const std::string& file)>& isPicture) {
    // Held from the check through the rename: a lock does not stop a rename, so a worker that
    // took the file in between would be writing into the cached picture. The lock goes with
    // the file after the rename, and a worker that opened it meanwhile finds it renamed away
    // and starts a new temporary file.
    CacheMove move = CacheMove::NotReady;
    struct stat st {};
    // A second name of a file elsewhere (a hard link) is no download of ours.
    if (held.Names(tempFile) && LowSize(held.Size()) > 0 && ::lstat(tempFile.c_str(), &st) == 0 &&
        st.st_nlink == 1) {
        if (isPicture && !isPicture(tempFile))
            return CacheMove::NotPicture;
        if (beforeRename)
            beforeRename();
        // A picture that did not change stays as it is (its inode and times too), so the
        // composer sees the very same file and has nothing to do.
        if (SameBytes(tempFile, picture))
            move = ::unlink(tempFile.c_str()) == 0 ? CacheMove::Unchanged : CacheMove::RenameFailed;
        // rename(2) replaces the old picture in one step, so the cache never lacks it.
        else
            move = std::rename(tempFile.c_str(), picture.c_str()) == 0 ? CacheMove::Moved
                                                                       : CacheMove::RenameFailed;
    }
    if (move != CacheMove::NotReady)
        held.Close(); // readers of the picture see it as soon as it is there
    return move;
}

void DiscardDownload(ExclusiveFile& held, const std::string& tempFile) {
    // Removed while held, so no worker can be writing it; one that opened it just before finds
    // it gone once it has the lock, and starts a new file.
    if (held.Names(tempFile))
        ::unlink(tempFile.c_str());
    held.Close();
}

} // namespace orvenda
