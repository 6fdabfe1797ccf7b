#include "engine/refresh_engine.h"

#include "catalogue/wallpaper_layouts.h"
#include "catalogue/webcam_table.h"
#include "engine/cached_camera.h"
#include "engine/picture_validators.h"
#include "platform/picture_cache.h"

#include <filesystem>

namespace orvenda {

namespace {

// A cached picture that exists and is not empty (one that cannot be opened counts).
bool HasCachedPicture(const std::string& file) {
    std::error_code ec;
    return std::filesystem::exists(file, ec) && PictureFileSize(file) != 0;
}

} // namespace

RefreshEngine::RefreshEngine(Settings& settings, RefreshView& view, ComposerPort& composer,
                             DownloadLauncher& launcher, TickSource& ticks,
                             const WebcamCatalogue& catalogue, WebcamHealth* health)
    : settings_(settings), view_(view), composer_(composer), launcher_(launcher), ticks_(ticks),
      catalogue_(catalogue), health_(health) {
    cacheRow_.fill(-1);
    timer_.setInterval(kTimerPeriodMs);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { RefreshTimerTick(); });
}

void RefreshEngine::RefreshTimerTick() {
    if (paused_ || view_.IsWindowOnScreen())
        return;
    // On a metered connection no round comes sooner than the minimum after the last one;
    // news asked for soon is then left to that round.
    const std::uint32_t minimum = MinimumIntervalMs();
    const bool heldBack = minimum > 0 && lastRoundTick_ && ticks_.Now() - *lastRoundTick_ < minimum;
    // Ticks wrap: a difference read as signed tells which of two near ticks comes first.
    if (soonAt_ && std::int32_t(ticks_.Now() - *soonAt_) >= 0) {
        soonAt_.reset();
        if (!heldBack) {
            StartRefreshRound();
            lastRefreshTick_ = ticks_.Now();
            lastSoonRound_ = lastRefreshTick_;
            return;
        }
    }
    const std::uint32_t interval = RefreshIntervalMs(settings_.Refresh);
    if (interval == 0 || heldBack)
        return;
    const std::uint32_t elapsed = ticks_.Now() - lastRefreshTick_; // wraps like the tick count
    if (elapsed > interval) {
        StartRefreshRound();
        lastRefreshTick_ = ticks_.Now();
    }
}

std::uint32_t RefreshEngine::MinimumIntervalMs() const {
    return metered_ && settings_.SaveDataOnMetered ? kMeteredIntervalMs : 0;
}

void RefreshEngine::SetPaused(bool paused) {
    if (paused == paused_)
        return;
    paused_ = paused;
    // The pictures went stale while nobody could see them: a round at the next tick, without
    // the spacing of news that comes in bursts.
    if (!paused)
        soonAt_ = ticks_.Now();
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
    if (paused_)
        return;      // the round at the end of the pause is the one asked for
    soonAt_.reset(); // this is the round it would have been
    StartRefreshRound();
    lastRefreshTick_ = ticks_.Now();
}

void RefreshEngine::SetDaylightClock(WallClock clock) {
    shown_ = std::make_unique<ShownCameras>(catalogue_, std::move(clock));
}

const ShownCamera* RefreshEngine::ShownOf(int layout, int slot) const {
    return shown_ ? shown_->Of(StoredSlot(layout, slot)) : nullptr;
}

std::string RefreshEngine::ShownCaption(int layout, int slot) const {
    if (const ShownCamera* shown = ShownOf(layout, slot))
        return shown_->Caption(*shown, health_);
    const int storedSlot = StoredSlot(layout, slot);
    return storedSlot < 0 ? std::string() : catalogue_.Caption(settings_.SlotWebcam[storedSlot]);
}

