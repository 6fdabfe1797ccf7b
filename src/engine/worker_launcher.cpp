#include "engine/worker_launcher.h"

namespace orvenda {

void WorkerLauncher::Start(const DownloadJob& job, Completion done) {
    if (shutDown_->load())
        return;
    auto* worker = new DownloadWorker();
    worker->FileName = job.FileName;
    worker->URL = job.URL;
    worker->Referer = job.Referer;
    worker->CachedFile = job.CachedFile;
    worker->SingleSlot = job.SingleSlot;
    worker->Slot = job.Slot;
    worker->Options = options_;
    worker->Options.stop = shutDown_;
    worker->OnTerminate = [job, done = std::move(done), onException = onException_,
                           shutDown = shutDown_](DownloadWorker& finished) {
        // After the program's end began, nothing of a download may touch a file or the desktop.
        if (shutDown->load())
            return;
        DownloadJob ended = job;
        ended.Outcome = finished.Result().outcome;
        ended.Status = finished.Result().status;
        ended.Unchanged = finished.Result().unchanged;
        try {
            done(ended);
        } catch (const std::exception& e) {
            if (onException)
                onException(e);
        }
    };
    worker->start();
}

} // namespace orvenda
