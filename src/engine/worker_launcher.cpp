#include "engine/worker_launcher.h"

namespace orvenda {

void WorkerLauncher::Start(const DownloadRequest& request, Completion done) {
    if (shutDown_->load())
        return;
    HttpOptions options = options_;
    options.stop = shutDown_;
    auto* worker = new DownloadWorker(request, std::move(options));
    worker->OnFinished = [done = std::move(done), onException = onException_,
                          shutDown = shutDown_](const DownloadWorker& finished) {
        // After the program's end began, nothing of a download may touch a file or the desktop.
        if (shutDown->load())
            return;
        try {
            done(finished.Request(), finished.Result());
        } catch (const std::exception& e) {
            if (onException)
                onException(e);
        }
    };
    worker->start();
}

} // namespace orvenda