void RefreshEngine::StartRefreshRound() {
    const int layout = settings_.Layout;
    const int count = SlotCountOf(layout);
    if (count == 0 || paused_)
        return;
    lastRoundTick_ = ticks_.Now();
    // What each slot fetches: its own camera, or what the daylight plan says.
    std::array<SlotPlan, kMaxSlotCount + 1> plans{};
    if (shown_)
        plans = shown_->PlanLayout(settings_, layout,
                                   health_ ? health_->MarkedRows(catalogue_) : std::set<int>{},
                                   cacheRow_);
    else
        for (int slot = 1; slot <= count; ++slot)
            plans[slot].Fetch =
                catalogue_.Row(settings_.SlotWebcam[StoredSlot(layout, slot)]).Index;
    // A slot whose picture cannot have changed yet, or whose camera asked for a pause, is not
    // asked again; it counts as finished.
    std::array<bool, kMaxSlotCount + 1> fresh{};
    int freshCount = 0;
    for (int slot = 1; slot <= count; ++slot) {
        const WebcamRecord& row = catalogue_.Row(plans[slot].Fetch);
        fresh[slot] = catalogue_.Has(settings_.SlotWebcam[StoredSlot(layout, slot)]) &&
                      (StillFresh(layout, slot, row) || PausedUntil(row));
        freshCount += fresh[slot] ? 1 : 0;
    }
    finished_[layout] = freshCount;
    bool started = false, setAside = false;
    for (int slot = 1; slot <= count; ++slot) {
        if (fresh[slot])
            continue;
        const int storedSlot = StoredSlot(layout, slot);
        const int webcam = settings_.SlotWebcam[storedSlot];
        if (!catalogue_.Has(webcam)) {
            // A row webcams.ini did not give this time keeps its number in the settings, and the
            // slot its placeholder, until the file reads again: nothing is fetched in its name.
            SetAsideSlotPicture(layout, slot);
            status_[storedSlot] = {
                true, "no webcam " + std::to_string(webcam) + " in the list", {}};
            ++finished_[layout];
            view_.SlotDownloadFailed(layout, slot, false);
            setAside = true;
            continue;
        }
        view_.SlotDownloadStarted(layout, slot, DownloadReason::Round);
        StartSlotDownload(layout, slot, catalogue_.Row(plans[slot].Fetch), false,
                          plans[slot].Probe);
        started = true;
    }
    // A round with nothing to fetch ends here.
    if (setAside && !started)
        ComposeIfReady(layout, false);
}

void RefreshEngine::SetAsideSlotPicture(int layout, int slot) {
    const std::string picture = SlotPictureFile(settings_.DataFolder, layout, slot);
    std::error_code ignored;
    std::filesystem::remove(picture, ignored);
    ForgetValidators(picture);
}

bool RefreshEngine::StillFresh(int layout, int slot, const WebcamRecord& row) {
    const int storedSlot = StoredSlot(layout, slot);
    return cacheRow_[storedSlot] == row.Index &&
           freshness_.Fresh(storedSlot, row.PictureUrl, ticks_.Now(),
                            RefreshIntervalMs(settings_.Refresh)) &&
           PictureFileSize(SlotPictureFile(settings_.DataFolder, layout, slot)) > 0;
}

std::optional<std::time_t> RefreshEngine::PausedUntil(const WebcamRecord& row) const {
    return pauses_.PausedUntil(row.PictureUrl, ticks_.Now());
}

int RefreshEngine::PickWebcam(int layout, int slot, int row) {
    const int storedSlot = StoredSlot(layout, slot);
    if (storedSlot < 0)
        return -1;
    const WebcamRecord& picked = catalogue_.Row(row);
    settings_.SlotWebcam[storedSlot] = picked.Index;
    int fetch = picked.Index;
    if (shown_)
        fetch = shown_
                    ->PlanLayout(settings_, layout,
                                 health_ ? health_->MarkedRows(catalogue_) : std::set<int>{},
                                 cacheRow_, slot)[std::size_t(slot)]
                    .Fetch;
    view_.SlotDownloadStarted(layout, slot, DownloadReason::Pick);
    StartSlotDownload(layout, slot, catalogue_.Row(fetch), true);
    return picked.Index;
}

void RefreshEngine::StartSlotDownload(int layout, int slot, const WebcamRecord& row,
                                      bool singleSlot, bool probe) {
    if (!probe)
        HoldCameraInSlot(layout, slot, row);
    view_.SlotCameraShown(layout, slot);
    DownloadRequest request = RequestForRow(row);
    request.Probe = probe;
    request.Layout = layout;
    request.Slot = slot;
    request.TempFile = SlotTempFile(settings_.DataFolder, layout, slot);
    request.CachedFile = SlotPictureFile(settings_.DataFolder, layout, slot);
    request.SingleSlot = singleSlot;
    pendingFiles_.insert(request.TempFile);
    // A round asks only for a picture that changed; the user's pick wants one whatever it is.
    if (!singleSlot)
        request.Validators = KeptValidators(request.CachedFile, request.Url);
    launcher_.Start(request, [this](const DownloadRequest& done, const DownloadResult& result) {
        DownloadDone(done, result);
    });
}

