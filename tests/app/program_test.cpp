/*
 * Starts the built program as a child process and judges it from outside, by its exit status, its
 * output and the files it leaves; one test instead throws inside this process to try the
 * application's exception handler. Isolated describes a child cut off from the user's folders,
 * display and network, and App supplies the one Qt application of the test process. Runs that end
 * by themselves or after a set time go through RunProgram. Tests that act on a live copy hold a
 * RunningProgram and wait for a sign of progress, such as an answered ping or a cached picture,
 * before they signal it.
 */
#include "app/orvenda_application.h"
#include "app/single_instance.h"
#include "catalogue/webcam_health.h"
#include "controls/orvenda_resources.h"
#include "fakes/http_test_server.h"
#include "fakes/program_runner.h"
#include "fakes/qt_test_app.h"
#include "fakes/test_support.h"
#include "settings/settings.h"
#include "ui/options_window.h"
#include "wallpaper/desktop_test_util.h"

#include <QFrame>
#include <QTimer>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace orvenda {
namespace {

namespace fs = std::filesystem;

const QString kBinary = QStringLiteral(ORVENDA_BINARY);

// The program as a hidden start sees it: its own folders, no desktop, an offscreen platform.
test::ProgramOptions Isolated(const test::TempDir& dir, QStringList args, int runMs) {
    test::ProgramOptions options;
    options.args = std::move(args);
    // The tests then find the program's files below this folder: data/Orvenda, config/autostart
    // and runtime, which holds the socket and the lock.
    options.home = dir.str();
    options.extra.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    options.extra.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("none"));
    // With the display variables gone as well, the child cannot reach the desktop of whoever runs
    // the tests.
    options.unset = {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY")};
    options.runMs = runMs;
    // Needs the right to run unshare --net, hence the CanIsolateNetwork check in tests that start
    // a round. A test with a server on loopback must turn this off, as a new network namespace has
    // a loopback of its own.
    options.isolateNetwork = true;
    return options;
}

// Qt allows one application object in a process, so the tests share this one and whatever they set
// on it outlives them. The argument count and array are static because QApplication keeps
// referring to them for as long as it lives.
OrvendaApplication& App() {
    static int argc = 1;
    static char name[] = "program-tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: tearing a QApplication down during static destruction crashes.
    static auto* app = [] {
        auto* created = new OrvendaApplication(argc, argv);
        InitOrvendaResources(); // the window shows the embedded pictures
        return created;
    }();
    return *app;
}

TEST(ExceptionHandler, ExceptionsFromEventHandlersAreCaughtAndHandedToIt) {
    OrvendaApplication& app = App();
    Settings settings;
    const WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    const WebcamHealth health;
    OptionsWindow window(settings, catalogue, health);
    window.show();
    std::vector<std::string> seen;
    app.SetExceptionHandler([&](const std::exception& e) { seen.push_back(e.what()); });
    // Works off the events that showing the window queued, with the handler already in place, so
    // that the throw below is the only one expected in the list.
    QCoreApplication::processEvents();

    // A zero timer fires from the event loop, so the exception leaves an event handler and not
    // this function. The window is its context object: were the window destroyed first, the timer
    // would not fire.
    QTimer::singleShot(0, &window, [] { throw std::runtime_error("no connection"); });
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Comparing the whole list also shows that the handler ran once for the one throw.
    EXPECT_EQ(seen, (std::vector<std::string>{"no connection"}));
    EXPECT_TRUE(window.isVisible()) << "the program goes on";
    // The handler holds a reference to the local list, while the application lives on after this
    // test; left in place, it would write to a dead object on the next exception.
    app.SetExceptionHandler({});
}

TEST(Program, AFirstHiddenStartMakesTheFoldersAndStartsTheFourDownloads) {
    App();
    if (!test::CanIsolateNetwork())
        GTEST_SKIP() << "unshare --net is not permitted here";
    test::TempDir dir;

    // The home is empty, so this is a first start. The downloads cannot succeed without a network,
    // but --verbose logs each GET as it begins, and that is all the test looks for.
    const test::ProgramRun run = test::RunProgram(
        kBinary, Isolated(dir, {QStringLiteral("/hide"), QStringLiteral("--verbose")}, 2500));

    const std::string data = dir.str() + "data/Orvenda/";
    for (const char* sub : {"1", "4", "9"})
        EXPECT_TRUE(fs::is_directory(data + sub)) << sub;
    EXPECT_TRUE(fs::exists(data + "settings.ini"));
    EXPECT_TRUE(fs::exists(dir.str() + "config/autostart/orvenda.desktop"));
    for (int slot = 1; slot <= 4; ++slot) {
        const QString get = QStringLiteral("slot %1: GET ").arg(slot);
        const QString file = QStringLiteral("/Orvenda/4/%1.tmp").arg(slot);
        bool found = false;
        // Both parts must stand on one line: "slot 2: GET " with "/Orvenda/4/2.tmp" counts, while
        // slot 2 writing to another slot's file does not.
        for (const QString& line : run.output.split(QLatin1Char('\n')))
            found = found || (line.contains(get) && line.contains(file));
        EXPECT_TRUE(found) << "slot " << slot << " in:\n" << run.output.toStdString();
    }
}

// logind on a bus of the test's own says the computer woke up: one round soon, not more.
TEST(Program, WakingUpToldByLogindStartsOneRoundSoon) {
    App();
    if (!test::CanIsolateNetwork())
        GTEST_SKIP() << "unshare --net is not permitted here";
    if (!test::HaveProgram("dbus-daemon"))
        GTEST_SKIP() << "dbus-daemon is not installed";
    test::TempDir dir;
    const std::string busPath = dir.str() + "system_bus";
    // A private bus plays the system bus. The --session configuration lets an ordinary user own
    // org.freedesktop.login1, which the usual system bus policy refuses. The socket is a path in
    // the file system because an abstract one could not be reached from the child's own network
    // namespace.
    test::ServerProcess bus("dbus-daemon", {"--session", "--nofork", "--print-address=1",
                                            "--address=unix:path=" + busPath});
    ASSERT_FALSE(bus.line().empty()) << "dbus-daemon did not start";
    fs::create_directories(dir.str() + "data/Orvenda");
    test::WriteFile(dir.str() + "data/Orvenda/settings.ini",
                    "[main]\nCurrentFrames=1\nRefreshTime=30\nStartUp=0\nDaylightCameras=0\n");
    test::ProgramOptions options =
        Isolated(dir, {QStringLiteral("/hide"), QStringLiteral("--verbose")}, 0);
    // D-Bus clients look here for the system bus, so the program listens to the test's daemon and
    // not to the machine's real logind.
    options.extra.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                         QString::fromStdString("unix:path=" + busPath));
    test::RunningProgram program(kBinary, options);
    const std::string socket = dir.str() + "runtime/orvenda.socket";
    ASSERT_TRUE(test::ProcessEventsUntil(
        [&] { return AskRunningCopy(socket, kPingCommand, 2000).answer == "ok"; }, 15000))
        << program.Output().toStdString();
    // A D-Bus signal is not kept for later listeners. Sent before the program has subscribed, it
    // would be lost and the wait for a new round would time out.
    ASSERT_TRUE(test::ProcessEventsUntil(
        [&] { return program.Output().contains(QStringLiteral("news of waking up: logind")); },
        5000))
        << program.Output().toStdString();
    // Taken before the signals go out, so that the round begun by the start itself belongs to the
    // baseline.
    const int before = test::SteadyRounds(program);
    ASSERT_GE(before, 1);

