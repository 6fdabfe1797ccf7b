#pragma once

#include "fakes/test_support.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace orvenda::test {

// How to start the real program from a test.
struct ProgramOptions {
    QStringList args;
    // Folders for XDG_DATA_HOME ("data"), XDG_CONFIG_HOME ("config") and XDG_RUNTIME_DIR
    // ("runtime", where the running copy listens) under this one, so the program never touches
    // the tester's own files nor meets another test's copy; empty leaves them as they are.
    std::string home;
    QProcessEnvironment extra; // set on top of the environment
    QStringList unset;         // removed from the environment
    int runMs = 5000;          // ended with SIGTERM (then SIGKILL) when still running by then
    // Runs the program in a network namespace of its own (unshare --net), so no download
    // leaves the machine.
    bool isolateNetwork = false;
};

struct ProgramRun {
    bool started = false;
    int exitCode = -1; // -2 when it did not exit normally
    QString output;    // standard output and standard error together
};

ProgramRun RunProgram(const QString& binary, const ProgramOptions& options);

// The program started and left running, for tests that act on it while it runs. Ended with
// SIGKILL when the object goes, if still running (runMs is not used).
class RunningProgram {
public:
    RunningProgram(const QString& binary, const ProgramOptions& options);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Started() const { return started_; }
    bool Running() const { return process_.state() == QProcess::Running; }
    qint64 Pid() const { return process_.processId(); }
    void Signal(int number);
    // True once it has ended, within ms.
    bool WaitForExit(int ms);
    int ExitCode() const; // -2 when it did not exit normally
    QString Output();     // everything it printed so far

private:
    QProcess process_;
    QString output_;
    bool started_ = false;
};

// libfaketime, which scripts/packages/base.txt installs.
inline constexpr const char* kFakeTimeLibrary =
    "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

// The program's wall clock starts at utc ("YYYY-MM-DD hh:mm:ss") and runs on from there; its
// monotonic clock, which paces its timers, and the times of files stay the real ones. Tests whose
// cameras stand somewhere fix the hour so that no result depends on when the test runs.
void StartClockAt(ProgramOptions& options, const std::string& utc);

// The rounds of downloads the program started so far, from its --verbose log.
int RoundsStarted(RunningProgram& program);
// Waits until the program has started no round for quietMs (the rounds of its start are
// over); the number of rounds then.
int SteadyRounds(RunningProgram& program, int quietMs = 3000);

// Whether this machine lets a test make a network namespace.
bool CanIsolateNetwork();

} // namespace orvenda::test
