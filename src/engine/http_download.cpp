#include "engine/http_download.h"

#include "engine/freshness.h"
#include "engine/operator_pause.h"
#include "platform/file_io.h"
#include "platform/file_lock.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace orvenda {

namespace {

using Clock = std::chrono::steady_clock;

// The cached picture a body is compared with while the two agree.
class CachedPicture {
public:
    explicit CachedPicture(const std::string& file) {
        if (file.empty())
            return;
        RegularFile cached = OpenRegularFile(file);
        fd_ = std::move(cached.fd);
        if (fd_ && cached.size > 0)
            size_ = cached.size;
        comparing_ = size_ > 0;
    }

    // Whether the body is still the cached picture so far, nothing having been written.
    bool Comparing() const { return comparing_; }
    bool WholeMatched() const { return comparing_ && matched_ == size_; }

    // Whether data continues the cached picture; on the first difference comparing ends.
    bool Continues(const char* data, std::size_t n) {
        buffer_.resize(n);
        if (matched_ + std::int64_t(n) <= size_ &&
            ReadAllAt(fd_.Get(), buffer_.data(), n, matched_) == std::int64_t(n) &&
            std::memcmp(buffer_.data(), data, n) == 0) {
            matched_ += std::int64_t(n);
            return true;
        }
        return false;
    }

