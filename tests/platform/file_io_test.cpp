/*
 * Runs the file helpers against real descriptors, pipes and temporary folders, and forces failures
 * that rarely happen by themselves. A timer signal cuts blocking calls short, and a file size
 * limit stands in for a full disk. The first tests cover reading, writing and the ownership of a
 * descriptor; the later ones cover replacing a whole file and clearing out leftovers, and look at
 * the names left in the folder. Signal handlers and the timer belong to the whole process, so the
 * test that changes them puts them back.
 */
#include "platform/file_io.h"

#include "fakes/file_size_limit.h"
#include "fakes/test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace orvenda {
namespace {

namespace fs = std::filesystem;

std::string Pattern(std::size_t size) {
    // The bytes of i * 131 repeat every 256; the slow i / 4099 term shifts them by one now and
    // then, so lost or doubled blocks show up. Bytes 0 and 8192, for example, would both be 0
    // without it, but are 0 and 1.
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        s[i] = char(i * 131 + i / 4099);
    return s;
}

// A timer signal every 200 µs whose handler does not restart system calls, so that blocking
// reads and writes come back early: short, or failed with EINTR.
class Interruptions {
public:
    Interruptions() {
        // Zero flags leave SA_RESTART out, which is what makes a blocked call return early.
        struct sigaction action {};
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        sigaction(SIGALRM, &action, &old_);
        const itimerval every{{0, 200}, {0, 200}};
        setitimer(ITIMER_REAL, &every, nullptr);
    }
    ~Interruptions() {
        // The timer stops before the old handler comes back: SIGALRM's default action would end
        // the process.
        const itimerval off{};
        setitimer(ITIMER_REAL, &off, nullptr);
        sigaction(SIGALRM, &old_, nullptr);
    }
    // Keeps the signal off the calling thread, so it reaches the thread under test.
    static void BlockHere() {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGALRM);
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
    }

private:
    struct sigaction old_ {};
};

// Both directions over a pipe, whose peer moves small pieces at a time while signals keep
// interrupting the call under test: every byte arrives, in order.
TEST(FileIo, ReadAllAndWriteAllGoOnAfterShortTransfersAndInterruptions) {
    // Three MiB is far more than a pipe holds by default, so the two sides have to wait for each
    // other many times.
    const std::string data = Pattern(3 << 20);
    // A write to a pipe whose reader has gone then fails with EPIPE instead of killing the test
    // process.
    const auto oldPipeHandler = std::signal(SIGPIPE, SIG_IGN);
    for (const bool testWrite : {true, false}) {
        SCOPED_TRACE(testWrite ? "WriteAll" : "ReadAll");
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        FileDescriptor readEnd(ends[0]), writeEnd(ends[1]);
        std::string received(data.size(), '\0');
        std::atomic<bool> peerOk{true};
        std::thread peer([&] {
            Interruptions::BlockHere();
            if (testWrite) {
                // Reads in pieces of 7000 bytes so the writer keeps finding the pipe full.
                std::size_t at = 0;
                while (at < received.size()) {
                    const ssize_t n = ::read(readEnd.Get(), received.data() + at,
                                             std::min<std::size_t>(7000, received.size() - at));
                    if (n <= 0) {
                        peerOk = false;
                        break;
                    }
                    at += std::size_t(n);
                }
            } else {
                for (std::size_t at = 0; at < data.size(); at += 5000)
                    peerOk = peerOk && WriteAll(writeEnd.Get(), data.data() + at,
                                                std::min<std::size_t>(5000, data.size() - at));
                // ReadAll is asked for more than is sent, so without this close it would wait for
                // ever.
                writeEnd.Close();
            }
        });
        {
            Interruptions interruptions;
            if (testWrite) {
                EXPECT_TRUE(WriteAll(writeEnd.Get(), data.data(), data.size()));
                writeEnd.Close(); // the peer sees the end, also after an early give-up
            } else {
                EXPECT_EQ(ReadAll(readEnd.Get(), received.data(), received.size() + 10),
                          std::int64_t(data.size()))
                    << "reads on to the end of the data";
                readEnd.Close(); // a peer still writing fails instead of waiting
            }
        }
        // The peer sets peerOk and, in the WriteAll round, fills received, so both are checked
        // after it has ended.
        peer.join();
        EXPECT_TRUE(peerOk);
        EXPECT_TRUE(received == data);
    }
    std::signal(SIGPIPE, oldPipeHandler);
}

