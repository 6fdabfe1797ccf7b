#pragma once

#include "fakes/test_support.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace orvenda::test {

// How to start the real program from a test.
struct ProgramOptions {
    QStringList args;
    // Folders for XDG_DATA_HOME ("data") and XDG_CONFIG_HOME ("config") under this one, so the
    // program never touches the tester's own files; empty leaves them as they are.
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

// Whether this machine lets a test make a network namespace.
bool CanIsolateNetwork();

} // namespace orvenda::test
