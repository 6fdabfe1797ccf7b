#pragma once

#include "platform/file_io.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orvenda {

// A file held for writing by one owner. Linux has no share modes, so exclusivity is an
// advisory flock(2) lock taken before the file is truncated: a second would-be writer fails
// to take it and leaves the file alone, and readers that respect the lock
// (PictureFileSize) see the file as unavailable while it is held.
class ExclusiveFile {
public:
    // Opens or creates path, takes the exclusive lock without waiting, then truncates it to
    // zero length. Returns nullptr when the file cannot be opened or another owner holds it.
    // The lock always ends up on the file that path names: one renamed away between the
    // open and the lock is let go and path opened again. afterOpen runs once, between the
    // first open and its lock (tests act in that gap).
    static std::unique_ptr<ExclusiveFile>
    CreateForWriting(const std::string& path, const std::function<void()>& afterOpen = {});

    // Writes all of data; false on an I/O error.
    bool Write(const void* data, std::size_t size);
    // Size in bytes, or -1 when it cannot be read (or once closed).
    std::int64_t Size() const;
    // Whether path names this very file (it was not removed nor renamed away, nor another file
    // put in its place); false once closed.
    bool Names(const std::string& path) const;
    // Lets the file and its lock go now rather than when the object goes.
    void Close() { fd_ = FileDescriptor(); }

private:
    explicit ExclusiveFile(FileDescriptor fd) : fd_(std::move(fd)) {}
    FileDescriptor fd_; // closing it also releases the lock
};

// Size in bytes of a file that can be opened for reading and is not held by a writer, or
// nullopt-like -1 when it cannot be opened or a writer holds it.
std::int64_t SizeIfNotHeld(const std::string& path);

} // namespace orvenda
