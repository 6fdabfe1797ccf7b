#include "engine/refresh_engine.h"

#include "catalogue/wallpaper_layouts.h"
#include "catalogue/webcam_table.h"
#include "platform/picture_cache.h"

namespace orvenda {

RefreshEngine::RefreshEngine(Settings& settings, RefreshView& view, ComposerPort& composer,
                             DownloadLauncher& launcher, TickSource& ticks,
                             const WebcamAddresses& addresses)
    : settings_(settings), view_(view), composer_(composer), launcher_(launcher), ticks_(ticks),
      addresses_(addresses) {
    timer_.setInterval(kTimerPeriodMs);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { RefreshTimerTick(); });
}

void RefreshEngine::RefreshTimerTick() {
    if (view_.IsWindowOnScreen())
        return;
    // Ticks wrap: a difference read as signed tells which of two near ticks comes first.
    if (soonAt_ && std::int32_t(ticks_.Now() - *soonAt_) >= 0) {
        soonAt_.reset();
        StartRefreshRound();
        lastRefreshTick_ = ticks_.Now();
        lastSoonRound_ = lastRefreshTick_;
        return;
    }
    const std::uint32_t interval = RefreshIntervalMs(settings_.RefreshTime);
    if (interval == 0)
        return;
    const std::uint32_t elapsed = ticks_.Now() - lastRefreshTick_; // wraps like the tick count
    if (elapsed > interval) {
        StartRefreshRound();
        lastRefreshTick_ = ticks_.Now();
    }
}

void RefreshEngine::RefreshSoon() {
    if (soonAt_)
        return; // already coming
    std::uint32_t at = ticks_.Now() + kSoonDelayMs;
    if (lastSoonRound_) {
        const std::uint32_t spaced = *lastSoonRound_ + kSoonSpacingMs;
        if (std::int32_t(spaced - at) > 0)
            at = spaced;
    }
    soonAt_ = at;
}

void RefreshEngine::RefreshNow() {
    soonAt_.reset(); // this is the round it would have been
    StartRefreshRound();
    lastRefreshTick_ = ticks_.Now();
}

void RefreshEngine::StartRefreshRound() {
    const int layout = settings_.Layout;
    const int count = SlotCountOf(layout);
    if (count == 0)
        return;
    if (view_.IsWindowVisible())
        for (int slot = 1; slot <= count; ++slot)
            view_.ShowSlotLoader(slot);
    finished_[layout] = 0;
    for (int slot = 1; slot <= count; ++slot) {
        view_.SetSlotArrowsEnabled(slot, false);
        const int webcam = settings_.SlotWebcam[SlotElement(layout, slot)];
        StartSlotDownload(slot, webcam, false);
    }
}

void RefreshEngine::DownloadSlot(int slot, int webcam) {
    view_.ShowSlotLoader(slot);
    StartSlotDownload(slot, webcam, true);
}

void RefreshEngine::StartSlotDownload(int slot, int webcam, bool singleSlot) {
    // Indices from the settings file are checked when read; Of guards the table anyway.
    const WebcamAddress& row = addresses_.Of(webcam);
    const int layout = settings_.Layout;
    DownloadRequest request;
    request.Slot = slot;
    request.TempFile = SlotTempFile(settings_.DataFolder, layout, slot);
    request.CachedFile = SlotPictureFile(settings_.DataFolder, layout, slot);
    request.Url = row.PictureUrl;
    request.Referer = row.RefererUrl;
    request.SingleSlot = singleSlot;
    pendingElement_[request.TempFile] = SlotElement(layout, slot);
    launcher_.Start(request, [this](const DownloadRequest& done, const DownloadResult& result) {
        DownloadDone(done, result);
    });
}

void RefreshEngine::DownloadDone(const DownloadRequest& request, const DownloadResult& result) {
    const int k = request.Slot;
    const int layout = settings_.Layout; // as it is now, not when the download started
    const int count = SlotCountOf(layout);
    // A slot of another layout (the user switched meanwhile) counts for nothing here.
    const bool inLayout = k <= count;

    if (!request.SingleSlot && inLayout)
        ++finished_[layout];
    view_.SetSlotArrowsEnabled(k, true);

    const std::string& target = request.CachedFile;
    // A download that failed part-way leaves a partial body behind; it must not replace the
    // last good picture, so it goes as a failed check. One equal to the cached picture was not
    // written at all: the cached picture stays as it is.
    const bool complete = result.outcome == DownloadOutcome::Complete;
    const bool unchanged = complete && result.unchanged && PictureFileSize(target) > 0;
    const CacheMove move = unchanged  ? CacheMove::Unchanged
                           : complete ? MoveIntoCache(request.TempFile, target)
                                      : CacheMove::NotReady;
    const bool stored = move == CacheMove::Moved || move == CacheMove::Unchanged;
    if (unchanged)
        DiscardDownload(request.TempFile); // the empty file the worker held
    if (stored) {
        if (view_.HasSlotPicture(k) && view_.IsWindowVisible() && !view_.LoadSlotPicture(k, target))
            view_.ShowWebPlaceholder(k);
        // A picture that did not change leaves the file as it was, so the composer finds the
        // same inputs and has nothing to do; a webcam the user just picked is always shown.
        // A one-picture layout is composed at each of its downloads; a grid once every slot of
        // the round has ended.
        if (inLayout && count == 1)
            composer_.ComposeWallpaper(layout, request.SingleSlot);
        else if (inLayout && finished_[layout] >= count)
            composer_.ComposeWallpaper(layout, false);
    } else if (move == CacheMove::NotReady) {
        // Nothing of a failed download is kept: the cached picture stays as it was.
        DiscardDownload(request.TempFile);
        if (k == 1)
            view_.ShowWebPlaceholder(1);
    }

    NoteOutcome(request, result, stored);
    view_.FreeSlotLoader(k);

    // The user picked this webcam: its picture is shown even when the bytes are the same.
    if (request.SingleSlot && !(inLayout && count == 1))
        composer_.ComposeWallpaper(layout, true);
}

std::int32_t RefreshEngine::FinishedCount(int layout) const {
    const auto found = finished_.find(layout);
    return found == finished_.end() ? 0 : found->second;
}

std::string DownloadFailureText(const DownloadResult& result) {
    switch (result.outcome) {
    case DownloadOutcome::HttpStatus:
        return result.status > 0 ? "HTTP " + std::to_string(result.status) : "HTTP error";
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

void RefreshEngine::NoteOutcome(const DownloadRequest& request, const DownloadResult& result,
                                bool stored) {
    const auto pending = pendingElement_.find(request.TempFile);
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
        status.Failure = DownloadFailureText(result);
    }
}

const SlotStatus* RefreshEngine::StatusOf(int layout, int slot) const {
    const int element = SlotElement(layout, slot);
    return element < 0 ? nullptr : &status_[element];
}

} // namespace orvenda
