/*
 * Limits the downloads running at once to each host. Start either launches a request or queues it
 * under its host; when a download finishes, its callback frees the place and launches the next in
 * the queue. The counts and queues live in the shared Hosts, so this goes on without the launcher
 * object.
 */
#include "engine/worker_launcher.h"

#include "platform/ascii_text.h"

#include <curl/curl.h>

namespace orvenda {

std::string DownloadHostOf(const std::string& url) {
    CURLU* parsed = curl_url();
    std::string host;
    char* part = nullptr;
    if (parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK && part)
        host = AsciiLower(part);
    // Both calls accept null, so the failure paths need no cleanup of their own.
    curl_free(part);
    curl_url_cleanup(parsed);
    return host;
}

void WorkerLauncher::Start(const DownloadRequest& request, Completion done) {
    if (shutDown_->load())
        return;
    const std::string host = DownloadHostOf(request.Url);
    // With two running, a third request for the host waits. Addresses that do not parse share the
    // empty host and so one limit.
    if (hosts_->running[host] >= kDownloadsPerHost) {
        hosts_->waiting[host].push_back({request, std::move(done)});
        return;
    }
    Launch(hosts_, host, request, std::move(done), onException_, options_, shutDown_);
}

void WorkerLauncher::Launch(const std::shared_ptr<Hosts>& hosts, const std::string& host,
                            const DownloadRequest& request, Completion done,
                            const ExceptionHandler& onException, HttpOptions options,
                            const std::shared_ptr<std::atomic<bool>>& shutDown) {
    ++hosts->running[host];
    options.stop = shutDown;
    auto* worker = new DownloadWorker(request, options);
    worker->OnFinished = [done = std::move(done), onException, shutDown, hosts, host,
                          options](const DownloadWorker& finished) {
        // After the program's end began, nothing of a download may touch a file or the desktop.
        if (shutDown->load())
            return;
        // The host's next waiting download takes this one's place before the completion
        // runs, so that a completion that throws holds up nobody.
        --hosts->running[host];
        auto& waiting = hosts->waiting[host];
        if (!waiting.empty()) {
            // Moved out before pop_front, which destroys the queue's element.
            Waiting next = std::move(waiting.front());
            waiting.pop_front();
            Launch(hosts, host, next.request, std::move(next.done), onException, options, shutDown);
        }
        try {
            done(finished.Request(), finished.Result());
        } catch (const std::exception& e) {
            if (onException)
                onException(e);
        }
    };
    // Started last, so that OnFinished is in place before the worker can end.
    worker->start();
}

} // namespace orvenda
