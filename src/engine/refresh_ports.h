#pragma once

#include "engine/http_download.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace orvenda {

// What the refresh engine drives in the options window. Slots are numbered from 1; a slot
// whose items do not exist (another layout is shown, or nothing is built yet) is ignored.
class RefreshView {
public:
    virtual ~RefreshView() = default;
    virtual bool IsWindowVisible() const = 0;
    virtual void ShowSlotLoader(int slot) = 0;
    virtual void FreeSlotLoader(int slot) = 0;
    virtual void SetSlotArrowsEnabled(int slot, bool enabled) = 0;
    virtual bool HasSlotPicture(int slot) const = 0;
    // Shows file in the slot's preview; false when it cannot be decoded.
    virtual bool LoadSlotPicture(int slot, const std::string& file) = 0;
    // Shows the "picture unavailable" placeholder in the slot's preview.
    virtual void ShowWebPlaceholder(int slot) = 0;
};

// Composes the cached pictures of a layout into the wallpaper and applies it. Unless always is
// true, a composition from the very inputs of the wallpaper already set does nothing.
class ComposerPort {
public:
    virtual ~ComposerPort() = default;
    virtual void ComposeWallpaper(int layout, bool always) = 0;
};

// One download as the engine asks for it, and as its completion receives it.
struct DownloadJob {
    int Slot = 0;
    std::string FileName;
    std::string URL;
    std::string Referer;
    bool SingleSlot = false;
    // How the download ended, filled in by the launcher before the completion runs. Only a
    // complete download may replace the cached picture.
    DownloadOutcome Outcome = DownloadOutcome::Failed;
    long Status = 0; // the HTTP status, 0 when none arrived
    // The slot's cached picture, which a download equal to it leaves alone.
    std::string CachedFile;
    // Set for the completion: the picture equalled CachedFile, and FileName was left empty.
    bool Unchanged = false;
    // Set for the completion: FileName as this download made it, still held by it, which only
    // this completion may move into the cache or remove; null when the download made no file
    // (another download of the slot held it). The launcher lets it go after the completion.
    std::shared_ptr<ExclusiveFile> File;
};

// Starts downloads. The completion must later be called exactly once, on the engine's
// thread, with the job it was started with and its outcome.
class DownloadLauncher {
public:
    using Completion = std::function<void(const DownloadJob&)>;
    virtual ~DownloadLauncher() = default;
    virtual void Start(const DownloadJob& job, Completion done) = 0;
};

} // namespace orvenda
