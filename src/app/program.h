#pragma once

#include "app/qt_screen_size.h"
#include "catalogue/webcam_catalogue.h"
#include "catalogue/webcam_health.h"
#include "engine/refresh_engine.h"
#include "engine/worker_launcher.h"
#include "platform/tick_count.h"
#include "session/command_line.h"
#include "settings/settings.h"

#include <QTimer>

#include <memory>

namespace orvenda {

class ComposerLink;
class MonitorWatch;
class WallpaperSetter;
class OrvendaApplication;
class SessionEnd;
class SingleInstance;
class OptionsWindow;
class TrayIcon;
class WallpaperComposer;
class NoticeBox;
class WallpaperErrorNotice;
class WakeSource;
class LockSource;
class MeteredSource;
class WebcamMenus;
class WindowBehaviour;

// The application object: owns the program's state and its parts, and starts them in order.
class Program {
public:
    Program(OrvendaApplication& app, const CommandLine& commandLine);
    ~Program();

    enum class InstanceClaim { Running, HandedOver, Failed };
    // Before Start: becomes the user's one running copy, or hands the start to the copy that
    // already runs (it shows its window; a start with "/hide" asks nothing of it).
    InstanceClaim ClaimInstance();

    // Prepares the data folder and settings, creates the window and starts the first refresh.
    // False after a start-up error, which has been shown to the user.
    bool Start();

    // The ways out. ExitConfirmed: the user answered Yes; EndSession: a request from outside
    // (the session manager, a signal, "--exit"), which asks nothing and saves when save is set.
    // Both end the program once the cleanup is done; a save that fails after Yes is shown and
    // the program goes on.
    void ExitConfirmed();
    void EndSession(bool save);
    bool Ended() const { return ended_; }

private:
    void PrepareWindow();
    void ShowSettingsAndRefresh();
    void ShowStartupError(const std::string& message);

    void InstallTray();
    void InstallWindowBehaviour();
    void InstallSessionEnd();
    void ShowWindow();
    void OpenAbout();
    // Writes settings.ini and the autostart entry; the error's message, empty on success.
    std::string TrySaveSettings();
    // The exit point: no download completion runs any more, the tray icon goes, the user's
    // wallpaper comes back and the event loop ends.
    void Finish();

    OrvendaApplication& app_;
    CommandLine commandLine_;
    Settings settings_;
    // The shipped catalogue until Start reads the user's webcams.ini into it.
    WebcamCatalogue catalogue_ = WebcamCatalogue::Shipped();
    std::unique_ptr<WebcamHealth> health_;
    MonotonicTickSource ticks_;
    QtScreenSize screen_;
    std::unique_ptr<WallpaperSetter> wallpaper_;
    std::unique_ptr<WallpaperComposer> composer_;
    std::unique_ptr<ComposerLink> composerLink_;
    std::unique_ptr<WorkerLauncher> launcher_;
    std::unique_ptr<OptionsWindow> window_;
    std::unique_ptr<NoticeBox> wallpaperBox_;
    std::unique_ptr<WallpaperErrorNotice> wallpaperNotice_;
    std::unique_ptr<RefreshEngine> engine_;
    WebcamMenus* menus_ = nullptr; // owned by the window
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<TrayIcon> tray_;
    std::unique_ptr<MonitorWatch> monitorWatch_;
    // Gives the composer's working memory and malloc's free memory back once no composition
    // has been asked for a while: with refresh times of minutes it would sit unused.
    QTimer memoryRelease_;
    WindowBehaviour* behaviour_ = nullptr; // owned by the window
    std::unique_ptr<SessionEnd> sessionEnd_;
    std::unique_ptr<WakeSource> wake_;
    std::unique_ptr<LockSource> lock_;
    std::unique_ptr<MeteredSource> metered_;
    bool ended_ = false;
};

} // namespace orvenda
