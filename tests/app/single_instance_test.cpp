// One running copy per user: the private folder, the commands over the local socket, the lock,
// and the signals that end a session. The other side of each conversation is a real socket
// client (on a thread of its own, or the real program run as another user).
#include "app/session_end.h"
#include "app/single_instance.h"
#include "fakes/qt_test_app.h"
#include "fakes/test_support.h"

#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <future>
#include <grp.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvenda {
namespace {

namespace fs = std::filesystem;

const QString kBinary = QStringLiteral(ORVENDA_BINARY);

int Mode(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// A home of its own, so the fallback folder is made in a data folder the test owns.
Environment HomeIn(const test::TempDir& dir, Environment env = {}) {
    env["HOME"] = dir.str() + "home";
    return env;
}

std::string FallbackIn(const test::TempDir& dir) {
    return dir.str() + "home/.local/share/Orvenda/run";
}

TEST(UserInstancePaths, LiveInTheRuntimeFolderWhenItIsPrivate) {
    test::TempDir dir; // made 0700 by mkdtemp, owned by this user
    const InstancePaths paths = UserInstancePaths(HomeIn(dir, {{"XDG_RUNTIME_DIR", dir.str()}}));
    EXPECT_EQ(paths.folder + "/", dir.str());
    EXPECT_EQ(paths.socket, dir.str() + "orvenda.socket");
    EXPECT_EQ(paths.lock, dir.str() + "orvenda.lock");
    EXPECT_FALSE(fs::exists(dir.path() / "home")) << "no fallback folder is made";
}

// A runtime folder another user could have put a socket or lock in is not used: the socket
// and lock go to a private folder in the user's own data folder, which nobody else can create.
TEST(UserInstancePaths, ARuntimeFolderThatIsNotPrivateIsNotUsed) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make; // makes the runtime folder
        bool needsRoot;
    } cases[] = {
        {"unset", nullptr, false},
        {"missing", [](const fs::path&) {}, false},
        {"open to all",
         [](const fs::path& f) { fs::create_directory(f), ::chmod(f.c_str(), 01777); }, false},
        {"group may enter",
         [](const fs::path& f) { fs::create_directory(f), ::chmod(f.c_str(), 0750); }, false},
        {"a link to a private folder",
         [](const fs::path& f) {
             fs::create_directory(f.string() + "-real");
             ::chmod((f.string() + "-real").c_str(), 0700);
             fs::create_directory_symlink(f.string() + "-real", f);
         },
         false},
        {"a file", [](const fs::path& f) { test::WriteFile(f, "x"); }, false},
        {"another user's private folder",
         [](const fs::path& f) {
             fs::create_directory(f), ::chmod(f.c_str(), 0700);
             ASSERT_EQ(::chown(f.c_str(), 65534, 65534), 0);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::getuid() != 0)
            continue; // only root can give a folder to someone else
        test::TempDir dir;
        Environment env = HomeIn(dir);
        if (c.make) {
            c.make(dir.path() / "runtime");
            env["XDG_RUNTIME_DIR"] = dir.str() + "runtime";
        }
        const InstancePaths paths = UserInstancePaths(env);
        EXPECT_EQ(paths.folder, FallbackIn(dir));
        EXPECT_EQ(Mode(paths.folder), 0700);
        EXPECT_EQ(paths.socket, FallbackIn(dir) + "/orvenda.socket");
        EXPECT_EQ(paths.lock, FallbackIn(dir) + "/orvenda.lock");
    }
}

TEST(UserInstancePaths, TheFallbackFolderIsMadePrivateAndALinkInItsPlaceRefused) {
    test::TempDir dir;
    fs::create_directories(FallbackIn(dir));
    ::chmod(FallbackIn(dir).c_str(), 0755);
    EXPECT_EQ(UserInstancePaths(HomeIn(dir)).folder, FallbackIn(dir));
    EXPECT_EQ(Mode(FallbackIn(dir)), 0700) << "closed to others";

    fs::remove(FallbackIn(dir));
    fs::create_directory(dir.path() / "elsewhere");
    fs::create_directory_symlink(dir.path() / "elsewhere", FallbackIn(dir));
    try {
        UserInstancePaths(HomeIn(dir));
        ADD_FAILURE() << "a link was taken for the private folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(FallbackIn(dir)), std::string::npos) << e.what();
    }
}

// Nothing lives in /tmp any more: a name there that another user made first stops nothing.
TEST(UserInstancePaths, AFolderTakenInTmpDoesNotMatter) {
    const fs::path taken = "/tmp/orvenda-" + std::to_string(::getuid());
    std::error_code ec;
    const bool made = !fs::exists(fs::symlink_status(taken, ec)) && fs::create_directory(taken, ec);
    if (made) {
        ::chmod(taken.c_str(), 0777);
        if (::getuid() == 0) {
            ASSERT_EQ(::chown(taken.c_str(), 65534, 65534), 0);
        }
    }
    test::TempDir dir;
    const InstancePaths paths = UserInstancePaths(HomeIn(dir));
    if (made)
        fs::remove(taken, ec);
    EXPECT_EQ(paths.folder, FallbackIn(dir));
}

class RunningCopy : public ::testing::Test {
protected:
    void SetUp() override {
        test::CoreApp();
        paths = UserInstancePaths({{"XDG_RUNTIME_DIR", dir.str()}});
        instance = std::make_unique<SingleInstance>(paths);
        QObject::connect(instance.get(), &SingleInstance::ShowRequested, [this] { ++shows; });
        QObject::connect(instance.get(), &SingleInstance::ExitRequested, [this] { ++exits; });
        QObject::connect(instance.get(), &SingleInstance::RefreshRequested,
                         [this] { ++refreshes; });
        ASSERT_EQ(instance->ClaimOrForward(kShowCommand), SingleInstance::Claim::Running);
    }

