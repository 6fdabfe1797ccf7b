/*
 * Tells whether a folder is closed to everyone but this process's user, and makes one that is.
 * Both functions strip trailing slashes before they touch the file system. The check only looks,
 * by path; the making creates what is missing, then verifies the result and tightens its mode
 * through one open descriptor.
 */
#include "platform/runtime_folder.h"

#include "platform/file_io.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvenda {

namespace {

// Without trailing slashes: lstat("link/") would follow the link.
std::string WithoutTrailingSlashes(std::string path) {
    // The size test keeps one character, so "/" stays "/" while "/run/x//" becomes "/run/x".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

bool IsPrivateFolder(const std::string& path) {
    if (path.empty() || path.front() != '/')
        return false;
    struct stat st {};
    // Mode 0750 & 077 leaves 050, so a folder the group may enter is not private.
    return ::lstat(WithoutTrailingSlashes(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

void MakePrivateFolder(const std::string& path) {
    const std::string folder = WithoutTrailingSlashes(path);
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(folder).parent_path();
    // An error here is dropped: if the parent is still missing, mkdir below fails and its errno
    // goes into the message.
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("Unable to create " + folder + ": " + std::strerror(errno));
    // Checked and closed through one descriptor, so a link swapped in meanwhile changes nothing.
    const FileDescriptor fd =
        FileDescriptor::Open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK);
    struct stat st {};
    if (!fd || ::fstat(fd.Get(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        throw std::runtime_error(folder +
                                 " is not a folder of this user; remove it and start Orvenda "
                                 "again");
    if ((st.st_mode & 077) != 0 && ::fchmod(fd.Get(), 0700) != 0)
        throw std::runtime_error("Unable to make " + folder + " private: " + std::strerror(errno));
}

} // namespace orvenda
