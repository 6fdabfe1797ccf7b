#pragma once

#include "engine/http_download.h"

#include <QLoggingCategory>
#include <QThread>
#include <functional>
#include <string>

namespace orvenda {

Q_DECLARE_LOGGING_CATEGORY(lcDownload)

// One picture download on a thread of its own. The creator fills the fields, binds
// OnTerminate and starts it; when Execute has ended, OnTerminate runs on the thread that
// created the worker (the user-interface thread) while the worker thread waits, exactly once,
// and afterwards the worker deletes itself.
class DownloadWorker final : public QThread {
    Q_OBJECT
public:
    explicit DownloadWorker(QObject* parent = nullptr);

    std::string FileName;
    std::string URL;
    bool SingleSlot = false;
    std::string Referer;
    std::string CachedFile; // the slot's cached picture: an equal body is not written
    int Slot = 0;           // for the log only
    HttpOptions Options;    // time-outs; tests shorten them

    std::function<void(DownloadWorker&)> OnTerminate;

    // Outcome of Execute, readable from OnTerminate.
    const DownloadResult& Result() const { return result_; }

protected:
    void run() override;

private:
    void Execute();
    DownloadResult result_;
};

} // namespace orvenda