void RefreshEngine::DownloadDone(const DownloadRequest& request, const DownloadResult& result) {
    const int k = request.Slot;
    const int layout = request.Layout;
    const int count = SlotCountOf(layout);
    // The user may have switched layouts meanwhile: the answer then belongs to the layout it
    // was asked for, whose cache it renews, and never to the one shown.
    const bool shown = layout == settings_.Layout;

    if (!request.SingleSlot)
        ++finished_[layout];

    const std::string& target = request.CachedFile;
    if (request.Probe) {
        ProbeDone(request, result, shown, count);
        return;
    }
    // The slot was given another camera while this one's picture came: the picture is not the
    // slot's any more, and the newer download tells the window how its own went.
    const int storedSlot = StoredSlot(layout, k);
    if (storedSlot >= 0 && cacheRow_[storedSlot] >= 0 && cacheRow_[storedSlot] != request.Webcam) {
        if (result.file)
            DiscardDownload(*result.file, request.TempFile);
        EndRound(request, shown, count, false);
        return;
    }
    // A download that failed part-way leaves a partial body behind; it must not replace the
    // last good picture, so it goes as a failed check, and so does a whole answer that is no
    // picture (a web page sent with status 200). One equal to the cached picture was not
    // written at all: the cached picture stays as it is.
    // Only the file this download made is its to move or remove: one that could not make its
    // file (a download of the slot still held it) must not touch what the other one wrote.
    const bool complete = result.outcome == DownloadOutcome::Complete;
    const bool unchanged = complete && result.unchanged && PictureFileSize(target) > 0;
    const CacheMove move =
        unchanged ? CacheMove::Unchanged
        : complete && result.file
            ? MoveIntoCache(*result.file, request.TempFile, target, {},
                            [this](const std::string& file) { return composer_.IsPicture(file); })
            : CacheMove::NotReady;
    const bool stored = move == CacheMove::Moved || move == CacheMove::Unchanged;
    if (result.file && (move == CacheMove::Unchanged || move == CacheMove::NotReady ||
                        move == CacheMove::NotPicture))
        DiscardDownload(*result.file, request.TempFile); // nothing of it is kept
    if (stored) {
        NoteCachedPictureSource(target, request.Url);
        if (shown_ && move == CacheMove::Moved)
            shown_->NoteBrightness(request.Webcam, composer_.MeanBrightness(target));
        // What the server said now describes the cached picture; a 304 only confirms the
        // validators it was asked with, if they still belong to the cached picture.
        if (!result.notModified)
            KeepValidators(target, request.Url, result.validators);
        else if (KeptValidators(target, request.Url) == request.Validators)
            KeepValidators(target, request.Url, RenewedBy(request.Validators, result.validators));
    }

    const std::string failure = stored                            ? std::string()
                                : move == CacheMove::NotPicture   ? composer_.WhyNotPicture()
                                : move == CacheMove::RenameFailed ? std::string("not stored")
                                                                  : DownloadFailureText(result);
    // The operator asked for a pause: the camera is left alone until then, and the answer is
    // neither a picture nor a failure of the camera.
    const bool pauseAsked = result.outcome == DownloadOutcome::HttpStatus && result.pauseSeconds;
    if (pauseAsked)
        pauses_.Note(request.Url, ticks_.Now(), std::time(nullptr), *result.pauseSeconds);
    // A temporary file held by another download, or a rename that failed, says nothing of the
    // camera.
    NoteOutcome(request, result, failure,
                !pauseAsked && result.outcome != DownloadOutcome::FileNotCreated &&
                    move != CacheMove::RenameFailed);
    if (stored)
        view_.SlotPictureArrived(layout, k, target);
    else
        view_.SlotDownloadFailed(layout, k, HasCachedPicture(target));

    EndRound(request, shown, count, stored);
}

