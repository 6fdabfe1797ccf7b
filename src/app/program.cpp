#include "app/program.h"

#include "session/desktop_session.h"

#include "app/lock_watch.h"
#include "app/metered_watch.h"
#include "app/monitor_watch.h"
#include "app/orvenda_application.h"
#include "app/session_end.h"
#include "app/single_instance.h"
#include "app/wake_watch.h"
#include "catalogue/wallpaper_layouts.h"
#include "composer/wallpaper_composer.h"
#include "controls/control_accessibility.h"
#include "controls/orvenda_resources.h"
#include "desktops/desktop_factory.h"
#include "desktops/wallpaper_error_notice.h"
#include "desktops/wallpaper_setter.h"
#include "platform/data_files.h"
#include "platform/environment.h"
#include "platform/picture_cache.h"
#include "session/composer_link.h"
#include "session/startup.h"
#include "settings/save_load.h"
#include "ui/notice_box.h"
#include "ui/options_window.h"
#include "ui/tray_icon.h"
#include "ui/web_links.h"
#include "ui/webcam_menus.h"
#include "ui/window_behaviour.h"
#include "ui/window_wiring.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QSessionManager>
#include <QTime>
#include <QUrl>
#include <iostream>

#include <malloc.h>

namespace orvenda {

namespace {

// How an exit answer names what became of the wallpaper (kExitOutcomes).
const char* ExitOutcomeWord(RestoreOutcome outcome) {
    switch (outcome) {
    case RestoreOutcome::Restored:
        return "restored";
    case RestoreOutcome::NothingNoted:
        return "nothing-noted";
    case RestoreOutcome::NotRestored:
        break;
    }
    return "not-restored";
}

// How long the composer's working memory stays after a composition.
constexpr int kMemoryReleaseMs = 20'000;

} // namespace

Q_LOGGING_CATEGORY(lcProgram, "orvenda.program", QtWarningMsg)

Program::Program(OrvendaApplication& app, const CommandLine& commandLine)
    : app_(app), commandLine_(commandLine) {}

Program::~Program() = default;

bool Program::Start() {
    InitOrvendaResources();
    InstallControlAccessibility();
    try {
        wallpaper_ =
            PrepareDesktopSession(settings_, SessionRun::TrayProgram, SessionInputsOfProcess());
    } catch (const std::exception& e) {
        ShowStartupError(e.what());
        return false;
    }
    catalogue_ = ReadMendedCatalogue(settings_, std::cerr);
    health_ = std::make_unique<WebcamHealth>(settings_.DataFolder + kWebcamHealthFileName);
    health_->Load();

    composer_ = std::make_unique<WallpaperComposer>(settings_, screen_, *wallpaper_);
    memoryRelease_.setSingleShot(true);
    memoryRelease_.setInterval(kMemoryReleaseMs);
    QObject::connect(&memoryRelease_, &QTimer::timeout, [this] {
        composer_->ReleaseMemory();
        ::malloc_trim(0);
    });
    composerLink_ = std::make_unique<ComposerLink>(*composer_, [this] {
        // From the first request on, not the last: rounds every few seconds that compose
        // nothing new would otherwise keep the memory for good.
        if (!memoryRelease_.isActive())
            memoryRelease_.start();
    });
    window_ = std::make_unique<OptionsWindow>(settings_, catalogue_, *health_);
    PrepareWindow();
    engine_ = std::make_unique<RefreshEngine>(settings_, *window_, *composerLink_, *launcher_,
                                              ticks_, catalogue_, health_.get());
    engine_->SetDaylightClock(SystemWallClock());
    menus_ = WireOptionsWindow(*window_, *engine_, settings_, catalogue_, *health_, [this] {
        SaveSettings(settings_,
                     CurrentAutostartEntry(CurrentEnvironment(), PasswordDatabaseHome()));
    });

    wake_ = std::make_unique<SessionWakeWatch>();
    ConnectWakeSource(*wake_, *engine_);
    // Before the first round: a session locked at start downloads nothing.
    lock_ = std::make_unique<SessionLockWatch>();
    ConnectLockSource(*lock_, *engine_);
    metered_ = std::make_unique<NetworkMeteredWatch>();
    ConnectMeteredSource(*metered_, *engine_);

    ShowSettingsAndRefresh();
    // Other monitors: while the window is on the screen, OK or the next round composes for
    // them; out of sight (hidden, minimised, on another desktop) rounds may not come for
    // minutes, so at once. The composer makes nothing while no slot has a picture.
    monitorWatch_ = std::make_unique<MonitorWatch>([this] {
        const bool later = window_->IsWindowOnScreen();
        qCDebug(lcProgram, "monitors changed: %s",
                later ? "the next round composes" : "composing now");
        if (later)
            return;
        try {
            composerLink_->ComposeWallpaper(settings_.Layout, false);
        } catch (const std::exception& e) {
            window_->HandleException(e);
        }
    });
    InstallTray();
    InstallWindowBehaviour();
    InstallSessionEnd();
    if (window_->ShowsAtStart())
        window_->show();
    return true;
}

void Program::PrepareWindow() {
    window_->SetStartHidden(commandLine_.hide);
    OptionsWindow* window = window_.get();
    // An exception that escapes an event handler ends nothing: the window logs it, and tells
    // the user once of one they can act on.
    auto appException = [window](const std::exception& e) { window->HandleException(e); };
    app_.SetExceptionHandler(appException);
    launcher_ = std::make_unique<WorkerLauncher>(appException);
    wallpaperBox_ =
        std::make_unique<NoticeBox>(window, QCoreApplication::translate("Program", "Error"));
    const QString homePage = BuiltWebLinks().HomePageAddress;
    const std::string reportTo =
        homePage.isEmpty()
            ? QCoreApplication::translate("Program",
                                          "whoever gave you Orvenda (for a Debian package, its "
                                          "maintainer, whom \"apt show orvenda\" names)")
                  .toStdString()
            : homePage.toStdString();
    wallpaperNotice_ = std::make_unique<WallpaperErrorNotice>(
        SessionDesktopFacts(CurrentEnvironment(), reportTo),
        [this] { return wallpaper_->DesktopInUse(); },
        [box = wallpaperBox_.get()](const std::string& text) {
            box->Show(QString::fromStdString(text));
        },
        [this] {
            if (tray_)
                tray_->ShowRenewed(SlotCountOf(settings_.Layout), QTime::currentTime());
        });
    wallpaper_->SetErrorReporter(wallpaperNotice_.get());
}

void Program::ShowSettingsAndRefresh() {
    window_->ApplySettingsToWindow();
    if (AllPicturesPresent(settings_.DataFolder, settings_.Layout, SlotCountOf(settings_.Layout))) {
        try {
            composerLink_->ComposeWallpaper(settings_.Layout, false);
        } catch (const std::exception& e) {
            qCWarning(lcProgram, "composing the cached pictures: %s", e.what());
        }
    }
    engine_->StartRefreshRound();
}

void Program::ShowStartupError(const std::string& message) {
    std::cerr << "orvenda: " << message << std::endl;
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        QMessageBox::critical(nullptr, QStringLiteral("Orvenda"), QString::fromStdString(message));
}

Program::InstanceClaim Program::ClaimInstance() {
    try {
        instance_ = std::make_unique<SingleInstance>(UserInstancePaths(CurrentEnvironment()));
        const char* command = commandLine_.hide ? kPingCommand : kShowCommand;
        if (instance_->ClaimOrForward(command) == SingleInstance::Claim::Forwarded) {
            qCInfo(lcProgram, "another copy runs; handed over \"%s\"", command);
            instance_.reset();
            return InstanceClaim::HandedOver;
        }
    } catch (const std::exception& e) {
        ShowStartupError(e.what());
        return InstanceClaim::Failed;
    }
    QObject::connect(instance_.get(), &SingleInstance::ShowRequested, [this] { ShowWindow(); });
    QObject::connect(instance_.get(), &SingleInstance::RefreshRequested, [this] {
        if (!ended_ && engine_)
            engine_->RefreshNow();
    });
    QObject::connect(instance_.get(), &SingleInstance::ExitRequested,
                     [this] { EndSession(false); });
    return InstanceClaim::Running;
}

void Program::InstallTray() {
    tray_ = std::make_unique<TrayIcon>();
    QObject::connect(tray_.get(), &TrayIcon::ShowRequested, [this] { ShowWindow(); });
    QObject::connect(tray_.get(), &TrayIcon::RefreshRequested, [this] {
        if (!ended_)
            engine_->RefreshNow();
    });
    QObject::connect(tray_.get(), &TrayIcon::AboutRequested, [this] { OpenAbout(); });
    QObject::connect(tray_.get(), &TrayIcon::CloseRequested,
                     [this] { behaviour_->ConfirmClose(); });
    QObject::connect(tray_.get(), &TrayIcon::HostAvailabilityChanged, [](bool available) {
        qCInfo(lcProgram, "tray host %s", available ? "available" : "gone");
    });
    tray_->ShowIcon();
}

void Program::InstallWindowBehaviour() {
    WindowBehaviourHooks hooks;
    hooks.CanHide = [] { return TrayIcon::HostAvailable(); };
    hooks.HideWindow = [this] { window_->hide(); };
    hooks.ExitConfirmed = [this] { ExitConfirmed(); };
    behaviour_ = new WindowBehaviour(window_.get(), std::move(hooks));
}

void Program::InstallSessionEnd() {
    sessionEnd_ = std::make_unique<SessionEnd>();
    QObject::connect(sessionEnd_.get(), &SessionEnd::EndRequested, [this](int number) {
        qCInfo(lcProgram, "signal %d: ending", number);
        EndSession(true);
    });
    // The autostart entry starts the program; a session manager that restarted it as well
    // would make a second copy.
    auto never = [](QSessionManager& manager) {
        manager.setRestartHint(QSessionManager::RestartNever);
    };
    QObject::connect(&app_, &QGuiApplication::saveStateRequest, never);
    QObject::connect(&app_, &QGuiApplication::commitDataRequest,
                     [this, never](QSessionManager& manager) {
                         never(manager);
                         EndSession(true);
                     });
}

void Program::ShowWindow() {
    if (ended_)
        return;
    qCInfo(lcProgram, "showing the window");
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void Program::OpenAbout() {
    // As the window's home-page picture does: the home page, or the About box without one.
    window_->OpenHomePage();
}

std::string Program::TrySaveSettings() {
    try {
        SaveSettings(settings_,
                     CurrentAutostartEntry(CurrentEnvironment(), PasswordDatabaseHome()));
        return {};
    } catch (const std::exception& e) {
        return e.what();
    }
}

void Program::ExitConfirmed() {
    if (ended_)
        return;
    // Saved before the icon goes: when the save fails the user sees why and still has the
    // icon and the window to try again.
    const std::string error = TrySaveSettings();
    if (!error.empty()) {
        qCWarning(lcProgram, "exit: %s", error.c_str());
        QMessageBox::critical(window_.get(), QCoreApplication::translate("Program", "Error"),
                              QString::fromStdString(error));
        return;
    }
    Finish();
}

void Program::EndSession(bool save) {
    if (ended_)
        return;
    if (save) {
        // Nobody is there to ask at the end of a session: a failed save is only logged.
        const std::string error = TrySaveSettings();
        if (!error.empty())
            qCWarning(lcProgram, "end of session: %s", error.c_str());
    }
    Finish();
}

void Program::Finish() {
    ended_ = true;
    if (launcher_)
        launcher_->Shutdown();
    if (engine_)
        engine_->StopTimer();
    if (tray_)
        tray_->HideIcon();
    RestoreOutcome restored = RestoreOutcome::NothingNoted;
    if (wallpaper_) {
        try {
            restored = wallpaper_->RestoreUserWallpaper();
        } catch (const std::exception& e) {
            restored = RestoreOutcome::NotRestored;
            qCWarning(lcProgram, "restoring the wallpaper: %s", e.what());
        }
    }
    if (restored == RestoreOutcome::NothingNoted)
        qCInfo(lcProgram, "no wallpaper of the user's was noted: nothing to put back");
    if (instance_)
        instance_->SetExitOutcome(ExitOutcomeWord(restored));
    if (behaviour_)
        window_->removeEventFilter(behaviour_);
    // exit(), not quit(): quit() would first try to close the windows, and leaves any modal
    // box (the exit question) open; exit() ends every event loop.
    QCoreApplication::exit(0);
}

} // namespace orvenda
