#include "app/command_line.h"
#include "app/orvenda_application.h"
#include "app/program.h"
#include "app/single_instance.h"

#include <QLoggingCategory>
#include <iostream>

int main(int argc, char** argv) {
    using namespace orvenda;
    const CommandLine commandLine =
        ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (commandLine.help) {
        std::cout << UsageText("orvenda");
        return 0;
    }
    if (commandLine.version) {
        std::cout << "orvenda " ORVENDA_VERSION "\n";
        return 0;
    }
    if (commandLine.exit) {
        try {
            return RequestExitOfRunningCopy(UserInstancePaths(CurrentEnvironment()), std::cout,
                                            std::cerr);
        } catch (const std::exception& e) {
            std::cerr << "orvenda: " << e.what() << "\n";
            return 1;
        }
    }
    if (commandLine.verbose) {
        QLoggingCategory::setFilterRules(QStringLiteral("orvenda.*.info=true"));
        qSetMessagePattern(QStringLiteral("%{time hh:mm:ss.zzz} %{category}: %{message}"));
    }

    // Without any display Qt would abort with its own message; say plainly what is missing.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::cerr << "orvenda: no display to run on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n";
        return 1;
    }

    OrvendaApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvenda"));
    // No display name: Qt would append it to every window title ("Confirm — Orvenda").
    QApplication::setApplicationVersion(QStringLiteral(ORVENDA_VERSION));
    QApplication::setQuitOnLastWindowClosed(false); // it lives in the tray

    Program program(app, commandLine);
    switch (program.ClaimInstance()) {
    case Program::InstanceClaim::HandedOver:
        return 0;
    case Program::InstanceClaim::Failed:
        return 1;
    case Program::InstanceClaim::Running:
        break;
    }
    if (!program.Start())
        return 1;
    return app.exec();
}
