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
#include <filesystem>
#include <future>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace orvenda {
namespace {

namespace fs = std::filesystem;

const QString kBinary = QStringLiteral(ORVENDA_BINARY);

int Mode(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

TEST(UserInstancePaths, LiveInTheRuntimeFolderWhenThereIsOne) {
    test::TempDir dir;
    const InstancePaths paths =
        UserInstancePaths({{"XDG_RUNTIME_DIR", dir.str()}}, dir.str() + "unused");
    EXPECT_EQ(paths.folder + "/", dir.str());
    EXPECT_EQ(paths.socket, dir.str() + "orvenda.socket");
    EXPECT_EQ(paths.lock, dir.str() + "orvenda.lock");
}

TEST(UserInstancePaths, WithoutARuntimeFolderMakeAPrivateFolderNamedByTheUser) {
    test::TempDir dir;
    for (const Environment& env :
         {Environment{}, Environment{{"XDG_RUNTIME_DIR", dir.str() + "missing"}}}) {
        const InstancePaths paths = UserInstancePaths(env, dir.path().string());
        const fs::path folder = dir.path() / ("orvenda-" + std::to_string(::getuid()));
        EXPECT_EQ(paths.folder, folder.string());
        EXPECT_EQ(Mode(folder), 0700);
        EXPECT_EQ(paths.socket, (folder / "orvenda.socket").string());
    }
}

TEST(UserInstancePaths, RefuseAFallbackFolderOthersCouldEnterOrThatIsALink) {
    const std::string name = "orvenda-" + std::to_string(::getuid());
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"open to all",
         [](const fs::path& f) { fs::create_directory(f), ::chmod(f.c_str(), 0777); }},
        {"group may enter",
         [](const fs::path& f) { fs::create_directory(f), ::chmod(f.c_str(), 0750); }},
        {"a link to a private folder",
         [](const fs::path& f) {
             fs::create_directory(f.string() + "-real");
             ::chmod((f.string() + "-real").c_str(), 0700);
             fs::create_directory_symlink(f.string() + "-real", f);
         }},
        {"a file", [](const fs::path& f) { test::WriteFile(f, "x"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        c.make(dir.path() / name);
        EXPECT_THROW(UserInstancePaths({}, dir.path().string()), std::runtime_error);
    }
}

class RunningCopy : public ::testing::Test {
protected:
    void SetUp() override {
        test::CoreApp();
        paths = UserInstancePaths({{"XDG_RUNTIME_DIR", dir.str()}});
        instance = std::make_unique<SingleInstance>(paths);
        QObject::connect(instance.get(), &SingleInstance::ShowRequested, [this] { ++shows; });
        QObject::connect(instance.get(), &SingleInstance::ExitRequested, [this] { ++exits; });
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

    EXPECT_EQ(Ask("reboot").answer, "unknown command");
    EXPECT_EQ(shows + exits, 1);

    const CopyAnswer exit = Ask("exit", true);
    EXPECT_EQ(exit.answer, "bye " + std::to_string(::getpid()));
    EXPECT_TRUE(exit.ended);
    EXPECT_EQ(exits, 1);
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

TEST_F(RunningCopy, RefusesAnotherUser) {
    if (::getuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "needs root and setpriv to act as another user";
    // Opened up, as a careless or hostile setup might leave them; the credentials still count.
    ::chmod(dir.path().c_str(), 0777);
    ::chmod(paths.socket.c_str(), 0777);
    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(dir.str()));
    client.setProcessEnvironment(env);
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(QStringLiteral("setpriv"),
                 {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                  QStringLiteral("--clear-groups"), kBinary, QStringLiteral("--exit")});
    ASSERT_TRUE(client.waitForStarted(5000));
    test::ProcessEventsUntil([&] { return client.state() == QProcess::NotRunning; }, 15000);
    ASSERT_EQ(client.state(), QProcess::NotRunning);
    const QString output = QString::fromLocal8Bit(client.readAll());
    EXPECT_EQ(client.exitCode(), 1) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("did not answer"))) << output.toStdString();
    EXPECT_EQ(exits, 0);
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
