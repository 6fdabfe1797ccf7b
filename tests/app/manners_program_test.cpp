// The real program as a good citizen of the session, against a loopback camera at a 10-second
// refresh: it downloads nothing while logind (python3-dbusmock's, on a private system bus)
// says the session is locked and renews at once on unlocking; on a connection that the mock
// NetworkManager calls metered it renews once in a minute at most; scripts and the desktop
// entry's actions reach it with --refresh and --show.
#include "app/session_mocks.h"
#include "fakes/http_test_server.h"
#include "fakes/program_runner.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <unistd.h>

namespace orvenda {
namespace {

namespace fs = std::filesystem;

const QString kBinary = QStringLiteral(ORVENDA_BINARY);

class ProgramManners : public ::testing::Test {
protected:
    void SetUp() override {
        test::CoreApp();
        server.Route("/cam.jpg",
                     test::HttpTestServer::Ok(test::ReadFile(fs::path(ORVENDA_TEST_DATA_DIR) /
                                                             "photos" / "cam_640x480_boats.jpg")));
        fs::create_directories(data);
        // Every row points at the server, so nothing leaves the machine.
        std::string ini;
        for (int row = 0; row < 103; ++row)
            ini += test::WebcamsIniRow(row, server.Url("/cam.jpg"));
        test::WriteFile(data / "webcams.ini", ini);
        Refresh(1);
    }

    void Refresh(int choice) {
        test::WriteFile(data / "settings.ini",
                        "[main]\nCurrentFrames=1\nStartUp=0\nDaylightCameras=0\nRefreshTime=" +
                            std::to_string(choice) + "\nWebIndex1=10\n");
    }

    // The mock services on a bus of their own; false when the test cannot have them.
    bool StartMocks() {
        if (!test::HaveDbusMock())
            return false;
        bus = std::make_unique<test::MockSystemBus>(dir, QStringLiteral("manners"));
        EXPECT_TRUE(bus->Ready());
        EXPECT_TRUE(bus->StartTemplate("logind", QStringLiteral("org.freedesktop.login1")));
        EXPECT_TRUE(
            bus->StartTemplate("networkmanager", QStringLiteral("org.freedesktop.NetworkManager")));
        EXPECT_TRUE(bus->AddLogindSession(QStringLiteral("c1"), ::getuid()));
        return !::testing::Test::HasFailure();
    }

    test::ProgramOptions Options(QStringList args) const {
        test::ProgramOptions options;
        options.args = std::move(args);
        options.home = dir.str();
        options.extra.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        options.extra.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("none"));
        options.extra.insert(QStringLiteral("XDG_SESSION_ID"), QStringLiteral("c1"));
        options.extra.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                             bus ? QString::fromStdString(bus->Address())
                                 : QStringLiteral("unix:path=/nonexistent"));
        // No screen saver of the tester's own session is heard.
        options.extra.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                             QStringLiteral("unix:path=/nonexistent"));
        options.unset = {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY")};
        options.runMs = 15000;
        return options;
    }

    std::unique_ptr<test::RunningProgram> Start() {
        auto program = std::make_unique<test::RunningProgram>(
            kBinary, Options({QStringLiteral("/hide"), QStringLiteral("--verbose")}));
        EXPECT_TRUE(program->Started());
        const std::string socket = dir.str() + "runtime/orvenda.socket";
        EXPECT_TRUE(test::ProcessEventsUntil(
            [&] { return fs::exists(socket) || !program->Running(); }, 20000))
            << program->Output().toStdString();
        return program;
    }

    int Requests() const {
        const auto requests = server.Requests();
        return int(std::count_if(requests.begin(), requests.end(), [](const std::string& r) {
            return r.rfind("GET /cam.jpg ", 0) == 0;
        }));
    }

    // Runs the event loop for ms and gives the requests the camera had meanwhile.
    int RequestsDuring(int ms) {
        const int before = Requests();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            test::ProcessEventsUntil([] { return false; }, 200);
        return Requests() - before;
    }

    test::ProgramRun Command(const QString& option) const {
        return test::RunProgram(kBinary, Options({option}));
    }

    test::TempDir dir;
    fs::path data = dir.path() / "data" / "Orvenda";
    test::HttpTestServer server;
    std::unique_ptr<test::MockSystemBus> bus;
};

