#include "platform/picture_cache.h"

#include "platform/data_files.h"
#include "platform/file_lock.h"

#include "platform/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvenda {

std::int32_t PictureFileSize(const std::string& path) {
    const std::int64_t size = SizeIfNotHeld(path);
    return size < 0 ? -1 : static_cast<std::int32_t>(static_cast<std::uint32_t>(size));
}

namespace {

// Whether two files hold the same bytes; false when either cannot be read.
bool SameBytes(const std::string& a, const std::string& b) {
    const FileDescriptor fa = FileDescriptor::Open(a, O_RDONLY);
    const FileDescriptor fb = FileDescriptor::Open(b, O_RDONLY);
    struct stat sa {
    }, sb{};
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

bool KeepOrReplaceCachedPicture(const std::string& download, const std::string& cached) {
    if (SameBytes(download, cached))
        return ::unlink(download.c_str()) == 0 || errno == ENOENT;
    return std::rename(download.c_str(), cached.c_str()) == 0;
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

} // namespace orvenda
