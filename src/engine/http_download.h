#pragma once

#include "engine/download_request.h"
#include "engine/picture_validators.h"
#include "platform/file_lock.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace orvenda {

// The program names itself; a camera whose operator answers browsers only is asked as a
// desktop browser asks (DownloadRequest::BrowserAgent).
inline constexpr const char* kProgramUserAgent = "Orvenda/" ORVENDA_VERSION;
inline constexpr const char* kBrowserUserAgent =
    "Mozilla/5.0 (X11; Linux x86_64; rv:146.0) Gecko/20100101 Firefox/146.0";
inline constexpr const char* kAcceptHeader = "Accept: text/html, */*";

struct HttpOptions {
    // Longest wait for any data from the server once the request is on its way, the status
    // line included. Data already written stays in the file when it expires.
    int readTimeoutMs = 5000;
    // Longest wait for name lookup and connection set-up, the TLS handshake included; the
    // read time-out does not run meanwhile.
    int connectTimeoutMs = 10000;
    // Bounds on a whole download, however the server paces it: its time from start to end,
    // and the bytes of the body. Past either it ends like a time-out and the file holds no
    // more than maxBytes.
    int totalTimeoutMs = 120000;
    std::int64_t maxBytes = std::int64_t{64} * 1024 * 1024;
    // Certificate authorities (PEM file) to trust for HTTPS instead of the system's; empty:
    // the system's. Certificates are always checked.
    std::string caFile;
    // Once set (from any thread), the transfer ends without writing another byte: the program
    // is ending. The outcome is then Failed.
    std::shared_ptr<const std::atomic<bool>> stop;
};

enum class DownloadOutcome {
    Complete,        // 2xx, whole body written
    FileNotCreated,  // the file could not be opened, or another worker holds it: nothing sent
    HttpStatus,      // answered with a status other than 2xx (redirects included): file empty
    TimedOut,        // the connection was not set up in time, or the server went quiet
    TooLarge,        // the body went past the size bound
    CouldNotConnect, // no such host, or nobody listening: nothing sent
    Failed,          // any other transfer or write error, a body cut short among them
};

struct DownloadResult {
    DownloadOutcome outcome = DownloadOutcome::Failed;
    long status = 0;        // HTTP status, 0 when none arrived
    std::string redirect;   // where a 3xx answer pointed (not followed), else empty
    std::int64_t bytes = 0; // body bytes received (written to the file unless unchanged)
    std::string error;      // libcurl's or our own message, empty on success
    // Complete, and the body was byte for byte the picture already cached: nothing was
    // written, and the file is left empty.
    bool unchanged = false;
    // The server answered "304 Not Modified" to validators sent with the request: complete and
    // unchanged. A 304 to a request without validators is an HTTP error status like others.
    bool notModified = false;
    // What the answer said identifies its picture, and how long it stays as it is (seconds).
    PictureValidators validators;
    std::int64_t freshForSeconds = 0;
    // A 429 or 503 that asked not to be asked again for this many seconds (PauseAskedSeconds);
    // none for any other answer.
    std::optional<std::int64_t> pauseSeconds;
    // The file this download made, closed for writing but still held (its lock kept), so that
    // no other download can take it, truncate it or remove it before this one's completion has
    // moved or removed it; null when the download made no file. Let go when the result goes.
    std::shared_ptr<ExclusiveFile> file;
};

const char* OutcomeName(DownloadOutcome outcome);

// The User-Agent sent with request.
const char* UserAgentOf(const DownloadRequest& request);

// Sends one GET for request.Url (with its Referer and User-Agent) and writes the body of a 2xx
// answer into request.TempFile as it arrives. The file is held exclusively (see ExclusiveFile)
// from before it is truncated until the result lets it go (DownloadResult::file).
// With a CachedFile, the body is compared with it as it arrives and written only from the
// first byte that differs, so that an unchanged picture costs no disk writes (see
// DownloadResult::unchanged); any other outcome leaves in the file what arrived, as without.
// With Validators (those of the cached picture), the request asks for the picture only if it
// changed (see ConditionalRequestHeaders).
// Blocking: call it on a worker thread.
DownloadResult DownloadToFile(const DownloadRequest& request, const HttpOptions& options = {});

} // namespace orvenda
