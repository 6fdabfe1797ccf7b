#include "platform/file_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvenda {

namespace {

// Opens path and takes its lock without waiting; -1 when either fails. A lock is only good
// while path still names the locked file: one renamed away between the open and the lock (the
// completion moving a finished download over the cached picture) is let go and path opened
// again, so the lock never lands on the cached picture.
int OpenLocked(const std::string& path, int flags, const std::function<void()>& afterOpen) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
        if (fd < 0)
            return -1;
        if (afterOpen && attempt == 0)
            afterOpen();
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return -1;
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return fd;
        ::close(fd);
    }
    return -1;
}

} // namespace

std::unique_ptr<ExclusiveFile>
ExclusiveFile::CreateForWriting(const std::string& path, const std::function<void()>& afterOpen) {
    const int fd = OpenLocked(path, O_RDWR | O_CREAT, afterOpen);
    if (fd < 0)
        return nullptr;
    if (::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<ExclusiveFile>(new ExclusiveFile(fd));
}

std::unique_ptr<ExclusiveFile> ExclusiveFile::HoldExisting(const std::string& path) {
    const int fd = OpenLocked(path, O_RDONLY, {});
    return fd < 0 ? nullptr : std::unique_ptr<ExclusiveFile>(new ExclusiveFile(fd));
}

std::int64_t ExclusiveFile::Size() const {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
}

ExclusiveFile::~ExclusiveFile() {
    ::close(fd_); // also releases the lock
}

bool ExclusiveFile::Write(const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::int64_t SizeIfNotHeld(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    std::int64_t result = -1;
    struct stat st {};
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0 && ::fstat(fd, &st) == 0)
        result = st.st_size;
    ::close(fd);
    return result;
}

} // namespace orvenda
