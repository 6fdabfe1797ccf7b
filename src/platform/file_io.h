// The few file operations the program needs, each written once: an owner of a file
// descriptor, reads and writes that go on after short transfers and interruptions, and the
// replacement of a file in one step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace orvenda {

// Owns one open file descriptor and closes it when it goes. Movable, not copyable.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    // open(2) with O_CLOEXEC added; an invalid descriptor (errno set) when it fails.
    static FileDescriptor Open(const std::string& path, int flags, mode_t mode = 0);

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    explicit operator bool() const { return Valid(); }
    // Gives the descriptor up without closing it.
    int Release();
    // Closes now. False, with errno set, when close reports an error: a late write error (a
    // full disk on a network file system) shows only here.
    bool Close();

private:
    int fd_ = -1;
};

// Writes all size bytes, going on after short writes and interruptions. False, with errno
// set, on an error.
bool WriteAll(int fd, const void* data, std::size_t size);

// Reads until size bytes have come or the file ends, going on after short reads and
// interruptions. The number of bytes read, or -1 with errno set on an error.
std::int64_t ReadAll(int fd, void* data, std::size_t size);
// The same from a position of the file, leaving the file offset alone.
std::int64_t ReadAllAt(int fd, void* data, std::size_t size, std::int64_t offset);

// Writes the new content of a file. Returns false with errno set, or throws, on failure.
using FileWriter = std::function<bool(int fd)>;

// Replaces path in one step: write fills a new file beside it, which is flushed to disk and
// renamed over path, so path always holds either the old file or the new one, whole. A
// symbolic link at path is followed and its target replaced; the new file keeps the old file's
// permission bits, or gets 0666 less the umask. On any failure the temporary file is removed,
// path is left as it was, and std::system_error is thrown (or write's own exception passed on).
void ReplaceFile(const std::string& path, const FileWriter& write);
void ReplaceFile(const std::string& path, std::string_view content);

} // namespace orvenda