TEST_F(ProgramManners, UnlockedAndNotMeteredItRenewsAtTheRefreshTime) {
    if (!StartMocks())
        GTEST_SKIP() << "python3-dbusmock or dbus-daemon is not installed";
    auto program = Start();
    const int perMinute = RequestsDuring(60'000);
    std::cout << "requests in a minute, unlocked and not metered: " << perMinute << std::endl;
    EXPECT_GE(perMinute, 5) << program->Output().toStdString();
}

TEST_F(ProgramManners, LockedItDownloadsNothingAndUnlockingRenewsAtOnce) {
    if (!StartMocks())
        GTEST_SKIP() << "python3-dbusmock or dbus-daemon is not installed";
    ASSERT_TRUE(bus->SetLockedHint(QStringLiteral("c1"), true));
    auto program = Start();
    EXPECT_EQ(RequestsDuring(30'000), 0) << program->Output().toStdString();
    // A script's renewal waits for the unlock as well.
    const test::ProgramRun refresh = Command(QStringLiteral("--refresh"));
    EXPECT_EQ(refresh.exitCode, 0) << refresh.output.toStdString();
    const int locked = RequestsDuring(30'000);
    std::cout << "requests in a minute, locked: " << locked << std::endl;
    EXPECT_EQ(locked, 0) << program->Output().toStdString();
    EXPECT_TRUE(program->Output().contains(QStringLiteral("news of the session's lock: logind")))
        << program->Output().toStdString();

    ASSERT_TRUE(bus->SetLockedHint(QStringLiteral("c1"), false));
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return Requests() >= 1; }, 5000))
        << program->Output().toStdString();
}

TEST_F(ProgramManners, MeteredItRenewsOnceInAMinuteAtMost) {
    if (!StartMocks())
        GTEST_SKIP() << "python3-dbusmock or dbus-daemon is not installed";
    auto program = Start();
    ASSERT_TRUE(test::ProcessEventsUntil(
        [&] { return program->Output().contains(QStringLiteral("metered now: no")); }, 10000))
        << program->Output().toStdString();
    // The connection becomes metered, as when the laptop moves to a phone's hotspot.
    ASSERT_TRUE(bus->SetMetered(1)); // NM_METERED_YES
    ASSERT_TRUE(test::ProcessEventsUntil(
        [&] { return program->Output().contains(QStringLiteral("the connection is metered")); },
        10000))
        << program->Output().toStdString();
    const int metered = RequestsDuring(60'000);
    std::cout << "requests in a minute, metered: " << metered << std::endl;
    EXPECT_LE(metered, 1) << program->Output().toStdString();
    // Back on an unmetered connection, the refresh time counts again.
    ASSERT_TRUE(bus->SetMetered(4)); // NM_METERED_GUESS_NO
    EXPECT_GE(RequestsDuring(25'000), 1) << program->Output().toStdString();
}

// The desktop entry's actions, as a dock runs them: each Exec line with this build's program.
TEST_F(ProgramManners, TheDesktopActionsReachTheRunningCopyAndSayWhenNoneRuns) {
    std::ifstream entry(std::string(ORVENDA_SOURCE_DIR) + "/packaging/orvenda.desktop");
    std::vector<QString> actions;
    bool inAction = false;
    for (std::string line; std::getline(entry, line);) {
        if (!line.empty() && line.front() == '[')
            inAction = line.rfind("[Desktop Action ", 0) == 0;
        else if (inAction && line.rfind("Exec=orvenda ", 0) == 0)
            actions.push_back(QString::fromStdString(line.substr(13)));
    }
    ASSERT_EQ(actions,
              (std::vector<QString>{QStringLiteral("--refresh"), QStringLiteral("--show")}));
    for (const QString& option : actions) {
        const test::ProgramRun none = Command(option);
        EXPECT_EQ(none.exitCode, 1) << none.output.toStdString();
        EXPECT_TRUE(none.output.contains(QStringLiteral("no running copy")))
            << none.output.toStdString();
    }

    Refresh(30); // ten minutes: no round of the timer meanwhile
    auto program = Start();
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return Requests() >= 1; }, 10000));
    test::ProcessEventsUntil([] { return false; }, 2000); // the rounds of the start are over
    const int before = Requests();
    const test::ProgramRun refresh = Command(QStringLiteral("--refresh"));
    EXPECT_EQ(refresh.exitCode, 0) << refresh.output.toStdString();
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return Requests() > before; }, 5000))
        << program->Output().toStdString();
    EXPECT_FALSE(program->Output().contains(QStringLiteral("showing the window")));
    const test::ProgramRun show = Command(QStringLiteral("--show"));
    EXPECT_EQ(show.exitCode, 0) << show.output.toStdString();
    EXPECT_TRUE(test::ProcessEventsUntil(
        [&] { return program->Output().contains(QStringLiteral("showing the window")); }, 5000))
        << program->Output().toStdString();
}

} // namespace
} // namespace orvenda
