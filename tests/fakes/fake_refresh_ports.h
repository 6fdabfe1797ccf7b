#pragma once

#include "engine/refresh_ports.h"
#include "platform/tick_count.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orvenda::test {

// Records what the engine tells the window, event by event.
class FakeRefreshView : public RefreshView {
public:
    enum class Kind { RoundStarted, PickStarted, PictureArrived, Failed, FailedKeptPicture };
    struct Event {
        Kind kind;
        int layout;
        int slot;
        std::string file; // of PictureArrived
        bool operator==(const Event&) const = default;
    };
    bool visible = false;
    bool minimised = false; // shown but minimised: visible, not on screen
    std::vector<Event> events;

    bool IsWindowVisible() const override { return visible; }
    bool IsWindowOnScreen() const override { return visible && !minimised; }
    void SlotDownloadStarted(int layout, int slot, DownloadReason reason) override {
        events.push_back({reason == DownloadReason::Pick ? Kind::PickStarted : Kind::RoundStarted,
                          layout,
                          slot,
                          {}});
    }
    void SlotPictureArrived(int layout, int slot, const std::string& file) override {
        events.push_back({Kind::PictureArrived, layout, slot, file});
    }
    void SlotDownloadFailed(int layout, int slot, bool olderPictureKept) override {
        events.push_back(
            {olderPictureKept ? Kind::FailedKeptPicture : Kind::Failed, layout, slot, {}});
    }

    // The events of one slot of a layout, in order.
    std::vector<Event> Of(int layout, int slot) const;
    // The slots of layout whose download started and has not ended since.
    std::set<int> Running(int layout) const;
};

// Records compositions. A file whose content starts with '<' plays a web page sent in place
// of a picture; anything else passes as a picture (the real check is the composer's own).
class FakeComposer : public ComposerPort {
public:
    std::vector<int> composed;
    std::vector<bool> always; // the flag of each composition
    void ComposeWallpaper(int layout, bool alwaysCompose) override {
        composed.push_back(layout);
        always.push_back(alwaysCompose);
    }
    bool IsPicture(const std::string& file) override;
    // A file whose content starts with "dark" plays a picture taken at night.
    std::optional<double> MeanBrightness(const std::string& file) override;
};

// Keeps started requests; the test finishes them when it likes.
class FakeLauncher : public DownloadLauncher {
public:
    struct Started {
        DownloadRequest request;
        Completion done;
        // Runs the completion as a worker would after a download that ended so, the worker's
        // file holding what the test wrote at the temporary path (no file when it wrote none, or
        // for FileNotCreated).
        void Finish(DownloadOutcome outcome, long status = 0, bool unchanged = false) const;
    };
    std::vector<Started> started;
    void Start(const DownloadRequest& request, Completion done) override {
        started.push_back({request, std::move(done)});
    }
};

// Ends a started download as its worker does: the job's temporary file made and held, holding
// body, then the completion with outcome (and status), then the file let go. Without a body the
// download made no file (FileNotCreated). unchanged: the body equalled the cached picture, so
// the file stays empty.
void EndDownload(const FakeLauncher::Started& s, DownloadOutcome outcome,
                 const std::optional<std::string>& body, long status = 0, bool unchanged = false);
// The same with every field of the result given (its file is made here).
void EndDownload(const FakeLauncher::Started& s, DownloadResult result,
                 const std::optional<std::string>& body);

class ManualTicks : public TickSource {
public:
    std::uint32_t now = 0;
    std::uint32_t Now() override { return now; }
};

} // namespace orvenda::test
