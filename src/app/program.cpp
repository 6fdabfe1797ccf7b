#include "app/program.h"

#include "app/composer_link.h"
#include "app/orvenda_application.h"
#include "app/startup.h"
#include "controls/orvenda_resources.h"
#include "platform/environment.h"
#include "platform/picture_cache.h"
#include "ui/tfrm_webcam.h"
#include "ui/wallpaper_error_box.h"
#include "ui/webcam_menus.h"
#include "wallpaper/desktops/desktop_factory.h"
#include "wallpaper/wallpaper_composer.h"
#include "wallpaper/wallpaper_setter.h"

#include <QMessageBox>
#include <iostream>

namespace orvenda {

Program::Program(OrvendaApplication& app, const CommandLine& commandLine)
    : app_(app), commandLine_(commandLine) {}

Program::~Program() = default;

bool Program::Start() {
    InitOrvendaResources();
    try {
        const Environment env = CurrentEnvironment();
        const HomeLookup home = PasswordDatabaseHome();
        LoadAtStartup(
            settings_, env, home, [&] { return CurrentAutostartEntry(env, home); },
            [&] {
                wallpaper_ = std::make_unique<DesktopWallpaper>(
                    settings_,
                    MakeDesktopWallpaper(env, DesktopContext{settings_.DataFolder, QtScreenNames}));
                wallpaper_->KeepUserWallpaper();
            });
    } catch (const std::exception& e) {
        ShowStartupError(e.what());
        return false;
    }
    const std::string webcamsFile = settings_.DataFolder + kWebcamsFileName;
    for (const std::string& warning : addresses_.ApplyFile(webcamsFile))
        std::cerr << "orvenda: " << webcamsFile << ": " << warning << std::endl;

    composer_ = std::make_unique<WallpaperComposer>(settings_, screen_, *wallpaper_);
    composerLink_ = std::make_unique<ComposerLink>(*composer_);
    frmWebcam_ = std::make_unique<TfrmWebcam>(settings_);
    FormCreate();
    engine_ = std::make_unique<RefreshEngine>(settings_, *frmWebcam_, *composerLink_, *launcher_,
                                              ticks_, addresses_);
    frmWebcam_->SetTimerHandler([this] { engine_->TimerWallpaperTimer(); });
    WebcamMenuHooks hooks;
    hooks.DownloadSlot = [this](int slot, int index) { engine_->DownloadSlot(slot, index); };
    frmWebcam_->AddCaptionHooks(hooks);
    menus_ = std::make_unique<WebcamMenus>(settings_, hooks, frmWebcam_.get());
    frmWebcam_->SetMenus(menus_.get());
    WindowHooks windowHooks;
    windowHooks.StartRefreshRound = [this] { engine_->StartRefreshRound(); };
    windowHooks.DownloadSlot = [this](int slot, int index) { engine_->DownloadSlot(slot, index); };
    windowHooks.ComposeWallpaper = [this](int layout, bool always) {
        composerLink_->ComposeWallpaper(layout, always);
    };
    windowHooks.StatusOf = [this](int layout, int slot) { return engine_->StatusOf(layout, slot); };
    frmWebcam_->SetHooks(std::move(windowHooks));

    AfterFormCreated();
    if (frmWebcam_->ShowMainForm())
        frmWebcam_->show();
    return true;
}

void Program::FormCreate() {
    frmWebcam_->FormCreate(commandLine_.hide);
    TfrmWebcam* window = frmWebcam_.get();
    auto appException = [window](const std::exception& e) { window->AppException(e); };
    app_.SetExceptionHandler(appException);
    launcher_ = std::make_unique<ThreadHttpLauncher>(appException);
    errorBox_ = std::make_unique<WallpaperErrorBox>(window);
    wallpaper_->SetErrorReporter(errorBox_.get());
}

void Program::AfterFormCreated() {
    menus_->BuildWebcamMenu();
    frmWebcam_->ApplySettingsToWindow();
    if (AllPicturesPresent(settings_.DataFolder, settings_.Frames)) {
        try {
            composer_->ComposeWallpaper(settings_.Frames);
        } catch (const std::exception& e) {
            frmWebcam_->AppException(e);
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

} // namespace orvenda