    // Asks from another thread while this one runs the event loop, as another process would.
    CopyAnswer Ask(const std::string& command, bool waitForEnd = false) {
        auto answer = std::async(std::launch::async, [&] {
            return AskRunningCopy(paths.socket, command, 5000, waitForEnd);
        });
        test::ProcessEventsUntil(
            [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            10000);
        return answer.get();
    }

    test::TempDir dir;
    InstancePaths paths;
    std::unique_ptr<SingleInstance> instance;
    int shows = 0;
    int exits = 0;
    int refreshes = 0;
};

TEST_F(RunningCopy, AnswersEachCommandAndClosesTheConnection) {
    const CopyAnswer show = Ask("show", true);
    EXPECT_TRUE(show.connected);
    EXPECT_EQ(show.answer, "ok");
    EXPECT_TRUE(show.ended);
    EXPECT_EQ(shows, 1);

    EXPECT_EQ(Ask("ping").answer, "ok");
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(exits, 0);

    const CopyAnswer refresh = Ask("refresh", true);
    EXPECT_EQ(refresh.answer, "ok");
    EXPECT_TRUE(refresh.ended);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(shows, 1);

    EXPECT_EQ(Ask("reboot").answer, "unknown command");
    EXPECT_EQ(shows + exits + refreshes, 2);

    const CopyAnswer exit = Ask("exit", true);
    EXPECT_EQ(exit.answer, "bye " + std::to_string(::getpid()));
    EXPECT_TRUE(exit.ended);
    EXPECT_EQ(exits, 1);
}

// --exit says what the running copy did with the user's wallpaper, as the copy told it; a copy
// that tells nothing is said to have ended, never to have restored anything.
TEST_F(RunningCopy, ExitSaysWhatBecameOfTheWallpaper) {
    const struct {
        const char* word; // what the copy's exit handler tells; nullptr: nothing
        const char* said;
    } cases[] = {
        {"restored", "put the user's wallpaper back and ended"},
        {"nothing-noted", "nothing to put back and ended"},
        {"not-restored", "could not put the user's wallpaper back"},
        {nullptr, ") ended without saving its settings"},
    };
    const char* word = nullptr;
    QObject::connect(instance.get(), &SingleInstance::ExitRequested, [&] {
        if (word)
            instance->SetExitOutcome(word);
    });
    for (const auto& c : cases) {
        word = c.word;
        std::ostringstream out, err;
        auto status = std::async(std::launch::async,
                                 [&] { return RequestExitOfRunningCopy(paths, out, err); });
        test::ProcessEventsUntil(
            [&] { return status.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            10000);
        EXPECT_EQ(status.get(), 0);
        EXPECT_NE(out.str().find(c.said), std::string::npos) << out.str();
        // Only a copy that put it back claims to have done so.
        EXPECT_EQ(out.str().find(") put the user's wallpaper back") != std::string::npos,
                  c.word && std::string(c.word) == "restored")
            << out.str();
    }
}

TEST_F(RunningCopy, RefreshAndShowFromTheCommandLineReachIt) {
    for (const char* command : {kRefreshCommand, kShowCommand}) {
        SCOPED_TRACE(command);
        std::ostringstream err;
        auto status =
            std::async(std::launch::async, [&] { return SendToRunningCopy(paths, command, err); });
        test::ProcessEventsUntil(
            [&] { return status.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            10000);
        EXPECT_EQ(status.get(), 0);
        EXPECT_EQ(err.str(), "");
    }
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(shows, 1);
}

TEST_F(RunningCopy, ALineLongerThanAnyCommandIsCutOff) {
    const CopyAnswer answer = Ask(std::string(4096, 's'));
    EXPECT_TRUE(answer.connected);
    EXPECT_EQ(answer.answer, "");
    EXPECT_EQ(shows, 0);
}

TEST_F(RunningCopy, ASecondClaimHandsItsCommandOver) {
    auto second = std::async(std::launch::async, [&] {
        SingleInstance other(paths);
        return other.ClaimOrForward(kShowCommand, 5000);
    });
    test::ProcessEventsUntil(
        [&] { return second.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        10000);
    EXPECT_EQ(second.get(), SingleInstance::Claim::Forwarded);
    EXPECT_EQ(shows, 1);
}

// Runs body in a child process as the user "nobody" (uid 65534) and gives its exit status,
// while this process's event loop goes on. body makes system calls only.
int AsAnotherUser(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(100);
        ::_exit(body());
    }
    int status = -1;
    test::ProcessEventsUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 15000);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

sockaddr_un SocketAddress(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

TEST_F(RunningCopy, RefusesAnotherUser) {
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    // Opened up, as a careless or hostile setup might leave them; the credentials still count.
    ::chmod(dir.path().c_str(), 0777);
    ::chmod(paths.socket.c_str(), 0777);
    const sockaddr_un address = SocketAddress(paths.socket);
    // 0: connected but no answer came; 1: an answer came; 2: no connection.
    const int status = AsAnotherUser([&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return 2;
        // The copy may have hung up already: then no answer came either.
        if (::send(fd, "exit\n", 5, MSG_NOSIGNAL) != 5)
            return 0;
        pollfd p{fd, POLLIN, 0};
        char byte;
        return ::poll(&p, 1, 3000) > 0 && ::read(fd, &byte, 1) == 1 ? 1 : 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(exits, 0);
}

// The start that connects checks the peer too: another user listening at the socket's name is
// no running copy, whatever it answers.
TEST(SingleInstance, AListenerOfAnotherUserIsNoRunningCopy) {
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    test::CoreApp();
    test::TempDir dir;
    ::chmod(dir.path().c_str(), 0777);
    const std::string socket = dir.str() + "orvenda.socket";
    const sockaddr_un address = SocketAddress(socket);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    auto asked = std::async(std::launch::async, [&] {
        char byte;
        if (::read(ready[0], &byte, 1) != 1)
            return CopyAnswer{};
        return AskRunningCopy(socket, kExitCommand, 3000, true);
    });
    const int status = AsAnotherUser([&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd, 1) != 0 || ::write(ready[1], "r", 1) != 1)
            return 2;
        const int peer = ::accept(fd, nullptr, nullptr);
        if (peer < 0)
            return 3;
        ::send(peer, "bye 1\n", 6, MSG_NOSIGNAL); // the asker may have hung up already
        return 0;
    });
    EXPECT_EQ(status, 0);
    const CopyAnswer answer = asked.get();
    EXPECT_FALSE(answer.connected);
    EXPECT_EQ(answer.answer, "");
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(SingleInstance, NothingListeningMeansNoCopyRuns) {
    test::TempDir dir;
    const CopyAnswer answer = AskRunningCopy(dir.str() + "orvenda.socket", "show", 1000);
    EXPECT_FALSE(answer.connected);
    // A socket file left behind by a copy that was killed is no copy either.
    test::WriteFile(dir.path() / "orvenda.socket", "");
    EXPECT_FALSE(AskRunningCopy(dir.str() + "orvenda.socket", "show", 1000).connected);
}

TEST(SingleInstance, ALockHeldByALiveProcessThatNeverAnswersGivesAClearError) {
    test::CoreApp();
    test::TempDir dir;
    const InstancePaths paths = UserInstancePaths({{"XDG_RUNTIME_DIR", dir.str()}});
    QLockFile held(QString::fromStdString(paths.lock));
    ASSERT_TRUE(held.tryLock());
    SingleInstance instance(paths);
    try {
        instance.ClaimOrForward(kShowCommand, 700);
        ADD_FAILURE() << "claimed a lock that is held";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("does not answer"), std::string::npos) << e.what();
    }
}

TEST(ExitRequest, SaysWhenNoCopyRuns) {
    test::TempDir dir;
    std::ostringstream out, err;
    EXPECT_EQ(RequestExitOfRunningCopy({dir.str(), dir.str() + "s", dir.str() + "l"}, out, err), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "orvenda: no running copy of Orvenda was found for this user\n");
}

TEST(SendToRunningCopy, SaysWhenNoCopyRuns) {
    test::TempDir dir;
    for (const char* command : {kRefreshCommand, kShowCommand}) {
        std::ostringstream err;
        EXPECT_EQ(SendToRunningCopy({dir.str(), dir.str() + "s", dir.str() + "l"}, command, err),
                  1);
        EXPECT_EQ(err.str(), "orvenda: no running copy of Orvenda was found for this user\n");
    }
}

TEST(SessionEnd, EachSignalReachesTheEventLoopAndTheHandlersGoWithTheObject) {
    test::CoreApp();
    for (int number : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(number);
        std::vector<int> seen;
        {
            SessionEnd end;
            ASSERT_TRUE(end.Installed());
            QObject::connect(&end, &SessionEnd::EndRequested,
                             [&](int received) { seen.push_back(received); });
            ASSERT_EQ(::raise(number), 0);
            EXPECT_TRUE(test::ProcessEventsUntil([&] { return !seen.empty(); }, 5000));
        }
        EXPECT_EQ(seen, std::vector<int>{number});
        struct sigaction now {};
        ::sigaction(number, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL);
    }
}

} // namespace
} // namespace orvenda