    // Ends comparing: the part of the body that matched goes to out, where it would have been
    // written. False when it cannot be read or written.
    bool WriteMatchedTo(ExclusiveFile& out) {
        comparing_ = false;
        buffer_.resize(64 * 1024);
        for (std::int64_t at = 0; at < matched_;) {
            const auto chunk = std::size_t(std::min<std::int64_t>(64 * 1024, matched_ - at));
            if (ReadAllAt(fd_.Get(), buffer_.data(), chunk, at) != std::int64_t(chunk) ||
                !out.Write(buffer_.data(), chunk))
                return false;
            at += std::int64_t(chunk);
        }
        return true;
    }

private:
    FileDescriptor fd_;
    std::int64_t size_ = 0;
    std::int64_t matched_ = 0;
    bool comparing_ = false;
    std::vector<char> buffer_;
};

struct Transfer {
    CURL* curl = nullptr;
    CachedPicture* cached = nullptr;
    ExclusiveFile* file = nullptr;
    // The read time-out runs only once the request is on its way: libcurl also calls the
    // progress callback during name lookup, connect and the TLS handshake, which the connect
    // time-out bounds instead.
    bool requestSent = false;
    Clock::time_point lastActivity;
    std::chrono::milliseconds readTimeout{5000};
    const std::atomic<bool>* stop = nullptr;
    bool timedOut = false;
    bool writeFailed = false;
    bool tooLarge = false;
    std::int64_t maxBytes = 0;
    std::int64_t received = 0; // body bytes, also of answers that are thrown away
    std::int64_t written = 0;
    ResponseHeaders headers;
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
    // Checked before writing: a body that never ends stops at the bound, not at a full disk.
    t->received += static_cast<std::int64_t>(n);
    if (t->received > t->maxBytes) {
        t->tooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    long status = 0;
    curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
    if (!IsSuccess(status))
        return n; // read and thrown away
    if (t->cached->Comparing()) {
        if (t->cached->Continues(data, n)) {
            t->written += static_cast<std::int64_t>(n);
            return n;
        }
        if (!t->cached->WriteMatchedTo(*t->file)) {
            t->writeFailed = true;
            return CURL_WRITEFUNC_ERROR;
        }
    }
    if (!t->file->Write(data, n)) {
        t->writeFailed = true;
        return CURL_WRITEFUNC_ERROR;
    }
    t->written += static_cast<std::int64_t>(n);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    t->lastActivity = Clock::now();
    t->headers.AddLine(std::string_view(data, size * count));
    return size * count;
}

// Called once the connection is up (TLS handshake included), just before the request goes
// out: the read time-out counts from here, so a slow set-up does not eat into it.
int OnRequestReady(void* user, char*, char*, int, int) {
    auto* t = static_cast<Transfer*>(user);
    t->requestSent = true;
    t->lastActivity = Clock::now();
    return CURL_PREREQFUNC_OK;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (Stopped(*t))
        return 1;
    if (t->requestSent && Clock::now() - t->lastActivity > t->readTimeout) {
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
    case DownloadOutcome::TooLarge:
        return "too large";
    case DownloadOutcome::CouldNotConnect:
        return "could not connect";
    case DownloadOutcome::Failed:
        return "failed";
    }
    return "failed";
}

const char* UserAgentOf(const DownloadRequest& request) {
    return request.BrowserAgent ? kBrowserUserAgent : kProgramUserAgent;
}

DownloadResult DownloadToFile(const DownloadRequest& request, const HttpOptions& options) {
    const std::string& url = request.Url;
    const std::string& referer = request.Referer;
    const std::string& file = request.TempFile;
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

    CachedPicture cached(request.CachedFile);
    Transfer t;
    t.curl = curl.get();
    t.cached = &cached;
    t.file = out.get();
    t.readTimeout = std::chrono::milliseconds(options.readTimeoutMs);
    t.maxBytes = options.maxBytes;
    t.stop = options.stop.get();

    std::unique_ptr<curl_slist, SlistDeleter> headers(curl_slist_append(nullptr, kAcceptHeader));
    // Appended to the list in place; one that cannot be added is not sent, and then neither
    // is a 304 taken for an answer to it.
    bool conditional = false;
    for (const std::string& line : ConditionalRequestHeaders(request.Validators))
        conditional = (headers && curl_slist_append(headers.get(), line.c_str())) || conditional;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    // libcurl would offer HTTP/2 over TLS; the request is HTTP/1.1 whatever the scheme.
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_PROXY, ""); // no proxy, whatever the environment says
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, UserAgentOf(request));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    if (!referer.empty())
        curl_easy_setopt(c, CURLOPT_REFERER, referer.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeoutMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeoutMs));
    // Refuses at once a body announced larger than the bound; OnBody stops the others.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    if (!options.caFile.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, options.caFile.c_str());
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
    result.validators = ValidatorsOf(t.headers);
    result.freshForSeconds = FreshnessLifetimeSeconds(t.headers, std::time(nullptr));

    if (t.timedOut) {
        result.outcome = DownloadOutcome::TimedOut;
        result.error =
            "no data from the server for " + std::to_string(options.readTimeoutMs) + " ms";
    } else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.outcome = DownloadOutcome::TooLarge;
        result.error = "the body is larger than " + std::to_string(options.maxBytes) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        result.outcome = DownloadOutcome::TimedOut; // the connect or the total time-out
        result.error = curl_easy_strerror(code);
    } else if (code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST ||
               code == CURLE_COULDNT_RESOLVE_PROXY) {
        result.outcome = DownloadOutcome::CouldNotConnect;
        result.error = curl_easy_strerror(code);
    } else if (code == CURLE_OUT_OF_MEMORY && t.written == 0) {
        // What libcurl says of a header line past its bound (100 kB): the server's fault.
        result.outcome = DownloadOutcome::Failed;
        result.error = "answer headers too large";
    } else if (code != CURLE_OK || t.writeFailed) {
        result.outcome = DownloadOutcome::Failed;
        result.error = t.writeFailed ? "cannot write " + file : curl_easy_strerror(code);
    } else if (result.status == 304 && conditional) {
        // The picture the validators describe, the cached one, is still current.
        result.outcome = DownloadOutcome::Complete;
        result.notModified = true;
    } else if (!IsSuccess(result.status)) {
        result.outcome = DownloadOutcome::HttpStatus;
        result.error = "HTTP status " + std::to_string(result.status);
        result.pauseSeconds = PauseAskedSeconds(result.status, t.headers, std::time(nullptr));
        const char* location = nullptr;
        if (curl_easy_getinfo(curl.get(), CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
            result.redirect = location;
    } else {
        result.outcome = DownloadOutcome::Complete;
    }
    if (result.outcome == DownloadOutcome::Complete &&
        (cached.WholeMatched() || result.notModified)) {
        result.unchanged = true;
    } else if (cached.Comparing() && !cached.WriteMatchedTo(*out)) {
        result.outcome = DownloadOutcome::Failed;
        result.error = "cannot write " + file;
    }
    curl.reset(); // the client goes first; the file stays held for the completion
    result.file = std::move(out);
    return result;
}

} // namespace orvenda
