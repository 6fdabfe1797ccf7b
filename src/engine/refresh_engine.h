#pragma once

#include "catalogue/webcam_catalogue.h"
#include "catalogue/webcam_health.h"
#include "engine/freshness.h"
#include "engine/operator_pause.h"
#include "engine/refresh_ports.h"
#include "engine/shown_cameras.h"
#include "platform/tick_count.h"
#include "settings/settings.h"

#include <QTimer>

#include <array>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace orvenda {

// What the latest download of one stored slot did; kept in memory only, for the preview's
// tooltips. When the latest good download happened is the cached file's own time.
struct SlotStatus {
    bool LastFailed = false;
    std::string Failure; // why the latest download failed, when it did
    // The camera answered that it may not be asked again before this time (wall clock); the
    // slot is left alone until then.
    std::optional<std::time_t> PausedUntil;
};

// Why a download brought no picture, in a few words for people ("HTTP 404", "time-out", ...).
std::string DownloadFailureText(const DownloadResult& result);

// The refresh cycle: the refresh timer and its decision, the start of a round of downloads,
// the one-slot download, and what happens when each download ends. Runs on the
// user-interface thread only.
class RefreshEngine {
public:
    // catalogue: where each webcam's picture is fetched from; health (may be null) notes how
    // each download went and is saved once a round has ended. Both must outlive the engine.
    RefreshEngine(Settings& settings, RefreshView& view, ComposerPort& composer,
                  DownloadLauncher& launcher, TickSource& ticks, const WebcamCatalogue& catalogue,
                  WebcamHealth* health = nullptr);

    // From now on each round chooses what every slot shows by the sun at each camera on this
    // clock (UTC seconds) and by the cameras' health: a stand-in in daylight for a camera in
    // the night or failing, while settings' DaylightCameras is on. Without it every slot shows
    // its own camera.
    void SetDaylightClock(WallClock clock);
    // What slot 1..n of layout shows, as last planned; null without a daylight clock or before
    // the slot's first round.
    const ShownCamera* ShownOf(int layout, int slot) const;
    // The slot's caption: the camera on screen and, for a stand-in, whose place it takes and why.
    std::string ShownCaption(int layout, int slot) const;

    // The timer looks at the refresh choice once a second.
    static constexpr int kTimerPeriodMs = 1000;
    // The timer ticks from StartTimer until StopTimer (the program's end); it needs a running
    // event loop.
    void StartTimer() { timer_.start(); }
    void StopTimer() { timer_.stop(); }
    bool TimerActive() const { return timer_.isActive(); }

    // Each tick: while the window is not on screen, start a round once the interval of the
    // refresh choice (kRefreshChoices) has passed, or when one was asked for soon.
    void RefreshTimerTick();
    // The pictures have likely gone stale all at once (the computer woke up, the network came
    // back): one round kSoonDelayMs from now, however much such news comes together, and none
    // sooner than kSoonSpacingMs after the last such round. It waits, as the timer's rounds
    // do, while the window is on screen; the interval then counts from it.
    void RefreshSoon();
    static constexpr std::uint32_t kSoonDelayMs = 3000;
    static constexpr std::uint32_t kSoonSpacingMs = 30000;
    // The user asked for a round ("Refresh now"): one at once, whatever the interval and the
    // window; the interval then counts from it.
    void RefreshNow();
    // One download per slot of the current layout, except slots whose picture cannot have
    // changed and those whose camera asked for a pause; none at all while paused. A slot whose
    // row the catalogue does not hold (webcams.ini could not be read this time) fetches nothing:
    // it keeps its number and shows the placeholder, its cached picture set aside.
    void StartRefreshRound();

