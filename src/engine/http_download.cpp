#include "engine/http_download.h"

#include "platform/file_lock.h"

#include <chrono>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace orvenda {

namespace {

using Clock = std::chrono::steady_clock;

struct Transfer {
    CURL* curl = nullptr;
    ExclusiveFile* file = nullptr;
    Clock::time_point lastActivity = Clock::now();
    std::chrono::milliseconds readTimeout{5000};
    const std::atomic<bool>* stop = nullptr;
    bool timedOut = false;
    bool writeFailed = false;
    std::int64_t written = 0;
};

bool IsSuccess(long status) {
    return status >= 200 && status < 300;
}

bool Stopped(const Transfer& t) {
    return t.stop && t.stop->load();
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    if (Stopped(*t))
        return CURL_WRITEFUNC_ERROR;
    const size_t n = size * count;
    t->lastActivity = Clock::now();
    long status = 0;
    curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
    if (!IsSuccess(status))
        return n; // read and thrown away
    if (!t->file->Write(data, n)) {
        t->writeFailed = true;
        return CURL_WRITEFUNC_ERROR;
    }
    t->written += static_cast<std::int64_t>(n);
    return n;
}

size_t OnHeader(char*, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->lastActivity = Clock::now();
    return size * count;
}

// Called once the connection is up, just before the request goes out: the read time-out
// counts from here, so a slow connect does not eat into it.
int OnRequestReady(void* user, char*, char*, int, int) {
    static_cast<Transfer*>(user)->lastActivity = Clock::now();
    return CURL_PREREQFUNC_OK;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (Stopped(*t))
        return 1;
    if (Clock::now() - t->lastActivity > t->readTimeout) {
        t->timedOut = true;
        return 1; // abort the transfer
    }
    return 0;
}

void EnsureCurlInitialised() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

} // namespace

const char* OutcomeName(DownloadOutcome outcome) {
    switch (outcome) {
    case DownloadOutcome::Complete:
        return "complete";
    case DownloadOutcome::FileNotCreated:
        return "file not created";
    case DownloadOutcome::HttpStatus:
        return "HTTP error status";
    case DownloadOutcome::TimedOut:
        return "timed out";
    case DownloadOutcome::Failed:
        return "failed";
    }
    return "failed";
}

DownloadResult DownloadToFile(const std::string& url, const std::string& referer,
                              const std::string& file, const HttpOptions& options) {
    DownloadResult result;
    EnsureCurlInitialised();

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        result.error = "cannot create an HTTP client";
        return result;
    }
    auto out = ExclusiveFile::CreateForWriting(file);
    if (!out) {
        result.outcome = DownloadOutcome::FileNotCreated;
        result.error = "cannot create " + file;
        return result;
    }

    Transfer t;
    t.curl = curl.get();
    t.file = out.get();
    t.readTimeout = std::chrono::milliseconds(options.readTimeoutMs);
    t.stop = options.stop.get();

    std::unique_ptr<curl_slist, SlistDeleter> headers(curl_slist_append(nullptr, kAcceptHeader));
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_PROXY, ""); // no proxy, whatever the environment says
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    if (!referer.empty())
        curl_easy_setopt(c, CURLOPT_REFERER, referer.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeoutMs));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(c, CURLOPT_PREREQFUNCTION, &OnRequestReady);
    curl_easy_setopt(c, CURLOPT_PREREQDATA, &t);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);

    const CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
    result.bytes = t.written;

    if (t.timedOut) {
        result.outcome = DownloadOutcome::TimedOut;
        result.error =
            "no data from the server for " + std::to_string(options.readTimeoutMs) + " ms";
    } else if (code != CURLE_OK || t.writeFailed) {
        result.outcome = DownloadOutcome::Failed;
        result.error = t.writeFailed ? "cannot write " + file : curl_easy_strerror(code);
    } else if (!IsSuccess(result.status)) {
        result.outcome = DownloadOutcome::HttpStatus;
        result.error = "HTTP status " + std::to_string(result.status);
    } else {
        result.outcome = DownloadOutcome::Complete;
    }
    curl.reset(); // the client goes first, then the file is closed
    out.reset();
    return result;
}

} // namespace orvenda