void RefreshEngine::ProbeDone(const DownloadRequest& request, const DownloadResult& result,
                              bool shown, int count) {
    const int layout = request.Layout, slot = request.Slot;
    const int storedSlot = StoredSlot(layout, slot);
    const std::string& target = request.CachedFile;
    const bool complete = result.outcome == DownloadOutcome::Complete && result.file;
    const bool picture = complete && composer_.IsPicture(request.TempFile);
    const std::optional<double> brightness =
        picture ? composer_.MeanBrightness(request.TempFile) : std::nullopt;
    const bool bright = picture && !(brightness && *brightness < kDarkPictureBrightness);
    // Still the slot's own camera, and the stand-in still on screen?
    const bool current = storedSlot >= 0 && settings_.SlotWebcam[storedSlot] == request.Webcam &&
                         cacheRow_[storedSlot] != request.Webcam;
    bool stored = false;
    if (picture && shown_)
        shown_->NoteBrightness(request.Webcam, brightness);
    if (bright && current) {
        HoldCameraInSlot(layout, slot, catalogue_.Row(request.Webcam));
        const CacheMove move = MoveIntoCache(*result.file, request.TempFile, target);
        stored = move == CacheMove::Moved;
        if (stored) {
            NoteCachedPictureSource(target, request.Url);
            KeepValidators(target, request.Url, result.validators);
            if (shown_)
                shown_->OwnIsBack(storedSlot);
        }
    }
    if (result.file && !stored)
        DiscardDownload(*result.file, request.TempFile);
    NoteOutcome(request, result, picture ? std::string() : DownloadFailureText(result),
                result.outcome != DownloadOutcome::FileNotCreated);
    view_.SlotCameraShown(layout, slot);
    if (stored)
        view_.SlotPictureArrived(layout, slot, target);
    else
        view_.SlotDownloadFailed(layout, slot, HasCachedPicture(target));
    EndRound(request, shown, count, stored);
}

void RefreshEngine::EndRound(const DownloadRequest& request, bool shown, int count, bool stored) {
    // The end of a round composes whatever it brought: a slot whose download failed keeps its
    // older picture, or shows the placeholder when it has none. A one-picture layout ends its
    // round with each download. The user's own pick of a webcam is composed even when its bytes
    // are those already shown.
    const int layout = request.Layout;
    const bool roundEnded = !request.SingleSlot && (count == 1 || finished_[layout] >= count);
    if (request.SingleSlot && shown)
        ComposeIfReady(layout, stored);
    else if (roundEnded && shown)
        ComposeIfReady(layout, false);
    if (health_ && (request.SingleSlot || roundEnded || pendingFiles_.empty()))
        health_->Save();
}

void RefreshEngine::HoldCameraInSlot(int layout, int slot, const WebcamRecord& row) {
    const int storedSlot = StoredSlot(layout, slot);
    if (storedSlot < 0 || cacheRow_[storedSlot] == row.Index)
        return;
    // The picture of another camera goes: the slot shows the placeholder until this one gives
    // a picture. At the first look the note beside the picture tells whose it is.
    const std::string file = SlotPictureFile(settings_.DataFolder, layout, slot);
    const std::optional<std::string> source = CachedPictureSource(file);
    if (source ? *source != row.PictureUrl : cacheRow_[storedSlot] >= 0) {
        DropCachedPicture(file);
        status_[storedSlot] = {};
    }
    cacheRow_[storedSlot] = row.Index;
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
                                const std::string& failure, bool ofTheCamera) {
    if (health_ && ofTheCamera) {
        if (failure.empty())
            health_->NotePicture(request.Webcam, request.Url);
        else
            health_->NoteFailure(request.Webcam, request.Url, failure);
    }
    if (pendingFiles_.erase(request.TempFile) == 0)
        return;
    // The request names its own layout: the user may have switched layouts meanwhile.
    const int storedSlot = StoredSlot(request.Layout, request.Slot);
    if (storedSlot < 0)
        return;
    SlotStatus& status = status_[storedSlot];
    const bool pauseAsked = result.outcome == DownloadOutcome::HttpStatus && result.pauseSeconds;
    status.PausedUntil = pauseAsked ? pauses_.PausedUntil(request.Url, ticks_.Now()) : std::nullopt;
    status.LastFailed = !failure.empty() && !status.PausedUntil;
    status.Failure = status.LastFailed ? failure : std::string();
    if (failure.empty())
        freshness_.Note(storedSlot, request.Url, ticks_.Now(), result.freshForSeconds);
}

const SlotStatus* RefreshEngine::StatusOf(int layout, int slot) const {
    const int storedSlot = StoredSlot(layout, slot);
    return storedSlot < 0 ? nullptr : &status_[storedSlot];
}

bool RefreshEngine::MayCompose(int layout) const {
    int pictures = 0;
    for (int slot = 1; slot <= SlotCountOf(layout); ++slot) {
        if (HasCachedPicture(SlotPictureFile(settings_.DataFolder, layout, slot)))
            ++pictures;
        else if (const SlotStatus& status = status_[StoredSlot(layout, slot)];
                 !status.LastFailed && !status.PausedUntil)
            return false; // its first picture may still come
    }
    return pictures > 0 || SlotCountOf(layout) == 0;
}

void RefreshEngine::ComposeIfReady(int layout, bool always) {
    if (MayCompose(layout))
        composer_.ComposeWallpaper(layout, always);
}

} // namespace orvenda
