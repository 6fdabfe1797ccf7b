#pragma once

#include "engine/download_worker.h"
#include "engine/refresh_ports.h"

#include <atomic>
#include <functional>
#include <memory>

namespace orvenda {

// Starts each download on a DownloadWorker of its own. A completion that throws is handed to
// the exception handler instead of crossing the event loop.
class WorkerLauncher final : public DownloadLauncher {
public:
    using ExceptionHandler = std::function<void(const std::exception&)>;

    explicit WorkerLauncher(ExceptionHandler onException, HttpOptions options = {})
        : onException_(std::move(onException)), options_(options) {}

    void Start(const DownloadRequest& request, Completion done) override;

    // The program is ending: downloads still running are not waited for; they stop writing
    // their files and their completions are dropped, so none of them touches the picture
    // cache, the wallpaper or the window any more. Nothing new starts.
    void Shutdown() { shutDown_->store(true); }

private:
    ExceptionHandler onException_;
    HttpOptions options_;
    // Shared with the workers and the completions, which may outlive this object.
    std::shared_ptr<std::atomic<bool>> shutDown_ = std::make_shared<std::atomic<bool>>(false);
};

} // namespace orvenda
