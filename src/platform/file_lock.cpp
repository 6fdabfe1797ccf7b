#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvenda {

std::unique_ptr<ExclusiveFile> ExclusiveFile::CreateForWriting(const std::string& path) {
    FileDescriptor fd = FileDescriptor::Open(path, O_RDWR | O_CREAT, 0644);
    if (!fd || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0 || ::ftruncate(fd.Get(), 0) != 0)
        return nullptr;
    return std::unique_ptr<ExclusiveFile>(new ExclusiveFile(std::move(fd)));
}

bool ExclusiveFile::Write(const void* data, std::size_t size) {
    return WriteAll(fd_.Get(), data, size);
}

std::int64_t SizeIfNotHeld(const std::string& path) {
    const FileDescriptor fd = FileDescriptor::Open(path, O_RDONLY);
    struct stat st {};
    if (!fd || ::flock(fd.Get(), LOCK_SH | LOCK_NB) != 0 || ::fstat(fd.Get(), &st) != 0)
        return -1;
    return st.st_size;
}

} // namespace orvenda
