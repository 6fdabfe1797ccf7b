#include "engine/download_worker.h"

#include "platform/terminal_text.h"

#include <QMetaObject>

namespace orvenda {

Q_LOGGING_CATEGORY(lcDownload, "orvenda.download", QtWarningMsg)

DownloadWorker::DownloadWorker(DownloadRequest request, HttpOptions options, QObject* parent)
    : QThread(parent), request_(std::move(request)), options_(std::move(options)) {
    // Freed once finished: the object lives on the creating thread, so it is deleted there
    // once the thread has finished, after OnFinished has returned.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void DownloadWorker::Download() {
    const DownloadRequest& r = request_;
    // Addresses and what a server answered are printed escaped: nothing from outside reaches
    // the terminal raw.
    qCInfo(lcDownload, "slot %d: GET %s -> %s", r.Slot, EscapedForTerminal(r.Url).c_str(),
           r.TempFile.c_str());
    result_ = DownloadToFile(r, options_);
    qCInfo(lcDownload, "slot %d: %s%s (status %ld, %lld bytes)%s%s%s%s", r.Slot,
           OutcomeName(result_.outcome), result_.unchanged ? ", unchanged" : "", result_.status,
           static_cast<long long>(result_.bytes), result_.error.empty() ? "" : ": ",
           EscapedForTerminal(result_.error).c_str(),
           result_.redirect.empty() ? "" : ", redirect to ",
           EscapedForTerminal(result_.redirect).c_str());
}

void DownloadWorker::run() {
    try {
        Download();
    } catch (const std::exception& e) {
        result_.outcome = DownloadOutcome::Failed;
        result_.error = e.what();
    }
    if (OnFinished) {
        // This object belongs to the creating thread, so the call is queued there and this
        // thread blocks until it has run.
        QMetaObject::invokeMethod(
            this, [this] { OnFinished(*this); }, Qt::BlockingQueuedConnection);
    }
    // Held until its completion has moved or removed it, whatever else kept the result.
    if (result_.file)
        result_.file->Close();
}

} // namespace orvenda
