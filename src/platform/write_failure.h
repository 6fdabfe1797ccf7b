// Failures to write the program's own files, and what the user can do about them.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <system_error>

namespace orvenda {

// A file of the program that could not be written. what() is the message as the program words
// it ("Unable to write to …"); Cause() is the system's reason, which tells the user what to do.
class FileWriteError : public std::runtime_error {
public:
    FileWriteError(const std::string& message, std::error_code cause)
        : std::runtime_error(message), cause_(cause) {}
    std::error_code Cause() const { return cause_; }

private:
    std::error_code cause_;
};

// What a user can act on in a failure to write.
enum class WriteProblem {
    None,        // nothing the user can do, or not a failure to write
    DiskFull,    // no space left (or past the user's quota or file size limit)
    NotWritable, // no permission, or a read-only file system
};

// The problem behind e: its system error code (std::system_error, FileWriteError), if any.
WriteProblem WriteProblemOf(const std::exception& e);

// e's message with its system cause when the message does not give it already.
std::string FailureText(const std::exception& e);

} // namespace orvenda
