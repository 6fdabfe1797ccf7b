#include "platform/file_io.h"

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvenda {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void ThrowErrno(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

// The file to replace: the target of a symbolic link, so that a file linked from elsewhere
// (a dotfiles folder) stays a link.
fs::path ResolvedTarget(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec)))
        return path;
    const fs::path target = fs::weakly_canonical(path, ec);
    return ec ? path : target;
}

// A new, uniquely named file beside target; the mode 0666 lets the umask decide.
FileDescriptor CreateTemporaryBeside(const fs::path& target, std::string& name) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = (target.parent_path() / ("." + target.filename().string() + ".new-" +
                                        std::to_string(random() % 1'000'000'000)))
                   .string();
        FileDescriptor fd =
            FileDescriptor::Open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd || errno != EEXIST)
            return fd;
    }
    return FileDescriptor();
}

void SyncFolder(const fs::path& folder) {
    FileDescriptor fd =
        FileDescriptor::Open(folder.empty() ? "." : folder.string(), O_RDONLY | O_DIRECTORY);
    if (fd)
        ::fsync(fd.Get());
}

// Fills, flushes and renames the temporary file; throws on the first failure.
void FillAndRename(FileDescriptor fd, const std::string& temporary, const fs::path& target,
                   const FileWriter& write) {
    if (!write(fd.Get()))
        ThrowErrno(errno, "Cannot write " + temporary);
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::fchmod(fd.Get(), old.st_mode & 07777) != 0)
        ThrowErrno(errno, "Cannot set the permissions of " + temporary);
    if (::fsync(fd.Get()) != 0 || !fd.Close())
        ThrowErrno(errno, "Cannot write " + temporary);
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        ThrowErrno(errno, "Cannot replace " + target.string());
}

// Calls readSome(at, wanted, done so far) until size bytes have come, the end is reached (0) or
// an error other than an interruption occurs (-1).
template <typename ReadSome>
std::int64_t ReadUntilFullOrEnd(void* data, std::size_t size, ReadSome readSome) {
    char* p = static_cast<char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = readSome(p + done, size - done, done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(done);
}

} // namespace

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0)
        ::close(fd_);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.Release();
    }
    return *this;
}

FileDescriptor FileDescriptor::Open(const std::string& path, int flags, mode_t mode) {
    return FileDescriptor(::open(path.c_str(), flags | O_CLOEXEC, mode));
}

int FileDescriptor::Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

bool FileDescriptor::Close() {
    const int fd = Release();
    // Linux frees the descriptor even when close fails, so it must not be retried.
    return fd < 0 || ::close(fd) == 0;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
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

std::int64_t ReadAll(int fd, void* data, std::size_t size) {
    return ReadUntilFullOrEnd(
        data, size, [fd](char* at, std::size_t n, std::size_t) { return ::read(fd, at, n); });
}

std::int64_t ReadAllAt(int fd, void* data, std::size_t size, std::int64_t offset) {
    return ReadUntilFullOrEnd(data, size, [fd, offset](char* at, std::size_t n, std::size_t done) {
        return ::pread(fd, at, n, offset + std::int64_t(done));
    });
}

void ReplaceFile(const std::string& path, const FileWriter& write) {
    if (path.empty())
        throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                                "No file name to replace");
    const fs::path target = ResolvedTarget(path);
    std::string temporary;
    FileDescriptor fd = CreateTemporaryBeside(target, temporary);
    if (!fd)
        ThrowErrno(errno, "Cannot create a new file beside " + target.string());
    try {
        FillAndRename(std::move(fd), temporary, target, write);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    SyncFolder(target.parent_path());
}

void ReplaceFile(const std::string& path, std::string_view content) {
    ReplaceFile(path, [content](int fd) { return WriteAll(fd, content.data(), content.size()); });
}

} // namespace orvenda
