/*
 * Checks how an exception thrown in an event handler is dealt with inside this process, and how
 * the built program starts, fails or answers when launched as a process of its own. Every test
 * calls App() first, which creates the one application object on its first use and hands out the
 * same one afterwards. Two of the launching tests go through RunProgram, which sends the data and
 * config folders into a temporary folder, and they skip when CanIsolateNetwork reports that no
 * separate network can be had. The remaining launches use QProcess directly and expect the program
 * to end by itself.
 */
#include "app/orvenda_application.h"
#include "controls/orvenda_resources.h"
#include "fakes/test_support.h"
#include "settings/settings.h"
#include "ui/tfrm_webcam.h"

#include <QFrame>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>

namespace orvenda {
namespace {

namespace fs = std::filesystem;

// Qt allows one application object per process, so the tests share this one. argc and argv are
// static because QApplication keeps referring to them for as long as it lives.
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

// Counts paint events of one widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Both exceptions must reach the handler, in order, but only the second may lead to a paint of
// pnWallpaper.
TEST(AppException, ExceptionsFromEventHandlersAreCaughtAndOnlyJpegError61Repaints) {
    OrvendaApplication& app = App();
    Settings settings;
    TfrmWebcam window(settings);
    window.show();
    PaintCounter counter;
    window.pnWallpaper()->installEventFilter(&counter);
    std::vector<std::string> seen;
    app.SetExceptionHandler([&](const std::exception& e) {
        seen.push_back(e.what());
        window.AppException(e);
    });
    // Lets the paints caused by show() pass before the counter is zeroed, so that paints counted
    // later come from the exceptions.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    counter.paints = 0;

    // Thrown from a timer, the exception arises while an event is being delivered and not in the
    // test body, so it takes the path through the application's handler.
    QTimer::singleShot(0, &window, [] { throw std::runtime_error("no connection"); });
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);

    QTimer::singleShot(0, &window, [] { throw std::runtime_error("JPEG error #61"); });
    // A repaint may be queued rather than done at once, so up to five rounds are allowed; the loop
    // stops at the first paint.
    for (int i = 0; i < 5 && counter.paints == 0; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(seen, (std::vector<std::string>{"no connection", "JPEG error #61"}));
    EXPECT_GE(counter.paints, 1);
    // The handler refers to seen and window, which end with this test, while the application lives
    // on for the next one.
    app.SetExceptionHandler({});
}

// Runs the real program with its own data and config folders, in a network namespace of its
// own so that no download leaves the machine.
struct ProgramRun {
    // Stays -1 if the process never started; RunProgram sets -2 if it did not exit normally, so
    // neither can pass for an exit code of 0 or 1.
    int exitCode = -1;
    QString output;
};

ProgramRun RunProgram(const test::TempDir& dir, const QStringList& args, int runMs,
                      const QProcessEnvironment& extra = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(dir.str() + "data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(dir.str() + "config"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("none"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Applied last so that a test can override the settings above, for example blanking
    // XDG_DATA_HOME.
    for (const QString& key : extra.keys())
        env.insert(key, extra.value(key));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList all{QStringLiteral("--net"), QStringLiteral(ORVENDA_BINARY)};
    all += args;
    process.start(QStringLiteral("unshare"), all);
    if (!process.waitForStarted(5000))
        return {};
    // runMs is how long the program may run, not a failure limit: one that is still up is asked to
    // terminate, and its output so far is returned.
    if (!process.waitForFinished(runMs)) {
        process.terminate();
        process.waitForFinished(5000);
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2,
            QString::fromLocal8Bit(process.readAll())};
}

bool CanIsolateNetwork() {
    return QProcess::execute(QStringLiteral("unshare"),
                             {QStringLiteral("--net"), QStringLiteral("true")}) == 0;
}

TEST(Program, AFirstHiddenStartMakesTheFoldersAndStartsTheFourDownloads) {
    App();
    if (!CanIsolateNetwork())
        GTEST_SKIP() << "unshare --net is not permitted here";
    test::TempDir dir;

    // The exit code goes unchecked, as a program that stays up is ended by RunProgram after 2500
    // ms.
    const ProgramRun run =
        RunProgram(dir, {QStringLiteral("/hide"), QStringLiteral("--verbose")}, 2500);

    const std::string data = dir.str() + "data/Orvenda/";
    for (const char* sub : {"1", "4", "9"})
        EXPECT_TRUE(fs::is_directory(data + sub)) << sub;
    EXPECT_TRUE(fs::exists(data + "settings.ini"));
    EXPECT_TRUE(fs::exists(dir.str() + "config/autostart/orvenda.desktop"));
    for (int slot = 1; slot <= 4; ++slot) {
        const QString get = QStringLiteral("slot %1: GET ").arg(slot);
        const QString file = QStringLiteral("/Orvenda/4/%1.tmp").arg(slot);
        bool found = false;
        // One line must hold both parts, so for slot 2 "slot 2: GET " and "/Orvenda/4/2.tmp" have
        // to occur together.
        for (const QString& line : run.output.split(QLatin1Char('\n')))
            found = found || (line.contains(get) && line.contains(file));
        EXPECT_TRUE(found) << "slot " << slot << " in:\n" << run.output.toStdString();
    }
}

TEST(Program, WithoutAHomeFolderItReportsTheErrorAndExitsWithFailure) {
    App();
    if (!CanIsolateNetwork())
        GTEST_SKIP() << "unshare --net is not permitted here";
    test::TempDir dir;
    QProcessEnvironment blank;
    blank.insert(QStringLiteral("XDG_DATA_HOME"), QString());
    blank.insert(QStringLiteral("HOME"), QStringLiteral(" "));

    const ProgramRun run = RunProgram(dir, {}, 5000, blank);

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains(
        QStringLiteral("Shell function SHGetSpecialFolderPath return an empty string.")))
        << run.output.toStdString();
}

// Started without RunProgram, which would set QT_QPA_PLATFORM to offscreen and so let the program
// run without a display.
TEST(Program, WithoutAnyDisplayItSaysSoAndExitsWithFailure) {
    App();
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ORVENDA_BINARY), {QStringLiteral("/hide")});
    ASSERT_TRUE(process.waitForFinished(5000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains("no display"));
}

TEST(Program, HelpAndVersionAnswerWithoutStarting) {
    App();
    QProcess process;
    process.start(QStringLiteral(ORVENDA_BINARY), {QStringLiteral("--version")});
    ASSERT_TRUE(process.waitForFinished(5000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(process.readAllStandardOutput().startsWith("orvenda "));
}

} // namespace
} // namespace orvenda
