// Helpers for the setter tests: running programs with an argument vector and a chosen
// environment, and starting private X and D-Bus servers.
#pragma once

#include "fakes/qt_test_app.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

namespace orvenda::test {

inline QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

inline bool HaveProgram(const std::string& name) {
    return !QStandardPaths::findExecutable(Q(name)).isEmpty();
}

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs program with args; env entries replace or add variables, an empty value removes one.
inline RunResult Run(const std::string& program, const std::vector<std::string>& args,
                     const std::map<std::string, std::string>& env = {}) {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const auto& [k, v] : env) {
        if (v.empty())
            e.remove(Q(k));
        else
            e.insert(Q(k), Q(v));
    }
    QStringList list;
    for (const auto& a : args)
        list << Q(a);
    QProcess p;
    p.setProcessEnvironment(e);
    p.start(Q(program), list);
    RunResult r;
    if (!p.waitForStarted(10000) || !p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(2000);
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

// What program prints on standard output without its line ends; a failing run fails the test.
inline std::string OutputOf(const std::string& program, const std::vector<std::string>& args) {
    RunResult r = Run(program, args);
    EXPECT_EQ(r.exitCode, 0) << program << ": " << r.err;
    while (!r.out.empty() && r.out.back() == '\n')
        r.out.pop_back();
    return r.out;
}

// A server process, started in a process group of its own so that whatever it starts in turn
// (services a bus activates, a desktop's helpers) ends with it when this object goes away.
// With readyLine it must print one line when it is ready (its display number or bus address).
class ServerProcess {
public:
    ServerProcess(const std::string& program, const std::vector<std::string>& args,
                  const std::map<std::string, std::string>& env = {}, bool readyLine = true) {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        for (const auto& [k, v] : env)
            e.insert(Q(k), Q(v));
        QStringList list;
        for (const auto& a : args)
            list << Q(a);
        process_.setProcessEnvironment(e);
        process_.setProcessChannelMode(readyLine ? QProcess::SeparateChannels
                                                 : QProcess::ForwardedChannels);
        process_.setChildProcessModifier([] { setpgid(0, 0); });
        process_.start(Q(program), list);
        if (!process_.waitForStarted(10000))
            return;
        group_ = pid_t(process_.processId());
        if (!readyLine)
            return;
        while (!process_.canReadLine() && process_.state() == QProcess::Running)
            if (!process_.waitForReadyRead(15000))
                break;
        line_ = process_.readLine().trimmed().toStdString();
    }
    ~ServerProcess() {
        if (group_ > 0)
            kill(-group_, SIGTERM);
        if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(2000);
        }
        if (group_ > 0)
            kill(-group_, SIGKILL);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // The ready line, empty when the server did not come up.
    const std::string& line() const { return line_; }
    bool running() const { return process_.state() == QProcess::Running; }

private:
    QProcess process_;
    pid_t group_ = 0;
    std::string line_;
};

// An X server of its own with one screen of width x height in 24-bit colour, on a free display
// (-displayfd): ready when this returns, its display number is line(), empty when it failed.
inline std::unique_ptr<ServerProcess> StartXvfb(int width, int height) {
    return std::make_unique<ServerProcess>(
        "Xvfb",
        std::vector<std::string>{"-displayfd", "1", "-screen", "0",
                                 std::to_string(width) + "x" + std::to_string(height) + "x24",
                                 "-nolisten", "tcp", "-noreset"});
}

// Qt's D-Bus and process classes want an application object.

} // namespace orvenda::test