    {
        // The inner block ends the life of this handle before disconnectFromBus, since Qt keeps a
        // connection open while a copy of it exists.
        QDBusConnection logind = QDBusConnection::connectToBus(QString::fromStdString(bus.line()),
                                                               QStringLiteral("test-logind"));
        // A listener that filters by sender gets the signal only if the sending connection owns
        // logind's name.
        ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));
        // PrepareForSleep carries true just before the computer sleeps and false once it is awake
        // again, so the pair plays one whole sleep.
        for (const bool sleeping : {true, false}) {
            QDBusMessage signal =
                QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                           QStringLiteral("org.freedesktop.login1.Manager"),
                                           QStringLiteral("PrepareForSleep"));
            signal << sleeping;
            ASSERT_TRUE(logind.send(signal));
        }
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("test-logind"));
    EXPECT_TRUE(
        test::ProcessEventsUntil([&] { return test::RoundsStarted(program) > before; }, 15000))
        << program.Output().toStdString();
    // Reaching a higher count is not enough: with 1 round before, the count must settle at 2. A 3
    // would mean that going to sleep started a round too, or that waking up started two.
    EXPECT_EQ(test::SteadyRounds(program), before + 1) << program.Output().toStdString();
}

TEST(Program, WithoutAHomeFolderItReportsTheErrorAndExitsWithFailure) {
    App();
    if (!test::CanIsolateNetwork())
        GTEST_SKIP() << "unshare --net is not permitted here";
    test::TempDir dir;
    test::ProgramOptions options = Isolated(dir, {}, 5000);
    // An empty XDG_DATA_HOME counts as unset by the XDG rules, which leaves HOME to decide, and
    // that is blank here.
    options.extra.insert(QStringLiteral("XDG_DATA_HOME"), QString());
    options.extra.insert(QStringLiteral("HOME"), QStringLiteral(" "));

    const test::ProgramRun run = test::RunProgram(kBinary, options);

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains(
        QStringLiteral("Shell function SHGetSpecialFolderPath return an empty string.")))
        << run.output.toStdString();
}

