#include "engine/refresh_engine.h"

#include "catalogue/webcam_table.h"
#include "platform/picture_cache.h"

#include <filesystem>

namespace orvenda {

RefreshEngine::RefreshEngine(Settings& settings, RefreshView& view, ComposerPort& composer,
                             DownloadLauncher& launcher, TickSource& ticks,
                             const WebcamAddresses& addresses)
    : settings_(settings), view_(view), composer_(composer), launcher_(launcher), ticks_(ticks),
      addresses_(addresses) {}

void RefreshEngine::RefreshTimerTick() {
    if (view_.IsWindowVisible())
        return;
    const std::uint32_t interval = RefreshIntervalMs(settings_.RefreshTime);
    if (interval == 0)
        return;
    const std::uint32_t elapsed = ticks_.Now() - lastRefreshTick_; // wraps like the tick count
    if (elapsed > interval) {
        StartRefreshRound();
        lastRefreshTick_ = ticks_.Now();
    }
}

void RefreshEngine::StartRefreshRound() {
    const int layout = settings_.Layout;
    const int count = SlotCountOf(layout);
    if (count == 0)
        return;
    if (view_.IsWindowVisible())
        for (int slot = 1; slot <= count; ++slot)
            view_.ShowSlotLoader(slot);
    if (layout == 4)
        finishedCount4_ = 0;
    else if (layout == 9)
        finishedCount9_ = 0;
    for (int slot = 1; slot <= count; ++slot) {
        view_.SetSlotArrowsEnabled(slot, false);
        const int webcam = settings_.SlotWebcam[SlotElement(layout, slot)];
        StartSlotDownload(slot, webcam, SlotTempFile(settings_.DataFolder, layout, slot), false);
    }
}

void RefreshEngine::DownloadSlot(int slot, int webcam) {
    view_.ShowSlotLoader(slot);
    StartSlotDownload(slot, webcam, SlotTempFile(settings_.DataFolder, settings_.Layout, slot),
                      true);
}

void RefreshEngine::StartSlotDownload(int slot, int webcam, const std::string& file,
                                      bool singleSlot) {
    // Indices from the settings file are checked when read; Of guards the table anyway.
    const WebcamAddress& row = addresses_.Of(webcam);
    DownloadJob job;
    job.Slot = slot;
    job.FileName = file;
    job.URL = row.PictureUrl;
    job.Referer = row.RefererUrl;
    job.SingleSlot = singleSlot;
    pendingElement_[file] = SlotElement(settings_.Layout, slot);
    job.CachedFile = std::filesystem::path(file).replace_extension(kPictureExtension).string();
    launcher_.Start(job, [this](const DownloadJob& done) { DownloadDone(done); });
}

void RefreshEngine::DownloadDone(const DownloadJob& job) {
    const int k = job.Slot;
    const int layout = settings_.Layout; // as it is now, not when the download started

    if (!job.SingleSlot) {
        if (k <= 4 && layout == 4)
            ++finishedCount4_;
        if (layout == 9)
            ++finishedCount9_;
    }
    view_.SetSlotArrowsEnabled(k, true);

    const std::string target =
        std::filesystem::path(job.FileName).replace_extension(kPictureExtension).string();
    // A download that failed part-way leaves a partial body behind; it must not replace the
    // last good picture, so it goes as a failed check. One equal to the cached picture was not
    // written at all: the cached picture stays as it is.
    const bool complete = job.Outcome == DownloadOutcome::Complete;
    const bool unchanged = complete && job.Unchanged && PictureFileSize(target) > 0;
    const CacheMove move = unchanged  ? CacheMove::Unchanged
                           : complete ? MoveIntoCache(job.FileName, target)
                                      : CacheMove::NotReady;
    const bool stored = move == CacheMove::Moved || move == CacheMove::Unchanged;
    if (unchanged)
        DiscardDownload(job.FileName); // the empty file the worker held
    if (stored) {
        if (view_.HasSlotPicture(k) && view_.IsWindowVisible() && !view_.LoadSlotPicture(k, target))
            view_.ShowWebPlaceholder(k);
        // A picture that did not change leaves the file as it was, so the composer finds the
        // same inputs and has nothing to do; a webcam the user just picked is always shown.
        if (k == 1 && layout == 1)
            composer_.ComposeWallpaper(1, job.SingleSlot);
        if (k <= 4 && layout == 4 && finishedCount4_ >= 4)
            composer_.ComposeWallpaper(4, false);
        if (layout == 9 && finishedCount9_ >= 9)
            composer_.ComposeWallpaper(9, false);
    } else if (move == CacheMove::NotReady) {
        // Nothing of a failed download is kept: the cached picture stays as it was.
        DiscardDownload(job.FileName);
        if (k == 1)
            view_.ShowWebPlaceholder(1);
    }

    NoteOutcome(job, stored);
    view_.FreeSlotLoader(k);

    // The user picked this webcam: its picture is shown even when the bytes are the same.
    if (job.SingleSlot && (k != 1 || layout != 1))
        composer_.ComposeWallpaper(layout, true);
}

std::string DownloadFailureText(const DownloadJob& job) {
    switch (job.Outcome) {
    case DownloadOutcome::HttpStatus:
        return job.Status > 0 ? "HTTP " + std::to_string(job.Status) : "HTTP error";
    case DownloadOutcome::TimedOut:
        return "time-out";
    case DownloadOutcome::TooLarge:
        return "too large";
    case DownloadOutcome::CouldNotConnect:
        return "could not connect";
    case DownloadOutcome::FileNotCreated:
        return "cache file busy";
    case DownloadOutcome::Complete:
        return "empty answer";
    case DownloadOutcome::Failed:
        break;
    }
    return "transfer failed";
}

void RefreshEngine::NoteOutcome(const DownloadJob& job, bool stored) {
    const auto pending = pendingElement_.find(job.FileName);
    if (pending == pendingElement_.end())
        return;
    const int element = pending->second;
    pendingElement_.erase(pending);
    if (element < 0)
        return;
    SlotStatus& status = status_[element];
    status.LastFailed = !stored;
    if (stored) {
        status.Failure.clear();
    } else {
        status.Failure = DownloadFailureText(job);
    }
}

const SlotStatus* RefreshEngine::StatusOf(int layout, int slot) const {
    const int element = SlotElement(layout, slot);
    return element < 0 ? nullptr : &status_[element];
}

} // namespace orvenda
