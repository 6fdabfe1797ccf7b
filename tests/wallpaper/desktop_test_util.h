// Helpers for the setter tests: running programs with an argument vector and a chosen
// environment, and starting private X and D-Bus servers.
#pragma once

#include "fakes/qt_test_app.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QStringList>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// A server process that prints one line when it is ready (its display number or bus
// address) and is ended when this object goes away.
class ServerProcess {
public:
    ServerProcess(const std::string& program, const std::vector<std::string>& args,
                  const std::map<std::string, std::string>& env = {}) {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        for (const auto& [k, v] : env)
            e.insert(Q(k), Q(v));
        QStringList list;
        for (const auto& a : args)
            list << Q(a);
        process_.setProcessEnvironment(e);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(Q(program), list);
        if (!process_.waitForStarted(10000))
            return;
        while (!process_.canReadLine() && process_.state() == QProcess::Running)
            if (!process_.waitForReadyRead(15000))
                break;
        line_ = process_.readLine().trimmed().toStdString();
    }
    ~ServerProcess() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(5000)) {
                process_.kill();
                process_.waitForFinished(2000);
            }
        }
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // The ready line, empty when the server did not come up.
    const std::string& line() const { return line_; }

private:
    QProcess process_;
    std::string line_;
};

// Qt's D-Bus and process classes want an application object.

} // namespace orvenda::test
