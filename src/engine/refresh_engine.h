#pragma once

#include "catalogue/webcam_addresses.h"
#include "engine/refresh_ports.h"
#include "platform/tick_count.h"
#include "settings/settings.h"

#include <QTimer>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace orvenda {

// What the latest download of one slot element did; kept in memory only, for the preview's
// tooltips. When the latest good download happened is the cached file's own time.
struct SlotStatus {
    bool LastFailed = false;
    std::string Failure; // why the latest download failed, when it did
};

// Why a download brought no picture, in a few words for people ("HTTP 404", "time-out", ...).
std::string DownloadFailureText(const DownloadResult& result);

// The refresh cycle: the refresh timer and its decision, the start of a round of downloads,
// the one-slot download, and what happens when each download ends. Runs on the
// user-interface thread only.
class RefreshEngine {
public:
    // addresses: where each webcam's picture is fetched from; must outlive the engine.
    RefreshEngine(Settings& settings, RefreshView& view, ComposerPort& composer,
                  DownloadLauncher& launcher, TickSource& ticks,
                  const WebcamAddresses& addresses = TableWebcamAddresses());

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
    // One download per slot of the current layout.
    void StartRefreshRound();
    // Download one slot at once after the user picked webcam `webcam` for it.
    void DownloadSlot(int slot, int webcam);
    // Completion of a download of slot request.Slot, for every layout.
    void DownloadDone(const DownloadRequest& request, const DownloadResult& result);

    // Downloads of the layout's current round that have ended, failed ones included.
    std::int32_t FinishedCount(int layout) const;
    std::uint32_t LastRefreshTick() const { return lastRefreshTick_; }
    // Status of slot 1..n of a layout; null for any other slot.
    const SlotStatus* StatusOf(int layout, int slot) const;

private:
    void StartSlotDownload(int slot, int webcam, bool singleSlot);
    void NoteOutcome(const DownloadRequest& request, const DownloadResult& result, bool stored);

    Settings& settings_;
    RefreshView& view_;
    ComposerPort& composer_;
    DownloadLauncher& launcher_;
    TickSource& ticks_;
    const WebcamAddresses& addresses_;
    std::map<int, std::int32_t> finished_; // by layout id
    std::uint32_t lastRefreshTick_ = 0;
    std::optional<std::uint32_t> soonAt_;        // tick of the round asked for soon
    std::optional<std::uint32_t> lastSoonRound_; // tick of the last such round
    QTimer timer_;
    std::array<SlotStatus, SlotElementCount> status_;
    // Slot element of each download under way, by its file: the layout may change meanwhile.
    std::map<std::string, int> pendingElement_;
};

} // namespace orvenda