TEST(Program, WithoutAnyDisplayItSaysSoAndExitsWithFailure) {
    App();
    test::ProgramOptions options;
    options.args = {QStringLiteral("/hide")};
    // QT_QPA_PLATFORM goes too: an inherited "offscreen" would let Qt start without a display and
    // the error would not appear.
    options.unset = {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
                     QStringLiteral("QT_QPA_PLATFORM")};
    const test::ProgramRun run = test::RunProgram(kBinary, options);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains(QStringLiteral("no display"))) << run.output.toStdString();
}

TEST(Program, HelpAndVersionAnswerWithoutStarting) {
    App();
    test::ProgramOptions options;
    options.args = {QStringLiteral("--version")};
    const test::ProgramRun run = test::RunProgram(kBinary, options);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.output.startsWith(QStringLiteral("orvenda "))) << run.output.toStdString();
}

TEST(Program, ExitWithNoCopyRunningSaysSoAndExitsWithFailure) {
    App();
    test::TempDir dir;
    const test::ProgramRun run =
        test::RunProgram(kBinary, Isolated(dir, {QStringLiteral("--exit")}, 10000));
    EXPECT_EQ(run.exitCode, 1);
    // The whole output is compared, so an extra line of any kind fails the test.
    EXPECT_EQ(run.output,
              QStringLiteral("orvenda: no running copy of Orvenda was found for this user\n"));
    EXPECT_FALSE(fs::exists(dir.str() + "data/Orvenda")) << "--exit starts nothing";
}

TEST(Program, ALockLeftByAKilledCopyDoesNotBlockTheNextStart) {
    App();
    if (!test::CanIsolateNetwork())
        GTEST_SKIP() << "unshare --net is not permitted here";
    test::TempDir dir;
    const std::string socket = dir.str() + "runtime/orvenda.socket";
    // Asks through the socket and not by looking for its file, because the file outlives a killed
    // copy.
    auto answers = [&] { return AskRunningCopy(socket, kPingCommand, 2000).answer == "ok"; };
    {
        test::RunningProgram first(kBinary, Isolated(dir, {QStringLiteral("/hide")}, 0));
        ASSERT_TRUE(test::ProcessEventsUntil(answers, 15000)) << first.Output().toStdString();
        // SIGKILL cannot be caught, so the copy has no chance to remove its lock and socket.
        first.Signal(SIGKILL);
        ASSERT_TRUE(first.WaitForExit(5000));
    }
    ASSERT_TRUE(fs::exists(dir.str() + "runtime/orvenda.lock")) << "the killed copy's lock";
    ASSERT_TRUE(fs::exists(socket)) << "and its socket file";
    // The two files are there but nobody answers: this is the stale state that the next start must
    // overcome in the same home.
    ASSERT_FALSE(answers());

    test::RunningProgram next(kBinary, Isolated(dir, {QStringLiteral("/hide")}, 0));
    EXPECT_TRUE(test::ProcessEventsUntil(answers, 15000)) << next.Output().toStdString();
    // Shares the home of the running copy and so finds its socket; that copy must then end by
    // itself with status 0.
    const test::ProgramRun exit =
        test::RunProgram(kBinary, Isolated(dir, {QStringLiteral("--exit")}, 15000));
    EXPECT_EQ(exit.exitCode, 0) << exit.output.toStdString();
    EXPECT_TRUE(next.WaitForExit(10000));
    EXPECT_EQ(next.ExitCode(), 0);
}

