/*
 * Wraps the system calls for reading and replacing regular files. ReplaceFile fills a temporary
 * file in the target's folder, flushes and closes it, renames it over the target and then flushes
 * the folder; a failure up to the rename unlinks the temporary file. ReadRegularFile gets its
 * descriptor from OpenRegularFile and reads through a loop that resumes short transfers.
 * RemoveStaleTemporaryFiles knows leftovers by the name pattern CreateTemporaryBeside builds, so
 * the two must change together.
 */
#include "platform/file_io.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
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

// Words for what a non-regular entry is; empty for a regular file.
std::string KindOf(mode_t mode) {
    if (S_ISREG(mode))
        return {};
    if (S_ISLNK(mode))
        return "a symbolic link";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "not a regular file";
}

// Says on standard error that the entry at path, of the given kind, goes.
void TellReplaced(const std::string& path, const std::string& kind) {
    std::cerr << "orvenda: " << path << " was " << kind
              << ", not a file; it is replaced by a file (nothing is written through it)\n";
}

// A new, uniquely named file beside target; the mode 0666 lets the umask decide.
FileDescriptor CreateTemporaryBeside(const fs::path& target, std::string& name) {
    std::random_device seed;
    // The name has up to nine digits: for "d/a.ini" it may be "d/.a.ini.new-42". Staying in the
    // target's folder keeps the later rename within one file system.
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Appended piece by piece: GCC 12 warns (-Wrestrict) about "." + std::string&&.
        std::string leaf = ".";
        leaf += target.filename().string();
        leaf += ".new-";
        leaf += std::to_string(random() % 1'000'000'000);
        name = (target.parent_path() / leaf).string();
        FileDescriptor fd =
            FileDescriptor::Open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already taken, which O_EXCL reports as EEXIST, is worth another try; other
        // errors return at once.
        if (fd || errno != EEXIST)
            return fd;
    }
    return FileDescriptor();
}

// Makes the rename itself durable, since a folder's entries are flushed apart from a file's data.
// Failures are ignored: the new content is already in place. A bare file name has an empty parent,
// hence ".".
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
    // lstat keeps a link's target from lending its permissions; with no regular file there, the
    // mode from creation stays. The mask drops the file-type bits: 0100644 becomes 0644.
    struct stat old {};
    if (::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::fchmod(fd.Get(), old.st_mode & 07777) != 0)
        ThrowErrno(errno, "Cannot set the permissions of " + temporary);
    // Data must reach the disk before the rename, or a crash could leave the target's name on an
    // incomplete file. Closing first lets a late write error stop the replacement while the old
    // file is still there.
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
        // With size 10 and a first transfer of 4, the next call gets p + 4, 6 and 4; the last
        // argument lets ReadAllAt move its file position along.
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
    // Without this test a self-move would close the descriptor and then keep its dead number.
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
    // Giving up the number first keeps the destructor from closing it a second time; an owner that
    // holds nothing reports success.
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