TEST(FileIo, ErrorsComeBackWithErrno) {
    test::TempDir dir;
    FileDescriptor file = FileDescriptor::Open(dir.str() + "f", O_WRONLY | O_CREAT, 0644);
    ASSERT_TRUE(file);
    {
        // The limit lets part of the data through (a short write), then refuses the rest.
        test::FileSizeLimit limit(1000);
        errno = 0;
        EXPECT_FALSE(WriteAll(file.Get(), Pattern(5000).data(), 5000));
        EXPECT_EQ(errno, EFBIG);
    }
    // What was written before the refusal stays: WriteAll reports the failure but does not take
    // bytes back.
    EXPECT_EQ(fs::file_size(dir.path() / "f"), 1000u);
    char c;
    EXPECT_EQ(ReadAll(file.Get(), &c, 1), -1) << "not open for reading";
    EXPECT_EQ(errno, EBADF);
    EXPECT_FALSE(FileDescriptor::Open(dir.str() + "missing", O_RDONLY));
    EXPECT_EQ(errno, ENOENT);

    const FileDescriptor readable = FileDescriptor::Open(dir.str() + "f", O_RDONLY);
    char tail[10];
    EXPECT_EQ(ReadAllAt(readable.Get(), tail, sizeof tail, 995), 5) << "ends at the file's end";
    // A byte of the pattern depends on its index alone, so the first 1000 bytes of Pattern(5000)
    // equal Pattern(1000).
    EXPECT_EQ(std::string(tail, 5), Pattern(1000).substr(995));
}

// F_GETFD fails on a number that is not open. The kernel hands a freed number out again, so
// nothing may be opened between the close and this check.
bool IsOpen(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}

TEST(FileIo, DescriptorHasOneOwner) {
    test::TempDir dir;
    FileDescriptor a = FileDescriptor::Open(dir.str() + "f", O_WRONLY | O_CREAT, 0644);
    const int fd = a.Get();
    ASSERT_TRUE(IsOpen(fd));
    EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC) << "not handed to child programs";
    FileDescriptor b(std::move(a));
    EXPECT_FALSE(a.Valid());
    EXPECT_EQ(b.Get(), fd);
    FileDescriptor c = FileDescriptor::Open(dir.str() + "g", O_WRONLY | O_CREAT, 0644);
    const int other = c.Get();
    // c still holds the descriptor of g here; the assignment has to close it while taking over fd,
    // or it would leak.
    c = std::move(b);
    EXPECT_FALSE(IsOpen(other)) << "assignment closes what it held";
    EXPECT_TRUE(IsOpen(fd));
    { FileDescriptor gone(std::move(c)); }
    EXPECT_FALSE(IsOpen(fd)) << "closed with its owner";
}

class ReplaceFileTest : public ::testing::Test {
protected:
    // Names in the folder other than those given.
    std::vector<std::string> Others(std::initializer_list<std::string> known) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (std::find(known.begin(), known.end(), e.path().filename()) == known.end())
                names.push_back(e.path().filename());
        return names;
    }
    test::TempDir dir;
};

