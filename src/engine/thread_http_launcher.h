#pragma once

#include "engine/download_worker.h"
#include "engine/refresh_ports.h"

#include <functional>

namespace orvenda {

// Starts each download on a ThreadHTTP of its own. A completion that throws is handed to
// the exception handler instead of crossing the event loop.
class ThreadHttpLauncher final : public DownloadLauncher {
public:
    using ExceptionHandler = std::function<void(const std::exception&)>;

    explicit ThreadHttpLauncher(ExceptionHandler onException, HttpOptions options = {})
        : onException_(std::move(onException)), options_(options) {}

    void Start(const DownloadJob& job, Completion done) override;

private:
    ExceptionHandler onException_;
    HttpOptions options_;
};

} // namespace orvenda
