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
    // Indices from the settings file are checked when read; Of guards the table anyway.
    const WebcamAddress& row = addresses_.Of(webcam);
    DownloadJob job;
    job.Slot = slot;
    job.FileName = file;
    job.URL = row.PictureUrl;
    job.Referer = row.RefererUrl;
    job.SingleSlot = singleSlot;
    job.CachedFile = std::filesystem::path(file).replace_extension(kPictureExtension).string();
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
    const std::string target =
        std::filesystem::path(job.FileName).replace_extension(kPictureExtension).string();
    // A picture equal to the cached one was not written at all; the cached one stays.
    const bool unchanged = job.Unchanged && PictureFileSize(target) > 0;
    if (unchanged ||
        (std::filesystem::exists(job.FileName, ec) && PictureFileSize(job.FileName) > 0)) {
        // rename(2) replaces the old picture in one step, so the cache never lacks it. A picture
        // that did not change stays as it is, so the composer sees the very same file.
        if (unchanged || KeepOrReplaceCachedPicture(job.FileName, target)) {
            if (view_.HasSlotPicture(k) && view_.IsWindowVisible() &&
                !view_.LoadSlotPicture(k, target))
                view_.ShowWebPlaceholder(k);
            if (k == 1 && layout == 1)
                composer_.ComposeWallpaper(1, job.SingleSlot);
            if (k <= 4 && layout == 4 && finishedCount4_ >= 4)
                composer_.ComposeWallpaper(4, false);
            if (layout == 9 && finishedCount9_ >= 9)
                composer_.ComposeWallpaper(9, false);
        }
    } else if (k == 1) {
        view_.ShowWebPlaceholder(1);
    }

    view_.FreeSlotLoader(k);

    // The user picked this webcam: its picture is shown even when the bytes are the same.
    if (job.SingleSlot && (k != 1 || layout != 1))
        composer_.ComposeWallpaper(layout, true);
}

} // namespace orvenda