TEST_F(ReplaceFileTest, NewFileWholeWithTheOldMode) {
    const std::string file = dir.str() + "settings.ini";
    ReplaceFile(file, "first");
    EXPECT_EQ(test::ReadFile(file), "first");

    ::chmod(file.c_str(), 0600);
    struct stat before {};
    ::stat(file.c_str(), &before);
    ReplaceFile(file, Pattern(100000));
    struct stat after {};
    ::stat(file.c_str(), &after);
    EXPECT_EQ(test::ReadFile(file), Pattern(100000));
    // The old file exists until the rename, so its inode number cannot be given to the new one and
    // the two must differ.
    EXPECT_NE(after.st_ino, before.st_ino) << "a new file renamed over the old one";
    EXPECT_EQ(after.st_mode & 07777, 0600u);
    EXPECT_TRUE(Others({"settings.ini"}).empty());
}

TEST_F(ReplaceFileTest, FailureKeepsTheOldFileWholeAndLeavesNoTemporary) {
    const std::string file = dir.str() + "ready.bmp";
    const std::string old = Pattern(4000);
    ReplaceFile(file, old);
    struct Case {
        const char* what;
        FileWriter writer;
        const char* message;
    };
    // Three ways a writer fails: a write refused partway, a false return with errno set by hand,
    // and an exception of its own. The first two reach the caller as a system_error worded from
    // errno; the third comes through with its own text.
    const Case cases[] = {
        {"disk full", [](int fd) { return WriteAll(fd, Pattern(9000).data(), 9000); },
         "File too large"},
        {"writer fails",
         [](int) {
             errno = EIO;
             return false;
         },
         "Input/output error"},
        {"writer throws",
         [](int) -> bool { throw std::system_error(EDOM, std::generic_category(), "own"); }, "own"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The limit lies between the old file's 4000 bytes and the 9000 of the first case, so that
        // new content breaks off after a part of it is written.
        test::FileSizeLimit limit(5000);
        try {
            ReplaceFile(file, c.writer);
            ADD_FAILURE() << "no exception";
        } catch (const std::system_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(test::ReadFile(file), old);
        EXPECT_TRUE(Others({"ready.bmp"}).empty());
    }

    // The folder is missing, so nothing can be created in it; the error's code has to stay ENOENT
    // for callers to test.
    try {
        ReplaceFile(dir.str() + "no folder/ready.bmp", "x");
        ADD_FAILURE() << "no exception";
    } catch (const std::system_error& e) {
        EXPECT_NE(std::string(e.what()).find(dir.str() + "no folder"), std::string::npos)
            << "names the place: " << e.what();
        EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
    }
}

// What a crash left: temporary files of cut-short writes go once they are old, and nothing else
// does, however much it looks like one.
TEST(RemoveStaleTemporaryFiles, RemovesOnlyOldTemporaryFilesOfTheProgramsOwnKind) {
    test::TempDir dir;
    const auto make = [&](const std::string& name, bool old) {
        test::WriteFile(dir.path() / name, "partial");
        if (old) {
            // Leaves the access time alone and sets the modification time an hour back, well past
            // the 600 seconds used below.
            const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
            ASSERT_EQ(
                ::utimensat(AT_FDCWD, (dir.path() / name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
        }
    };
    make(".ready.bmp.new-123456789", true);
    make(".k.validators.new-42", true);
    make(".settings.ini.new-7", false); // a write under way
    make("ready.bmp.new-5", true);      // not hidden: not ours
    make(".ready.bmp.new-", true);      // no digits
    make(".ready.bmp.new-12x", true);   // not only digits
    make("notes.txt", true);
    // These two have names that fit, but are a folder and a link, and must stay.
    std::filesystem::create_directory(dir.path() / ".sub.new-1");
    std::filesystem::create_symlink(dir.path() / "notes.txt", dir.path() / ".link.new-2");

    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.str(), 600), 2);
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{".settings.ini.new-7", "ready.bmp.new-5",
                                           ".ready.bmp.new-", ".ready.bmp.new-12x", "notes.txt",
                                           ".sub.new-1", ".link.new-2"}));
    // A folder that does not exist counts as nothing to remove, not as an error.
    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.str() + "missing", 600), 0);
}

} // namespace
} // namespace orvenda
