#include "engine/refresh_engine.h"

#include "catalogue/webcam_table.h"
#include "platform/picture_cache.h"

#include <cstdio>
#include <filesystem>

namespace orvenda {

RefreshEngine::RefreshEngine(Settings& settings, RefreshView& view, ComposerPort& composer,
                             DownloadLauncher& launcher, TickSource& ticks)
    : settings_(settings), view_(view), composer_(composer), launcher_(launcher), ticks_(ticks) {}

void RefreshEngine::TimerWallpaperTimer() {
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
    const int layout = settings_.Frames;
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
    StartSlotDownload(slot, webcam, SlotTempFile(settings_.DataFolder, settings_.Frames, slot),
                      true);
}

void RefreshEngine::StartSlotDownload(int slot, int webcam, const std::string& file,
                                      bool singleSlot) {
    // Indices from the settings file are checked when read; this guards the table anyway.
    const WebcamRecord& row = WebcamTable()[(webcam >= 0 && webcam < WebcamCount) ? webcam : 0];
    DownloadJob job;
    job.Slot = slot;
    job.FileName = file;
    job.URL = row.PictureUrl;
    job.Referer = row.RefererUrl;
    job.SingleSlot = singleSlot;
    pendingElement_[file] = SlotElement(settings_.Frames, slot);
    launcher_.Start(job, [this](const DownloadJob& done) { DownloadDone(done); });
}

void RefreshEngine::DownloadDone(const DownloadJob& job) {
    const int k = job.Slot;
    const int layout = settings_.Frames; // as it is now, not when the download started

    if (!job.SingleSlot) {
        if (k <= 4 && layout == 4)
            ++finishedCount4_;
        if (layout == 9)
            ++finishedCount9_;
    }
    view_.SetSlotArrowsEnabled(k, true);

    std::error_code ec;
    bool stored = false;
    if (std::filesystem::exists(job.FileName, ec) && PictureFileSize(job.FileName) > 0) {
        const std::string target =
            std::filesystem::path(job.FileName).replace_extension(kPictureExtension).string();
        // rename(2) replaces the old picture in one step, so the cache never lacks it.
        stored = std::rename(job.FileName.c_str(), target.c_str()) == 0;
        if (stored) {
            if (view_.HasSlotPicture(k) && view_.IsWindowVisible() &&
                !view_.LoadSlotPicture(k, target))
                view_.ShowWebPlaceholder(k);
            if (k == 1 && layout == 1)
                composer_.ComposeWallpaper(1);
            if (k <= 4 && layout == 4 && finishedCount4_ >= 4)
                composer_.ComposeWallpaper(4);
            if (layout == 9 && finishedCount9_ >= 9)
                composer_.ComposeWallpaper(9);
        }
    } else if (k == 1) {
        view_.ShowWebPlaceholder(1);
    }

    NoteOutcome(job, stored);
    view_.FreeSlotLoader(k);

    if (job.SingleSlot && (k != 1 || layout != 1))
        composer_.ComposeWallpaper(layout);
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
        // The job carries only its file, so the reason is what the file shows. Once the
        // completion carries the worker's outcome (HTTP status, time-out, not a picture, no
        // connection), its text belongs here.
        status.Failure = "no picture received";
    }
}

const SlotStatus* RefreshEngine::StatusOf(int layout, int slot) const {
    const int element = SlotElement(layout, slot);
    return element < 0 ? nullptr : &status_[element];
}

} // namespace orvenda
