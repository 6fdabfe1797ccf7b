/*
 * Runs programs through QProcess behind plain function objects, so callers can be given other
 * functions in its place. Both runners share RunProgram, which blocks the calling thread with a
 * limit on each wait.
 */
#include "desktops/program_runner.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QStringList>

namespace orvenda {
namespace {

// Runs program and waits for it; returns its exit code or -1. Its standard output goes to out
// when one is given, else to ours.
int RunProgram(const std::string& program, const std::vector<std::string>& args, std::string* out) {
    QStringList list;
    for (const auto& a : args)
        list << QString::fromUtf8(a.data(), qsizetype(a.size()));
    QProcess process;
    process.setProcessChannelMode(out ? QProcess::ForwardedErrorChannel
                                      : QProcess::ForwardedChannels);
    // Opened for reading only: nothing is written to the program's input.
    process.start(QString::fromStdString(program), list, QIODevice::ReadOnly);
    if (!process.waitForStarted(5000))
        return -1;
    if (!process.waitForFinished(15000)) {
        process.kill();
        // Gives the killed process a second to end before the QProcess object is destroyed.
        process.waitForFinished(1000);
        return -1;
    }
    // QProcess collects the output while waiting, so it can be read whole after the end.
    if (out)
        *out = process.readAllStandardOutput().toStdString();
    // The exit code means nothing after a crash, so that case becomes -1.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

ProgramRunner ProcessRunner() {
    return [](const std::string& program, const std::vector<std::string>& args) {
        return RunProgram(program, args, nullptr);
    };
}

ProgramOutput ProcessOutput() {
    return [](const std::string& program,
              const std::vector<std::string>& args) -> std::optional<std::string> {
        std::string out;
        // Output of a failed program is dropped, even when it wrote some.
        if (RunProgram(program, args, &out) != 0)
            return std::nullopt;
        return out;
    };
}

ProgramFinder PathFinder() {
    return [](const std::string& program) {
        return !QStandardPaths::findExecutable(QString::fromStdString(program)).isEmpty();
    };
}

} // namespace orvenda
