#include "fakes/program_runner.h"

#include <QProcess>

namespace orvenda::test {

ProgramRun RunProgram(const QString& binary, const ProgramOptions& options) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!options.home.empty()) {
        env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(options.home + "data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"),
                   QString::fromStdString(options.home + "config"));
    }
    for (const QString& key : options.unset)
        env.remove(key);
    for (const QString& key : options.extra.keys())
        env.insert(key, options.extra.value(key));

    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (options.isolateNetwork)
        process.start(QStringLiteral("unshare"),
                      QStringList{QStringLiteral("--net"), binary} + options.args);
    else
        process.start(binary, options.args);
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

bool CanIsolateNetwork() {
    return QProcess::execute(QStringLiteral("unshare"),
                             {QStringLiteral("--net"), QStringLiteral("true")}) == 0;
}

} // namespace orvenda::test
