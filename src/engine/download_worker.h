#pragma once

#include "engine/http_download.h"
#include "engine/refresh_ports.h"

#include <QLoggingCategory>
#include <QThread>
#include <functional>

namespace orvenda {

Q_DECLARE_LOGGING_CATEGORY(lcDownload)

// One picture download on a thread of its own. The creator gives it its request, binds
// OnFinished and starts it; when the download has ended, OnFinished runs on the thread that
// created the worker (the user-interface thread) while the worker thread waits, exactly once,
// and afterwards the worker lets its file go (Result().file) and deletes itself.
class DownloadWorker final : public QThread {
    Q_OBJECT
public:
    // options: time-outs (tests shorten them) and the stop flag of the program's end.
    DownloadWorker(DownloadRequest request, HttpOptions options, QObject* parent = nullptr);

    const DownloadRequest& Request() const { return request_; }
    // How the download ended, readable from OnFinished.
    const DownloadResult& Result() const { return result_; }

    std::function<void(const DownloadWorker&)> OnFinished;

protected:
    void run() override;

private:
    void Download();

    const DownloadRequest request_;
    const HttpOptions options_;
    DownloadResult result_;
};

} // namespace orvenda