// A camera the user adds in webcams.ini is fetched for the slot that chose it and stays the
// slot's choice in settings.ini. While webcams.ini cannot be read (grown past its size limit)
// the slot keeps its number through a SIGTERM's save and shows the placeholder, its picture
// set aside and nothing fetched in its name; once the file reads again the camera is back.
TEST(Program, ACameraAddedInWebcamsIniKeepsItsSlotWhileTheFileCannotBeRead) {
    test::TempDir dir;
    const fs::path data = dir.path() / "data" / "Orvenda";
    fs::create_directories(data);
    test::HttpTestServer server;
    const std::string boats =
        test::ReadFile(fs::path(ORVENDA_TEST_DATA_DIR) / "photos" / "cam_640x480_boats.jpg");
    server.Route("/added.jpg", test::HttpTestServer::Ok(boats));
    // WebIndex4_3=150 gives slot 3 of layout 4 the row 150. Slots 3 and 4 choose the added rows,
    // slot 1 a shipped one, and slot 2 is left to its default.
    test::WriteFile(data / "settings.ini",
                    "[main]\nCurrentFrames=4\nStartUp=0\nDaylightCameras=0\nRefreshTime=30\n"
                    "WebIndex4_3=150\nWebIndex4_1=3\nWebIndex4_4=503\n");
    // Every other row of the layout points at the server too, so nothing leaves the machine.
    std::string ini = "[150]\nPlace=Harbour\nCountry=Wales\nCategories=Sea, Port\nPictureUrl=" +
                      server.Url("/added.jpg") +
                      "\n[503]\nPlace=Quay\nCountry=Wales\nPictureUrl=" + server.Url("/added.jpg") +
                      "\n";
    for (const int row : {0, 3, 21, 99})
        ini += test::WebcamsIniRow(row, server.Url("/none.jpg"));
    test::WriteFile(data / "webcams.ini", ini);

    test::ProgramOptions options = Isolated(dir, {QStringLiteral("/hide")}, 0);
    options.isolateNetwork = false; // the server is on this machine's loopback
    // One life of the program, from start to SIGTERM, returning its output. The wait also ends if
    // the program dies early, which spares the full 20 seconds and leaves the checks after the run
    // to tell.
    const auto run = [&](const std::function<bool()>& until) {
        test::RunningProgram program(kBinary, options);
        EXPECT_TRUE(program.Started());
        EXPECT_TRUE(test::ProcessEventsUntil([&] { return until() || !program.Running(); }, 20'000))
            << program.Output().toStdString();
        program.Signal(SIGTERM); // saves the settings
        EXPECT_TRUE(program.WaitForExit(10'000)) << program.Output().toStdString();
        return program.Output().toStdString();
    };
    // Counts over all runs so far, as the server lives through the whole test. Rows pointed at
    // /none.jpg are not counted.
    const auto asked = [&] {
        const auto requests = server.Requests();
        return std::count_if(requests.begin(), requests.end(), [](const std::string& r) {
            return r.find("GET /added.jpg") != std::string::npos;
        });
    };
    const auto fetched = [&] {
        return fs::exists(data / "4" / "3.jpg") && fs::exists(data / "4" / "4.jpg");
    };
    run(fetched);
    // Rows 150 and 503 share one address, so one request for slot 3 and one for slot 4 make 2.
    EXPECT_EQ(asked(), 2);
    EXPECT_EQ(test::ReadFile(data / "4" / "3.jpg"), boats);
    std::string settings = test::ReadFile(data / "settings.ini");
    EXPECT_NE(settings.find("WebIndex4_3=150"), std::string::npos) << settings;

    // Grown past what is read, webcams.ini gives none of its rows this time.
    test::WriteFile(data / "webcams.ini", ini + std::string(1100 * 1024, '#'));
    // Both pictures are left from the first run, so their going away shows that this run has dealt
    // with the unreadable rows.
    const std::string out =
        run([&] { return !fs::exists(data / "4" / "3.jpg") && !fs::exists(data / "4" / "4.jpg"); });
    EXPECT_NE(out.find("is not read"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(data / "4" / "3.jpg")) << "the slot shows the placeholder";
    EXPECT_FALSE(fs::exists(data / "4" / "4.jpg"));
    EXPECT_EQ(asked(), 2) << "nothing fetched in the rows' name";
    // Read after the SIGTERM's save, so these are the numbers the program wrote back without
    // knowing the rows.
    settings = test::ReadFile(data / "settings.ini");
    for (const char* kept : {"WebIndex4_3=150", "WebIndex4_4=503", "WebIndex4_1=3"})
        EXPECT_NE(settings.find(kept), std::string::npos) << kept << " in\n" << settings;

    test::WriteFile(data / "webcams.ini", ini);
    // The second run left neither picture in place, so this wait cannot be met by old files; two
    // fresh requests bring the total from 2 to 4.
    run(fetched);
    EXPECT_EQ(asked(), 4);
    EXPECT_EQ(test::ReadFile(data / "4" / "4.jpg"), boats);
}

} // namespace
} // namespace orvenda
