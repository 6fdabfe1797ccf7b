#include "session/run_once.h"

#include "catalogue/webcam_catalogue.h"
#include "catalogue/webcam_health.h"
#include "composer/wallpaper_composer.h"
#include "desktops/wallpaper_setter.h"
#include "engine/refresh_engine.h"
#include "engine/worker_launcher.h"
#include "platform/data_files.h"
#include "platform/picture_cache.h"
#include "platform/tick_count.h"
#include "session/composer_link.h"
#include "session/desktop_session.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <map>

namespace orvenda {

namespace {

// No window: nothing is shown, and the engine is told so.
class NoWindow final : public RefreshView {
public:
    bool IsWindowVisible() const override { return false; }
    void SlotDownloadStarted(int, int, DownloadReason) override {}
    void SlotPictureArrived(int, int, const std::string&) override {}
    void SlotDownloadFailed(int, int, bool) override {}
};

// Passes downloads on and keeps how each ended; ends the event loop after the last one.
class CountingLauncher final : public DownloadLauncher {
public:
    CountingLauncher(DownloadLauncher& real, QEventLoop& loop) : real_(real), loop_(loop) {}
    void Start(const DownloadRequest& request, Completion done) override {
        ++started_;
        real_.Start(request, [this, done](const DownloadRequest& ended, const DownloadResult& how) {
            endings[ended.Slot] = how;
            // Counted even when what follows the download throws (composing on a full disk or
            // into a folder in the bitmap's place): the round must end all the same.
            struct Count {
                CountingLauncher& launcher;
                ~Count() {
                    if (++launcher.finished_ == launcher.started_)
                        launcher.loop_.quit();
                }
            } count{*this};
            done(ended, how);
        });
    }
    bool AllFinished() const { return finished_ == started_; }
    std::map<int, DownloadResult> endings; // by slot

private:
    DownloadLauncher& real_;
    QEventLoop& loop_;
    int started_ = 0;
    int finished_ = 0;
};

// The setter as the composer sees it, noting whether the desktop took a wallpaper.
class NotingSetter final : public SetWallpaperPort {
public:
    explicit NotingSetter(WallpaperSetter& wallpaper) : wallpaper_(wallpaper) {}
    bool SetWallpaper(const std::string& file, bool tile) override {
        const bool ok = wallpaper_.SetWallpaper(file, tile);
        set = set || ok;
        return ok;
    }
    bool set = false;

private:
    WallpaperSetter& wallpaper_;
};

std::string SlotLine(int slot, const std::string& caption, const DownloadResult* ended,
                     const SlotStatus* status) {
    std::string line = "slot " + std::to_string(slot) + ": " + caption + ": ";
    if (!ended)
        return line + (status && status->LastFailed ? status->Failure : "no answer");
    if (status && status->LastFailed && ended->outcome == DownloadOutcome::Complete)
        return line + status->Failure + " (HTTP " + std::to_string(ended->status) + ")";
    if (ended->outcome == DownloadOutcome::Complete)
        return line + (ended->notModified ? "unchanged" : "downloaded") + " (HTTP " +
               std::to_string(ended->status) + ")";
    return line + DownloadFailureText(*ended);
}

} // namespace

int RunOnce(const SessionInputs& inputs, const ScreenSizePort& screen,
            const std::function<bool()>& anotherCopyRuns, std::ostream& out, std::ostream& err) {
    if (anotherCopyRuns && anotherCopyRuns()) {
        err << "orvenda: another copy is running and owns the wallpaper; --once did nothing\n";
        return 1;
    }
    Settings settings;
    std::unique_ptr<WallpaperSetter> wallpaper;
    try {
        // The user's wallpaper is noted too, when the desktop first takes ours, so that a later
        // normal run can put it back.
        wallpaper = PrepareDesktopSession(settings, SessionRun::SingleRound, inputs);
    } catch (const std::exception& e) {
        err << "orvenda: " << e.what() << '\n';
        return 1;
    }
    const WebcamCatalogue catalogue = ReadMendedCatalogue(settings, err);
    WebcamHealth health(settings.DataFolder + kWebcamHealthFileName);
    health.Load();

    NotingSetter setter(*wallpaper);
    WallpaperComposer composer(settings, screen, setter);
    ComposerLink link(composer);
    NoWindow view;
    QEventLoop loop;
    WorkerLauncher threads(
        [&](const std::exception& e) { err << "orvenda: " << e.what() << '\n'; });
    CountingLauncher launcher(threads, loop);
    MonotonicTickSource ticks;
    RefreshEngine engine(settings, view, link, launcher, ticks, catalogue, &health);
    engine.SetDaylightClock(SystemWallClock());

    // A desktop still starting (a timer that fires at log-in) is waited for, a bounded time,
    // before anything is downloaded for it.
    if (wallpaper->DesktopStarting()) {
        QEventLoop wait;
        wallpaper->SetAfterDesktopChange([&] {
            if (!wallpaper->DesktopStarting())
                wait.quit();
        });
        wait.exec();
        wallpaper->SetAfterDesktopChange({});
    }

    const int layout = settings.Layout;
    engine.StartRefreshRound();
    if (!launcher.AllFinished())
        loop.exec(); // every download ends within its own time and size bounds

    // A desktop that refused the round's wallpaper is asked once more.
    try {
        if (!setter.set && engine.MayCompose(layout))
            composer.ComposeWallpaper(layout, Recompose::Always);
    } catch (const std::exception& e) {
        err << "orvenda: " << e.what() << '\n';
    }
    const WallpaperLayout* row = FindLayout(layout);
    for (int slot = 1; row && slot <= row->SlotCount(); ++slot) {
        const auto ended = launcher.endings.find(slot);
        std::string caption = engine.ShownCaption(layout, slot);
        if (caption.empty()) // a row webcams.ini no longer gives
            caption = "webcam " + std::to_string(settings.SlotWebcam[row->StoredSlot(slot)]);
        out << SlotLine(slot, caption, ended == launcher.endings.end() ? nullptr : &ended->second,
                        engine.StatusOf(layout, slot))
            << '\n';
    }
    out << (setter.set ? "wallpaper set: " + ReadyBitmapPath(settings.DataFolder)
                       : std::string("no wallpaper set"))
        << '\n';
    return setter.set ? 0 : 1;
}

} // namespace orvenda
