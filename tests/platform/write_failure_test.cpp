/*
 * Checks how a failed write is classified and worded: WriteProblemOf maps the error code carried
 * by an exception to a problem the user can act on, and FailureText gives the message with its
 * cause. The last test replaces a file under a real size limit, so the code travels through
 * ReplaceFile as well.
 */
#include "platform/write_failure.h"

#include "fakes/file_size_limit.h"
#include "fakes/test_support.h"
#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ios>
#include <stdexcept>
#include <system_error>

namespace orvenda {
namespace {

std::system_error SystemError(int error) {
    return std::system_error(error, std::generic_category(), "Cannot write /data/ready.bmp");
}

TEST(WriteFailure, TheCauseTellsWhetherTheUserCanAct) {
    const struct {
        int error;
        WriteProblem problem;
    } cases[] = {
        {ENOSPC, WriteProblem::DiskFull},   {EDQUOT, WriteProblem::DiskFull},
        {EFBIG, WriteProblem::DiskFull},    {EACCES, WriteProblem::NotWritable},
        {EPERM, WriteProblem::NotWritable}, {EROFS, WriteProblem::NotWritable},
        {EIO, WriteProblem::None},          {ENOENT, WriteProblem::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(WriteProblemOf(SystemError(c.error)), c.problem);
        // The same errno has to be recognised in the system category as well as in the generic one
        // used by SystemError.
        EXPECT_EQ(WriteProblemOf(std::system_error(c.error, std::system_category())), c.problem);
        // The program's own wording keeps the cause.
        const FileWriteError wrapped("Unable to write to /data/settings.ini",
                                     std::error_code(c.error, std::generic_category()));
        EXPECT_EQ(WriteProblemOf(wrapped), c.problem);
        EXPECT_EQ(FailureText(wrapped), "Unable to write to /data/settings.ini (" +
                                            std::generic_category().message(c.error) + ")");
    }
    EXPECT_EQ(WriteProblemOf(std::runtime_error("No space left on device")), WriteProblem::None)
        << "words alone are not a cause";
    // io_errc::stream has the value 1, which as an errno is EPERM and would give NotWritable if
    // the category were ignored.
    EXPECT_EQ(WriteProblemOf(std::system_error(std::make_error_code(std::io_errc::stream))),
              WriteProblem::None)
        << "another category's number is not an errno";
    EXPECT_EQ(FailureText(SystemError(ENOSPC)), SystemError(ENOSPC).what())
        << "a system error names its cause already";
}

TEST(WriteFailure, AReplacementOnAFullDiskIsADiskFullProblem) {
    test::TempDir dir;
    try {
        // 5000 bytes against a limit of 100 cannot fit. The limit lives inside the try block, so
        // it is destroyed before the handler runs.
        test::FileSizeLimit limit(100);
        ReplaceFile(dir.str() + "ready.bmp", std::string(5000, 'x'));
        FAIL() << "the write went through";
    } catch (const std::exception& e) {
        EXPECT_EQ(WriteProblemOf(e), WriteProblem::DiskFull) << e.what();
    }
}

} // namespace
} // namespace orvenda
