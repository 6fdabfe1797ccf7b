/*
 * Runs each download on a new ThreadHTTP: Start copies the job's fields and the options into the
 * worker, whose OnTerminate hands the job to the completion.
 */
#include "engine/thread_http_launcher.h"

namespace orvenda {

void ThreadHttpLauncher::Start(const DownloadJob& job, Completion done) {
    if (shutDown_->load())
        return;
    auto* worker = new ThreadHTTP();
    worker->FileName = job.FileName;
    worker->URL = job.URL;
    worker->Referer = job.Referer;
    worker->SingleSlot = job.SingleSlot;
    worker->Slot = job.Slot;
    worker->Options = options_;
    worker->Options.stop = shutDown_;
    worker->OnTerminate = [job, done = std::move(done), onException = onException_,
                           shutDown = shutDown_](ThreadHTTP&) {
        // Read again here, because the shutdown may have begun while the download ran.
        if (shutDown->load())
            return;
        try {
            done(job);
        } catch (const std::exception& e) {
            if (onException)
                onException(e);
        }
    };
    worker->start();
}

} // namespace orvenda
