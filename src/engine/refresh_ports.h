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
    // Whether the user can see the window now: shown, not minimised, not away on another
    // desktop. Rounds of the timer wait while it is.
    virtual bool IsWindowOnScreen() const { return IsWindowVisible(); }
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
    // Whether a downloaded file holds a picture the composer can show (a JPEG whose header
    // reads); a web page or an error text sent as the picture does not.
    virtual bool IsPicture(const std::string& file) = 0;
};

// One download as the engine asks for it. Its completion receives it back as it was given,
// with the DownloadResult of the transfer. Only a complete download may replace the cached
// picture.
struct DownloadRequest {
    int Slot = 0;
    int Webcam = 0; // the catalogue row whose picture is fetched
    std::string TempFile; // the body is written here first
    std::string Url;
    std::string Referer;
    bool SingleSlot = false; // the user picked this slot's webcam
    // The slot's cached picture, which a download equal to it leaves alone (the result is then
    // unchanged and TempFile left empty).
    std::string CachedFile;
    // Those of CachedFile, sent so that an unchanged picture is answered "304 Not Modified";
    // empty for a full download.
    PictureValidators Validators;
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
