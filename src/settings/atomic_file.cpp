/*
 * Replaces a file's content through a temporary file and a rename. ReplaceFileAtomically resolves
 * a link, writes beside the target, copies the old mode, flushes, closes and renames in that
 * order. The flag ok carries a failure past the later steps to the cleanup.
 */
#include "settings/atomic_file.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace orvenda {

namespace {

namespace fs = std::filesystem;

// The file to replace: the target of a symbolic link, so that a settings file linked from
// elsewhere (a dotfiles folder) stays a link.
fs::path ResolvedTarget(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec)))
        return path;
    const fs::path target = fs::weakly_canonical(path, ec);
    return ec ? path : target;
}

// write may take only part of the data, so the loop goes on from where it stopped.
bool WriteAll(int fd, const std::string& content) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Opens a new, uniquely named file beside target; the mode 0666 lets the umask decide.
int CreateTemporaryBeside(const fs::path& target, std::string& name) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = (target.parent_path() / ("." + target.filename().string() + ".new-" +
                                        std::to_string(random() % 1'000'000'000)))
                   .string();
        // O_EXCL makes a taken name fail with EEXIST, and only that failure draws another name.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void SyncFolder(const fs::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool ReplaceFileAtomically(const std::string& path, const std::string& content) {
    if (path.empty())
        return false;
    const fs::path target = ResolvedTarget(path);
    std::string temporary;
    const int fd = CreateTemporaryBeside(target, temporary);
    if (fd < 0)
        return false;

    struct stat old {};
    bool ok = WriteAll(fd, content);
    // Without this an existing 0600 file would come back as 0644 under umask 022.
    if (ok && ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    // Flushed before the rename, or a crash could leave the file's name on unwritten data.
    ok = ok && ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even after a failure.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Makes the rename itself last through a crash; a failure here is not reported, as the file is
    // already replaced.
    SyncFolder(target.parent_path());
    return true;
}

} // namespace orvenda
