/*
 * Starts a program as a child process with an environment built from the options, and gathers its
 * exit code and printed text. RunProgram sees one run through to its end, while RunningProgram
 * leaves the child alive for a test to signal, wait for and read. Both start it through
 * StartProcess, so the options mean the same to each, apart from the time limit. The round
 * counters work on the text that RunningProgram has gathered, and SteadyRounds turns the event
 * loop while it waits.
 */
#include "fakes/program_runner.h"

#include "fakes/qt_test_app.h"

#include <QElapsedTimer>
#include <csignal>
#include <filesystem>
#include <sys/stat.h>

namespace orvenda::test {

namespace {

// The order decides who wins: folders under home come first, then removals, then extra. A key in
// both unset and extra therefore ends up set. home is joined to the names as it stands, so it must
// end in '/': "/tmp/a/" gives "/tmp/a/data".
void StartProcess(QProcess& process, const QString& binary, const ProgramOptions& options) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!options.home.empty()) {
        env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(options.home + "data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"),
                   QString::fromStdString(options.home + "config"));
        const std::string runtime = options.home + "runtime";
        std::filesystem::create_directories(runtime);
        ::chmod(runtime.c_str(), 0700); // as a login session makes it
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime));
    }
    for (const QString& key : options.unset)
        env.remove(key);
    for (const QString& key : options.extra.keys())
        env.insert(key, options.extra.value(key));

    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // unshare execs the program: the process started is the program itself, and signals sent
    // to it reach the program.
    if (options.isolateNetwork)
        process.start(QStringLiteral("unshare"),
                      QStringList{QStringLiteral("--net"), binary} + options.args);
    else
        process.start(binary, options.args);
}

} // namespace

void StartClockAt(ProgramOptions& options, const std::string& utc) {
    options.extra.insert(QStringLiteral("LD_PRELOAD"), QLatin1String(kFakeTimeLibrary));
    // The "@" makes the given time a starting point from which the clock runs on; without it the
    // clock would stand still there.
    options.extra.insert(QStringLiteral("FAKETIME"), QString::fromStdString("@" + utc));
    options.extra.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    // Files keep their real times: a cached picture is known by its times, and each run would
    // otherwise see them shifted by its own offset.
    options.extra.insert(QStringLiteral("NO_FAKE_STAT"), QStringLiteral("1"));
    // The library reads the start time in the local zone, so the zone must be UTC for the text to
    // mean UTC.
    options.extra.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
}

// Returns the defaults (not started, exit code -1, no output) when the program does not start
// within 5 seconds. A program that handles SIGTERM and exits by itself reports its own exit code;
// one ended by the signal reports -2.
ProgramRun RunProgram(const QString& binary, const ProgramOptions& options) {
    QProcess process;
    StartProcess(process, binary, options);
    ProgramRun run;
    if (!process.waitForStarted(5000))
        return run;
    run.started = true;
    if (!process.waitForFinished(options.runMs)) {
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.output = QString::fromLocal8Bit(process.readAll());
    return run;
}

RunningProgram::RunningProgram(const QString& binary, const ProgramOptions& options) {
    StartProcess(process_, binary, options);
    started_ = process_.waitForStarted(5000);
}

RunningProgram::~RunningProgram() {
    // Waiting after the kill lets the child be reaped before its QProcess is destroyed.
    if (Running()) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

void RunningProgram::Signal(int number) {
    // Without a running child processId() is 0, and kill(0, ...) would signal the test's own
    // process group.
    if (Running())
        ::kill(pid_t(process_.processId()), number);
}

bool RunningProgram::WaitForExit(int ms) {
    // waitForFinished() returns false for a process that has already ended, so that case is
    // answered first.
    return !Running() || process_.waitForFinished(ms);
}

// Gives -1 while the program still runs. The state changes when Qt handles the child's end, so
// turn the event loop or call WaitForExit first.
int RunningProgram::ExitCode() const {
    if (Running())
        return -1;
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -2;
}

QString RunningProgram::Output() {
    // readAll() empties the process's buffer, so the text is added to what earlier calls read and
    // each call returns the whole output.
    output_ += QString::fromLocal8Bit(process_.readAll());
    return output_;
}

bool CanIsolateNetwork() {
    // execute() gives a negative number when unshare cannot be started, so a machine without it
    // also counts as unable.
    return QProcess::execute(QStringLiteral("unshare"),
                             {QStringLiteral("--net"), QStringLiteral("true")}) == 0;
}

int RoundsStarted(RunningProgram& program) {
    // One line of slot 1 stands for one round. The colon keeps "slot 10: GET " out of the count.
    return int(program.Output().count(QStringLiteral("slot 1: GET ")));
}

// Each new round restarts the quiet time. With quietMs 3000 and rounds seen at 1 s and 2 s, it
// returns about 5 s after the call. After 60 seconds it gives the count reached, even if rounds
// still come.
int SteadyRounds(RunningProgram& program, int quietMs) {
    int rounds = RoundsStarted(program);
    QElapsedTimer quiet;
    quiet.start();
    ProcessEventsUntil(
        [&] {
            const int now = RoundsStarted(program);
            if (now != rounds) {
                rounds = now;
                quiet.restart();
            }
            return quiet.elapsed() >= quietMs;
        },
        60000);
    return rounds;
}

} // namespace orvenda::test
