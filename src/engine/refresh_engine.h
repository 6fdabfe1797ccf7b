#pragma once

#include "catalogue/webcam_addresses.h"
#include "engine/refresh_ports.h"
#include "platform/tick_count.h"
#include "settings/settings.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace orvenda {

// What the latest download of one slot element did; kept in memory only, for the preview's
// tooltips. When the latest good download happened is the cached file's own time.
struct SlotStatus {
    bool LastFailed = false;
    std::string Failure; // why the latest download failed, when it did
};

// Why a download brought no picture, in a few words for people ("HTTP 404", "time-out", ...).
std::string DownloadFailureText(const DownloadJob& job);

// The refresh cycle: the timer decision, the start of a round of downloads, the one-slot
// download, and what happens when each download ends. Runs on the user-interface thread only.
class RefreshEngine {
public:
    // addresses: where each webcam's picture is fetched from; must outlive the engine.
    RefreshEngine(Settings& settings, RefreshView& view, ComposerPort& composer,
                  DownloadLauncher& launcher, TickSource& ticks,
                  const WebcamAddresses& addresses = TableWebcamAddresses());

    // Every second: while the window is hidden, start a round once the interval has passed.
    void RefreshTimerTick();
    // One download per slot of the current layout.
    void StartRefreshRound();
    // Download one slot at once after the user picked webcam `webcam` for it.
    void DownloadSlot(int slot, int webcam);
    // Completion of a download of slot job.Slot, for every layout.
    void DownloadDone(const DownloadJob& job);

    std::int32_t FinishedCount4() const { return finishedCount4_; }
    std::int32_t FinishedCount9() const { return finishedCount9_; }
    std::uint32_t LastRefreshTick() const { return lastRefreshTick_; }
    // Status of slot 1..n of layout 1, 4 or 9; null for any other slot.
    const SlotStatus* StatusOf(int layout, int slot) const;

private:
    void StartSlotDownload(int slot, int webcam, const std::string& file, bool singleSlot);
    void NoteOutcome(const DownloadJob& job, bool stored);

    Settings& settings_;
    RefreshView& view_;
    ComposerPort& composer_;
    DownloadLauncher& launcher_;
    TickSource& ticks_;
    const WebcamAddresses& addresses_;
    std::int32_t finishedCount4_ = 0;
    std::int32_t finishedCount9_ = 0;
    std::uint32_t lastRefreshTick_ = 0;
    std::array<SlotStatus, SlotElementCount> status_;
    // Slot element of each download under way, by its file: the layout may change meanwhile.
    std::map<std::string, int> pendingElement_;
};

} // namespace orvenda
