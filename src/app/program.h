#pragma once

#include "app/command_line.h"
#include "app/qt_screen_size.h"
#include "catalogue/webcam_addresses.h"
#include "engine/refresh_engine.h"
#include "engine/thread_http_launcher.h"
#include "platform/tick_count.h"
#include "settings/settings.h"

#include <memory>

namespace orvenda {

class ComposerLink;
class DesktopWallpaper;
class OrvendaApplication;
class TfrmWebcam;
class WallpaperComposer;
class WallpaperErrorBox;
class WebcamMenus;

// The application object: owns the program's state and its parts, and starts them in order.
class Program {
public:
    Program(OrvendaApplication& app, const CommandLine& commandLine);
    ~Program();

    // Prepares the data folder and settings, creates the window and starts the first refresh.
    // False after a start-up error, which has been shown to the user.
    bool Start();

private:
    void FormCreate();
    void AfterFormCreated();
    void ShowStartupError(const std::string& message);

    OrvendaApplication& app_;
    CommandLine commandLine_;
    Settings settings_;
    WebcamAddresses addresses_;
    MonotonicTickSource ticks_;
    QtScreenSize screen_;
    std::unique_ptr<DesktopWallpaper> wallpaper_;
    std::unique_ptr<WallpaperComposer> composer_;
    std::unique_ptr<ComposerLink> composerLink_;
    std::unique_ptr<ThreadHttpLauncher> launcher_;
    std::unique_ptr<TfrmWebcam> frmWebcam_;
    std::unique_ptr<WallpaperErrorBox> errorBox_;
    std::unique_ptr<RefreshEngine> engine_;
    std::unique_ptr<WebcamMenus> menus_;
};

} // namespace orvenda