    // Nobody can see the desktop (the session is locked): no round starts and nothing is
    // downloaded. When the pause ends, one round at once, as a timer round.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }
    // The connection is metered: with the user's "Save data on metered connections", rounds of
    // the timer and those asked for soon come no more often than every kMeteredIntervalMs,
    // whatever the refresh choice. The user's "Refresh now" still runs.
    void SetMetered(bool metered) { metered_ = metered; }
    static constexpr std::uint32_t kMeteredIntervalMs = 10 * 60 * 1000;
    // The shortest time between two rounds of the timer now: 0 when nothing holds them back.
    std::uint32_t MinimumIntervalMs() const;
    // The user picked catalogue row `row` for a slot of layout, from the menu or with the
    // arrows: the settings keep it and the slot is downloaded at once. A row the catalogue does
    // not hold is taken as row 0, as a download takes it. Returns the row kept, or -1 when the
    // layout has no such slot.
    int PickWebcam(int layout, int slot, int row);
    // Completion of a download of request.Slot of request.Layout. An answer for a layout no
    // longer shown renews only that layout's cache and status: it never counts toward the shown
    // layout's round, nor composes.
    void DownloadDone(const DownloadRequest& request, const DownloadResult& result);

    // Downloads of the layout's current round that have ended, failed ones included.
    std::int32_t FinishedCount(int layout) const;
    std::uint32_t LastRefreshTick() const { return lastRefreshTick_; }
    // Status of slot 1..n of a layout; null for any other slot.
    const SlotStatus* StatusOf(int layout, int slot) const;

    // Whether the wallpaper of layout may be composed now: some slot has a cached picture,
    // and every slot without one has had its download end without a picture (its cell then
    // shows the placeholder). A slot still waiting for its first picture holds it back.
    bool MayCompose(int layout) const;
    // Composes layout through the composer port when MayCompose.
    void ComposeIfReady(int layout, bool always);

private:
    void StartSlotDownload(int layout, int slot, const WebcamRecord& row, bool singleSlot,
                           bool probe = false);
    // A try of a slot's own camera while its stand-in is on screen ended.
    void ProbeDone(const DownloadRequest& request, const DownloadResult& result, bool shown,
                   int count);
    // failure: empty for a picture. ofTheCamera: the outcome goes into the camera's record.
    void NoteOutcome(const DownloadRequest& request, const DownloadResult& result,
                     const std::string& failure, bool ofTheCamera);
    // Ends the download's part of its round: composes at the round's end or after a pick.
    void EndRound(const DownloadRequest& request, bool shown, int count, bool stored);
    // The slot's cache is now row's: another camera's picture is dropped.
    void HoldCameraInSlot(int layout, int slot, const WebcamRecord& row);
    // Whether a round leaves the slot alone: its server said its picture cannot have changed.
    bool StillFresh(int layout, int slot, const WebcamRecord& row);
    // Removes the slot's cached picture and its validators.
    void SetAsideSlotPicture(int layout, int slot);
    // When the camera asked not to be asked again, while that time is still to come.
    std::optional<std::time_t> PausedUntil(const WebcamRecord& row) const;

    Settings& settings_;
    RefreshView& view_;
    ComposerPort& composer_;
    DownloadLauncher& launcher_;
    TickSource& ticks_;
    const WebcamCatalogue& catalogue_;
    WebcamHealth* health_;
    std::map<int, std::int32_t> finished_; // by layout id, each for its own latest round
    std::uint32_t lastRefreshTick_ = 0;
    std::optional<std::uint32_t> soonAt_;        // tick of the round asked for soon
    std::optional<std::uint32_t> lastSoonRound_; // tick of the last such round
    std::optional<std::uint32_t> lastRoundTick_; // tick of the last round of any kind
    QTimer timer_;
    std::array<SlotStatus, StoredSlotCount> status_;
    // The camera each stored slot's cached picture is of, or is to be of; -1 before the first
    // download of the slot.
    std::array<int, StoredSlotCount> cacheRow_{};
    // The file of each download under way.
    std::set<std::string> pendingFiles_;
    SlotFreshness freshness_;
    std::unique_ptr<ShownCameras> shown_; // with a daylight clock
    CameraPauses pauses_;
    bool paused_ = false;
    bool metered_ = false;
};

} // namespace orvenda
