#include "app/app_translations.h"
#include "app/orvenda_application.h"
#include "app/program.h"
#include "app/qt_screen_size.h"
#include "app/single_instance.h"
#include "session/check_webcams.h"
#include "session/command_line.h"
#include "session/run_once.h"

#include "catalogue/webcam_addresses.h"
#include "catalogue/webcam_health.h"
#include "platform/data_files.h"
#include "platform/data_folder.h"
#include "platform/terminal_text.h"
#include "session/startup.h"
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace {

// A command line that is refused: what is wrong, then how it is used.
int Refuse(const std::string& why) {
    std::cerr << "orvenda: " << orvenda::EscapedForTerminal(why) << "\n\n"
              << orvenda::UsageText("orvenda");
    return orvenda::kUsageStatus;
}

// The address check runs without a display: the data folder is only looked up for the user's
// webcams.ini and the webcams' health record, never created.
int RunWebcamCheck(const orvenda::CommandLine& commandLine) {
    using namespace orvenda;
    const std::string& list = commandLine.webcamList;
    WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    std::string dataFolder;
    try {
        dataFolder = ProgramDataFolder(CurrentEnvironment(), PasswordDatabaseHome());
        const std::string file = dataFolder + kWebcamsFileName;
        for (const std::string& warning : ApplyUserWebcamsFile(catalogue, file))
            std::cerr << "orvenda: " << EscapedForTerminal(file) << ": " << warning << '\n';
    } catch (const std::exception&) {
        // No home folder: the catalogue's own addresses are checked, and nothing is noted.
    }
    const auto indices = ParseWebcamIndexList(list, catalogue);
    if (!indices || (commandLine.webcamListGiven && list.empty()))
        return Refuse(QCoreApplication::translate("Main",
                                                  "--check-webcams takes row numbers of the "
                                                  "catalogue, from 0 to %1, separated by "
                                                  "commas, not \"%2\"")
                          .arg(catalogue.Rows().back().Index)
                          .arg(QString::fromStdString(list))
                          .toStdString());
    std::error_code ec;
    const bool keepRecord = !dataFolder.empty() && std::filesystem::is_directory(dataFolder, ec);
    WebcamHealth health(keepRecord ? dataFolder + kWebcamHealthFileName : std::string());
    health.Load();
    WebcamCheckOptions options;
    if (::isatty(STDERR_FILENO))
        options.progress = &std::cerr;
    auto stop = std::make_shared<std::atomic<bool>>(false);
    options.http.stop = stop;
    // Ctrl+C, SIGTERM or SIGHUP end the check early, not the process: the downloads under way
    // stop, what is known is printed and noted, and the scratch folder goes.
    sigset_t signals;
    sigemptyset(&signals);
    for (const int number : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&signals, number);
    ::pthread_sigmask(SIG_BLOCK, &signals, nullptr); // the workers inherit the mask
    std::atomic<bool> finished{false};
    std::atomic<int> caught{0};
    std::thread watcher([&] {
        const timespec wait{0, 100'000'000};
        while (!finished) {
            const int number = ::sigtimedwait(&signals, nullptr, &wait);
            if (number > 0) {
                caught = number;
                *stop = true;
                return;
            }
        }
    });
    int result = 2;
    try {
        result = CheckWebcams(*indices, catalogue, options, std::cout, &health);
    } catch (const std::exception& e) {
        std::cerr << "orvenda: " << e.what() << '\n';
    }
    finished = true;
    watcher.join();
    try {
        health.Save();
    } catch (const std::exception& e) {
        std::cerr << "orvenda: " << e.what() << '\n';
        result = 2;
    }
    return caught ? 128 + caught : result;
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

// The ways of running that need no window: a refused command line, --help, --version, the
// webcam check, and the requests to the running copy; also the refusal to start without any
// display. Their exit status, or none when the program goes on.
std::optional<int> RunWithoutWindow(const orvenda::CommandLine& commandLine) {
    using namespace orvenda;
    if (!commandLine.error.empty())
        return Refuse(commandLine.error);
    if (commandLine.help) {
        std::cout << UsageText("orvenda");
        return 0;
    }
    if (commandLine.version) {
        std::cout << "orvenda " ORVENDA_VERSION "\n";
        return 0;
    }
    if (commandLine.checkWebcams)
        return RunWebcamCheck(commandLine);
    if (commandLine.exit) {
        try {
            return RequestExitOfRunningCopy(UserInstancePaths(CurrentEnvironment()), std::cout,
                                            std::cerr);
        } catch (const std::exception& e) {
            std::cerr << "orvenda: " << e.what() << "\n";
            return 1;
        }
    }
    if (commandLine.refresh || commandLine.show) {
        try {
            return SendToRunningCopy(UserInstancePaths(CurrentEnvironment()),
                                     commandLine.refresh ? kRefreshCommand : kShowCommand,
                                     std::cerr);
        } catch (const std::exception& e) {
            std::cerr << "orvenda: " << e.what() << "\n";
            return 1;
        }
    }
    // Without any display Qt would abort with its own message; say plainly what is missing.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::cerr << "orvenda: "
                  << QCoreApplication::translate(
                         "Main",
                         "no display to run on (neither DISPLAY nor WAYLAND_DISPLAY is set)")
                         .toStdString()
                  << '\n';
        return 1;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    using namespace orvenda;
    // Each download thread would otherwise get a malloc arena of its own, whose freed memory
    // stays with the process; two arenas serve a handful of downloads at a time.
    ::mallopt(M_ARENA_MAX, 2);
    CommandLine commandLine;
    {
        // What is printed before the window's application object exists (the usage, a refused
        // command line) speaks the user's language too; this object lives only for that.
        QCoreApplication textApp(argc, argv);
        InstallTranslations(textApp);
        commandLine = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        if (const std::optional<int> status = RunWithoutWindow(commandLine))
            return *status;
    }
    if (commandLine.verbose) {
        // Every message of the program's own categories (orvenda.program, orvenda.download,
        // orvenda.wallpaper, orvenda.window, orvenda.controls), debug and info included.
        QLoggingCategory::setFilterRules(QStringLiteral("orvenda.*=true"));
        qSetMessagePattern(QStringLiteral("%{time hh:mm:ss.zzz} %{category}: %{message}"));
    }

    if (commandLine.once) {
        std::optional<SingleRoundClaim> claim;
        try {
            claim.emplace(UserInstancePaths(CurrentEnvironment()));
        } catch (const std::exception&) {
            // No private folder: nothing to claim, and the round goes as it would have.
        }
        if (claim && claim->HeldElsewhere()) {
            std::cerr << "orvenda: another --once"
                      << (claim->Holder() > 0 ? " (process " + std::to_string(claim->Holder()) + ")"
                                              : std::string())
                      << " is renewing the pictures; this one did nothing\n";
            return 1;
        }
        QGuiApplication onceApp(argc, argv); // the screen's size, and no window
        const QtScreenSize screen;
        return RunOnce(SessionInputsOfProcess(), screen, AnotherCopyRuns, std::cout, std::cerr);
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