bool WriteAllAt(int fd, const void* data, std::size_t size, std::int64_t offset) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // pwrite takes its position from the call, so offset must advance with p: after 4 bytes
        // written at 100, the next go to 104.
        const ssize_t n = ::pwrite(fd, p, size, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        offset += n;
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
    const fs::path target = path;
    // rename(2) replaces a link or FIFO itself, never what it leads to; a folder stays an error.
    struct stat found {};
    if (::lstat(path.c_str(), &found) == 0 && !S_ISREG(found.st_mode) && !S_ISDIR(found.st_mode))
        TellReplaced(path, KindOf(found.st_mode));
    std::string temporary;
    FileDescriptor fd = CreateTemporaryBeside(target, temporary);
    if (!fd)
        ThrowErrno(errno, "Cannot create a new file beside " + target.string());
    // Also catches what write throws. FillAndRename owns the descriptor, so it is closed by the
    // time the temporary file is unlinked.
    try {
        FillAndRename(std::move(fd), temporary, target, write);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    SyncFolder(target.parent_path());
}

RegularFile OpenRegularFile(const std::string& path, std::int64_t maxSize) {
    RegularFile file;
    struct stat st {};
    // Checked before opening: opening a FIFO waits for a writer, and opening a device may do
    // something. O_NONBLOCK and the second check cover a swap in between.
    if (::stat(path.c_str(), &st) != 0) {
        // A dangling link also gives ENOENT, since stat follows it, and so counts as missing.
        file.missing = errno == ENOENT;
        file.refusal = file.missing ? FileRefusal::Missing : FileRefusal::Unreadable;
        file.problem = std::strerror(errno);
        return file;
    }
    // Moves file out, so each use must return at once; fd is still empty at every call.
    auto refuse = [&file](FileRefusal why, std::string problem) {
        file.refusal = why;
        file.problem = std::move(problem);
        return std::move(file);
    };
    if (!S_ISREG(st.st_mode))
        return refuse(FileRefusal::NotAFile, "is " + KindOf(st.st_mode) + ", not a file");
    FileDescriptor fd = FileDescriptor::Open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    // From here st describes the opened file itself, so its kind and size hold even if the path is
    // renamed.
    if (!fd || ::fstat(fd.Get(), &st) != 0)
        return refuse(FileRefusal::Unreadable, std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        return refuse(FileRefusal::NotAFile, "is " + KindOf(st.st_mode) + ", not a file");
    if (maxSize >= 0 && st.st_size > maxSize)
        return refuse(FileRefusal::TooLarge,
                      "is larger than " + std::to_string(maxSize) + " bytes");
    // Regular files never block; reads go on as usual.
    ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
    file.fd = std::move(fd);
    file.size = st.st_size;
    return file;
}

FileText ReadRegularFile(const std::string& path, std::int64_t maxSize) {
    RegularFile file = OpenRegularFile(path, maxSize);
    FileText result;
    result.refusal = file.refusal;
    result.problem = file.problem;
    if (file.refusal != FileRefusal::None)
        return result;
    // One byte past the size seen, so a file that grew meanwhile still stays bounded.
    std::string text(std::size_t(file.size) + 1, '\0');
    // With maxSize 100 and a file seen at 100 bytes, the buffer takes 101; a file that has grown
    // fills it and is refused as too large. One that shrank gives fewer bytes, and resize trims
    // the rest.
    const std::int64_t got = ReadAll(file.fd.Get(), text.data(), text.size());
    if (got < 0) {
        result.refusal = FileRefusal::Unreadable;
        result.problem = std::strerror(errno);
    } else if (maxSize >= 0 && got > maxSize) {
        result.refusal = FileRefusal::TooLarge;
        result.problem = "is larger than " + std::to_string(maxSize) + " bytes";
    } else {
        text.resize(std::size_t(got));
        result.text = std::move(text);
    }
    return result;
}

std::string NotARegularFile(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? KindOf(st.st_mode) : std::string();
}

void RemoveIfNotRegular(const std::string& path) {
    struct stat st {};
    // lstat looks at the entry itself, so a link to a regular file is still removed. A missing
    // path returns quietly.
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode))
        return;
    if (S_ISDIR(st.st_mode))
        throw std::system_error(std::make_error_code(std::errc::is_a_directory),
                                "Cannot write " + path + ": a folder is in its place");
    // ENOENT means the entry went in the meantime, which clears the way just as well.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        ThrowErrno(errno, "Cannot remove " + path);
    TellReplaced(path, KindOf(st.st_mode));
}

void ReplaceFile(const std::string& path, std::string_view content) {
    ReplaceFile(path, [content](int fd) { return WriteAll(fd, content.data(), content.size()); });
}

int RemoveStaleTemporaryFiles(const std::string& folder, int minAgeSeconds) {
    std::error_code ec;
    fs::directory_iterator entries(folder, ec);
    if (ec)
        return 0;
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        const std::size_t mark = name.rfind(".new-");
        // The digits start at mark + 5, past ".new-". ".a.new-7" has mark 2 and passes; ".new-7"
        // has no NAME, ".a.new-" no digits and ".a.new-7x" a letter, so those stay. rfind takes
        // the last mark, as NAME may contain one itself.
        if (name.size() < 2 || name[0] != '.' || mark == std::string::npos || mark < 2 ||
            mark + 5 == name.size() ||
            name.find_first_not_of("0123456789", mark + 5) != std::string::npos)
            continue;
        // With minAgeSeconds 60, a file changed 59 seconds ago stays and one changed 60 seconds
        // ago goes. A time in the future gives a negative age, so that file stays too.
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            now - st.st_mtime < minAgeSeconds)
            continue;
        if (::unlink(entry.path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace orvenda
