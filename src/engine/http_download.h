#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace orvenda {

inline constexpr const char* kUserAgent =
    "Opera/9.80 (Windows NT 6.1; U; ru) Presto/2.8.131 Version/11.10";
inline constexpr const char* kAcceptHeader = "Accept: text/html, */*";

struct HttpOptions {
    // Longest wait for any data from the server once the request is on its way, the status
    // line included. Data already written stays in the file when it expires.
    int readTimeoutMs = 5000;
    // Longest wait for name lookup and connection set-up.
    int connectTimeoutMs = 10000;
    // Once set (from any thread), the transfer ends without writing another byte: the program
    // is ending. The outcome is then Failed.
    std::shared_ptr<const std::atomic<bool>> stop;
};

enum class DownloadOutcome {
    Complete,       // 2xx, whole body written
    FileNotCreated, // the file could not be opened, or another worker holds it: nothing sent
    HttpStatus,     // answered with a status other than 2xx (redirects included): file empty
    TimedOut,       // the server went quiet for longer than the read time-out
    Failed,         // any other transfer or write error
};

struct DownloadResult {
    DownloadOutcome outcome = DownloadOutcome::Failed;
    long status = 0;        // HTTP status, 0 when none arrived
    std::int64_t bytes = 0; // body bytes written to the file
    std::string error;      // libcurl's or our own message, empty on success
};

const char* OutcomeName(DownloadOutcome outcome);

// Sends one GET for url and writes the body of a 2xx answer into file as it arrives. The file
// is held exclusively (see ExclusiveFile) from before it is truncated until it is closed.
// Blocking: call it on a worker thread.
DownloadResult DownloadToFile(const std::string& url, const std::string& referer,
                              const std::string& file, const HttpOptions& options = {});

} // namespace orvenda
