/*
 * Builds the two callables through which a desktop backend starts programs and looks them up.
 * Neither lambda captures anything, so a returned object carries no state from one call to the
 * next.
 */
#include "wallpaper/desktops/program_runner.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QStringList>

namespace orvenda {

ProgramRunner ProcessRunner() {
    return [](const std::string& program, const std::vector<std::string>& args) {
        QStringList list;
        for (const auto& a : args)
            list << QString::fromUtf8(a.data(), qsizetype(a.size()));
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(QString::fromStdString(program), list, QIODevice::ReadOnly);
        if (!process.waitForStarted(5000))
            return -1;
        // This wait has its own budget after the start's 5 seconds, so a caller can be blocked for
        // about 20 seconds, plus one for collecting a killed child.
        if (!process.waitForFinished(15000)) {
            process.kill();
            process.waitForFinished(1000);
            return -1;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    };
}

ProgramFinder PathFinder() {
    return [](const std::string& program) {
        return !QStandardPaths::findExecutable(QString::fromStdString(program)).isEmpty();
    };
}

} // namespace orvenda
