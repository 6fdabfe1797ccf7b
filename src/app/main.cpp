#include "app/check_webcams.h"
#include "app/command_line.h"
#include "app/orvenda_application.h"
#include "app/program.h"
#include "app/run_once.h"
#include "app/single_instance.h"

#include "app/startup.h"
#include "catalogue/webcam_table.h"
#include "platform/data_files.h"
#include "platform/data_folder.h"
#include <QGuiApplication>
#include <QLoggingCategory>

#include <iostream>

#include <unistd.h>

namespace {

// The address check runs without a display: the data folder is only looked up for the user's
// webcams.ini, never created.
int RunWebcamCheck(const std::string& list) {
    using namespace orvenda;
    const auto indices = ParseWebcamIndexList(list);
    if (!indices) {
        std::cerr << "orvenda: --check-webcams takes row numbers from 0 to " << WebcamCount - 1
                  << ", separated by commas, not \"" << list << "\"\n";
        return 2;
    }
    WebcamAddresses addresses;
    try {
        const std::string file = UserDataFolder(CurrentEnvironment(), PasswordDatabaseHome()) +
                                 kDataFolderName + "/" + kWebcamsFileName;
        for (const std::string& warning : addresses.ApplyFile(file))
            std::cerr << "orvenda: " << file << ": " << warning << '\n';
    } catch (const std::exception&) {
        // No home folder: the table's own addresses are checked.
    }
    WebcamCheckOptions options;
    if (::isatty(STDERR_FILENO))
        options.progress = &std::cerr;
    try {
        return CheckWebcams(*indices, addresses, options, std::cout);
    } catch (const std::exception& e) {
        std::cerr << "orvenda: " << e.what() << '\n';
        return 2;
    }
}

// Whether the user's running copy answers on its socket.
bool AnotherCopyRuns() {
    using namespace orvenda;
    try {
        const InstancePaths paths = UserInstancePaths(CurrentEnvironment());
        return AskRunningCopy(paths.socket, kPingCommand, 3000).connected;
    } catch (const std::exception&) {
        return false; // no private folder for the socket: no copy can be listening there
    }
}

} // namespace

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
    if (commandLine.checkWebcams)
        return RunWebcamCheck(commandLine.webcamList);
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
        // Every message of the program's own categories (orvenda.program, orvenda.download,
        // orvenda.wallpaper, orvenda.window, orvenda.controls), debug and info included.
        QLoggingCategory::setFilterRules(QStringLiteral("orvenda.*=true"));
        qSetMessagePattern(QStringLiteral("%{time hh:mm:ss.zzz} %{category}: %{message}"));
    }

    // Without any display Qt would abort with its own message; say plainly what is missing.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::cerr << "orvenda: no display to run on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n";
        return 1;
    }

    if (commandLine.once) {
        QGuiApplication onceApp(argc, argv); // the screen's size, and no window
        return RunOnce(AnotherCopyRuns, std::cout, std::cerr);
    }

    OrvendaApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvenda"));
    // No display name: desktops would append it to every window title ("Confirm — Orvenda"),
    // and the options window's title is exactly "Orvenda <version>".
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
