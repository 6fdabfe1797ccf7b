#pragma once

#include "engine/download_worker.h"
#include "engine/refresh_ports.h"

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace orvenda {

// The host a download goes to, as the per-host limit counts it: the address's host name in
// lower case; empty for an address that does not read.
std::string DownloadHostOf(const std::string& url);

// Starts each download on a DownloadWorker of its own, at most kDownloadsPerHost at once to
// one host: a round of nine cameras of one operator must not hit its server nine times at
// once. The others wait, in the order asked, for one of that host to end. A completion that
// throws is handed to the exception handler instead of crossing the event loop.
class WorkerLauncher final : public DownloadLauncher {
public:
    using ExceptionHandler = std::function<void(const std::exception&)>;
    static constexpr int kDownloadsPerHost = 2;

    explicit WorkerLauncher(ExceptionHandler onException, HttpOptions options = {})
        : onException_(std::move(onException)), options_(options) {}

    void Start(const DownloadRequest& request, Completion done) override;

    // The program is ending: downloads still running are not waited for; they stop writing
    // their files and their completions are dropped, so none of them touches the picture
    // cache, the wallpaper or the window any more. Nothing new starts, and those waiting for
    // their host never do.
    void Shutdown() { shutDown_->store(true); }

private:
    struct Waiting {
        DownloadRequest request;
        Completion done;
    };
    // Downloads under way and waiting, by host; used on the engine's thread only. Shared with
    // the completions, which may outlive this object.
    struct Hosts {
        std::map<std::string, int> running;
        std::map<std::string, std::deque<Waiting>> waiting;
    };
    static void Launch(const std::shared_ptr<Hosts>& hosts, const std::string& host,
                       const DownloadRequest& request, Completion done,
                       const ExceptionHandler& onException, HttpOptions options,
                       const std::shared_ptr<std::atomic<bool>>& shutDown);

    ExceptionHandler onException_;
    HttpOptions options_;
    // Shared with the workers and the completions, which may outlive this object.
    std::shared_ptr<std::atomic<bool>> shutDown_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<Hosts> hosts_ = std::make_shared<Hosts>();
};

} // namespace orvenda
