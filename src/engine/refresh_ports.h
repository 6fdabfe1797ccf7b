#pragma once

#include "engine/http_download.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orvenda {

// Why a slot's download started.
enum class DownloadReason {
    Round, // a refresh round of the layout
    Pick,  // the user picked the slot's webcam
};

// What the refresh engine tells the options window: what happens to each slot's download, and
// whether the window is seen. Slots are numbered from 1 within their layout; the window decides
// how to show each event, and ignores those of a layout it does not show.
class RefreshView {
public:
    virtual ~RefreshView() = default;
    virtual bool IsWindowVisible() const = 0;
    // Whether the user can see the window now: shown, not minimised, not away on another
    // desktop. Rounds of the timer wait while it is.
    virtual bool IsWindowOnScreen() const { return IsWindowVisible(); }
    virtual void SlotDownloadStarted(int layout, int slot, DownloadReason reason) = 0;
    // The download brought a picture, now the slot's cached picture `file`.
    virtual void SlotPictureArrived(int layout, int slot, const std::string& file) = 0;
    // The download brought no picture; olderPictureKept: the slot still has its last good one.
    virtual void SlotDownloadFailed(int layout, int slot, bool olderPictureKept) = 0;
    // The camera the slot shows may have changed (a stand-in came or went): its caption is
    // RefreshEngine::ShownCaption.
    virtual void SlotCameraShown(int /*layout*/, int /*slot*/) {}
};

// Composes the cached pictures of a layout into the wallpaper and applies it. Unless always is
// true, a composition from the very inputs of the wallpaper already set does nothing.
class ComposerPort {
public:
    virtual ~ComposerPort() = default;
    virtual void ComposeWallpaper(int layout, bool always) = 0;
    // Whether a downloaded file holds a picture the composer can show (a JPEG whose header
    // reads); a web page or an error text sent as the picture does not.
    virtual bool IsPicture(const std::string& file) = 0;
    // The picture's mean brightness, 0 to 255, or nullopt when unknown: a very dark picture
    // counts as night.
    virtual std::optional<double> MeanBrightness(const std::string& /*file*/) {
        return std::nullopt;
    }
    // After IsPicture gave false: why, in a few words ("not a picture", "too large: ...").
    virtual std::string WhyNotPicture() const { return "not a picture"; }
};

// Starts downloads. The completion must later be called exactly once, on the engine's
// thread, with the request it was started with and how the download ended.
class DownloadLauncher {
public:
    using Completion = std::function<void(const DownloadRequest&, const DownloadResult&)>;
    virtual ~DownloadLauncher() = default;
    virtual void Start(const DownloadRequest& request, Completion done) = 0;
};

} // namespace orvenda
