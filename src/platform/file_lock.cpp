#include "platform/file_lock.h"

#include <iostream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvenda {

namespace {

// Opens path and takes its lock without waiting; an invalid descriptor when either fails. A
// lock is only good while path still names the locked file: one renamed away between the open
// and the lock (the completion moving a finished download over the cached picture) is let go
// and path opened again, so the lock never lands on the cached picture.
FileDescriptor OpenLocked(const std::string& path, int flags,
                          const std::function<void()>& afterOpen) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        FileDescriptor fd = FileDescriptor::Open(path, flags, 0644);
        if (!fd)
            return {};
        if (afterOpen && attempt == 0)
            afterOpen();
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
            return {};
        struct stat held {};
        struct stat named {};
        if (::fstat(fd.Get(), &held) != 0 || !S_ISREG(held.st_mode))
            return {};
        if (::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            return fd;
    }
    return {};
}

// Opened without following a link or waiting on a FIFO; OpenLocked refuses anything but a
// regular file.
constexpr int kNoSurprises = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

// A second name of a file elsewhere (a hard link) would have that file truncated and written.
bool HasOtherNames(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1;
}

} // namespace

std::unique_ptr<ExclusiveFile>
ExclusiveFile::CreateForWriting(const std::string& path, const std::function<void()>& afterOpen) {
    try {
        // Whatever stands in the file's place that is not a file of its own goes first.
        RemoveIfNotRegular(path);
    } catch (const std::exception& e) {
        std::cerr << "orvenda: " << e.what() << '\n';
        return nullptr;
    }
    if (HasOtherNames(path) && ::unlink(path.c_str()) == 0)
        std::cerr << "orvenda: " << path
                  << " had another name elsewhere (a hard link); it is replaced by a file\n";
    FileDescriptor fd = OpenLocked(path, O_RDWR | O_CREAT | kNoSurprises, afterOpen);
    struct stat st {};
    if (!fd || ::fstat(fd.Get(), &st) != 0 || st.st_nlink != 1 || ::ftruncate(fd.Get(), 0) != 0)
        return nullptr;
    return std::unique_ptr<ExclusiveFile>(new ExclusiveFile(std::move(fd)));
}

std::int64_t ExclusiveFile::Size() const {
    struct stat st {};
    return ::fstat(fd_.Get(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
}

bool ExclusiveFile::Names(const std::string& path) const {
    struct stat held {};
    struct stat named {};
    return fd_ && ::fstat(fd_.Get(), &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

bool ExclusiveFile::Write(const void* data, std::size_t size) {
    return WriteAll(fd_.Get(), data, size);
}

std::int64_t SizeIfNotHeld(const std::string& path) {
    const RegularFile file = OpenRegularFile(path);
    struct stat st {};
    if (!file.fd || ::flock(file.fd.Get(), LOCK_SH | LOCK_NB) != 0 ||
        ::fstat(file.fd.Get(), &st) != 0)
        return -1;
    return st.st_size;
}

} // namespace orvenda
