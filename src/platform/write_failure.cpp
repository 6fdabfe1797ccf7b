/*
 * Finds the system error code an exception carries, if any, and turns it into a problem the user
 * can act on or into a fuller message.
 */
#include "platform/write_failure.h"

#include <cerrno>

namespace orvenda {

namespace {

std::error_code CauseOf(const std::exception& e) {
    if (const auto* write = dynamic_cast<const FileWriteError*>(&e))
        return write->Cause();
    if (const auto* system = dynamic_cast<const std::system_error*>(&e))
        return system->code();
    // An empty code has value 0, which the switch below maps to None.
    return {};
}

} // namespace

WriteProblem WriteProblemOf(const std::exception& e) {
    const std::error_code cause = CauseOf(e);
    // Only in these two categories are the values errno numbers; elsewhere an equal number means
    // something else.
    if (cause.category() != std::generic_category() && cause.category() != std::system_category())
        return WriteProblem::None;
    switch (cause.value()) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return WriteProblem::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return WriteProblem::NotWritable;
    default:
        return WriteProblem::None;
    }
}

std::string FailureText(const std::exception& e) {
    std::string text = e.what();
    // A std::system_error already has its cause in what(), so only FileWriteError gets it
    // appended.
    if (const auto* write = dynamic_cast<const FileWriteError*>(&e); write && write->Cause())
        text += " (" + write->Cause().message() + ")";
    return text;
}

} // namespace orvenda
