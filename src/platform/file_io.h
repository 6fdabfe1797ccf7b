// The few file operations the program needs, each written once: an owner of a file
// descriptor, reads and writes that go on after short transfers and interruptions, and the
// replacement of a file in one step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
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
// The same at a position of the file, leaving the file offset alone.
bool WriteAllAt(int fd, const void* data, std::size_t size, std::int64_t offset);

// Reads until size bytes have come or the file ends, going on after short reads and
// interruptions. The number of bytes read, or -1 with errno set on an error.
std::int64_t ReadAll(int fd, void* data, std::size_t size);
// The same from a position of the file, leaving the file offset alone.
std::int64_t ReadAllAt(int fd, void* data, std::size_t size, std::int64_t offset);

// Why a file was not opened or read.
enum class FileRefusal { None, Missing, NotAFile, TooLarge, Unreadable };

// A file opened for reading by OpenRegularFile, or why it was not.
struct RegularFile {
    FileDescriptor fd; // valid only when refusal is None
    std::int64_t size = 0;
    FileRefusal refusal = FileRefusal::None;
    bool missing = false; // nothing at all at the path (refusal Missing)
    std::string problem;  // what stood in the way, for a message: "is a FIFO, not a file"
};

// Opens path for reading when it names a regular file (a symbolic link is followed to one) no
// larger than maxSize bytes (no bound when negative). A FIFO, device, socket or folder is
// refused without being opened, so nothing waits for a writer that never comes, and the check
// is repeated on the descriptor, so a swap in between is refused too.
RegularFile OpenRegularFile(const std::string& path, std::int64_t maxSize = -1);

// The whole content of OpenRegularFile(path, maxSize), or why there is none.
struct FileText {
    std::optional<std::string> text;
    FileRefusal refusal = FileRefusal::None;
    std::string problem;
};
FileText ReadRegularFile(const std::string& path, std::int64_t maxSize);

// What a path that is neither missing nor a regular file holds, as words for a message
// ("a symbolic link", "a FIFO", "a folder"); empty for a regular file or nothing.
std::string NotARegularFile(const std::string& path);

// Clears the way for a new file the program writes at path: a symbolic link, FIFO, socket or
// device found there is removed (never followed, never opened) and a line on standard error
// tells so. Throws std::system_error when a folder stands there or the entry cannot be removed.
void RemoveIfNotRegular(const std::string& path);

// Writes the new content of a file. Returns false with errno set, or throws, on failure.
using FileWriter = std::function<bool(int fd)>;

// Replaces path in one step: write fills a new file beside it, which is flushed to disk and
// renamed over path, so path always holds either the old file or the new one, whole. Nothing is
// written through a link: a symbolic link, FIFO or device at path is replaced by the new file
// (RemoveIfNotRegular tells so on standard error), a folder there is an error. The new file
// keeps the old regular file's permission bits, or gets 0666 less the umask. On any failure the
// temporary file is removed, path is left as it was, and std::system_error is thrown (or write's
// own exception passed on).
void ReplaceFile(const std::string& path, const FileWriter& write);
void ReplaceFile(const std::string& path, std::string_view content);

// Removes what a write cut short (a crash, kill -9, a lost power) left in folder: ReplaceFile's
// temporary files (".NAME.new-DIGITS"), regular files only, when they were last changed more
// than minAgeSeconds ago, so that a write another copy of the program has under way is left
// alone. Sub-folders and links are not entered. Returns how many went; never throws.
int RemoveStaleTemporaryFiles(const std::string& folder, int minAgeSeconds);

} // namespace orvenda
