#include "engine/download_worker.h"

#include "platform/terminal_text.h"

#include <QMetaObject>

namespace orvenda {

Q_LOGGING_CATEGORY(lcDownload, "orvenda.download", QtWarningMsg)

DownloadWorker::DownloadWorker(QObject* parent) : QThread(parent) {
    // Free on terminate: the object lives on the creating thread, so it is deleted there
    // once the thread has finished, after OnTerminate has returned.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void DownloadWorker::Execute() {
    // Addresses and what a server answered are printed escaped: nothing from outside reaches
    // the terminal raw.
    qCInfo(lcDownload, "slot %d: GET %s -> %s", Slot, EscapedForTerminal(URL).c_str(),
           FileName.c_str());
    result_ = DownloadToFile(URL, Referer, FileName, Options, CachedFile);
    qCInfo(lcDownload, "slot %d: %s%s (status %ld, %lld bytes)%s%s%s%s", Slot,
           OutcomeName(result_.outcome), result_.unchanged ? ", unchanged" : "", result_.status,
           static_cast<long long>(result_.bytes), result_.error.empty() ? "" : ": ",
           EscapedForTerminal(result_.error).c_str(),
           result_.redirect.empty() ? "" : ", redirect to ",
           EscapedForTerminal(result_.redirect).c_str());
}

void DownloadWorker::run() {
    try {
        Execute();
    } catch (const std::exception& e) {
        result_.outcome = DownloadOutcome::Failed;
        result_.error = e.what();
    }
    if (OnTerminate) {
        // This object belongs to the creating thread, so the call is queued there and this
        // thread blocks until it has run.
        QMetaObject::invokeMethod(
            this, [this] { OnTerminate(*this); }, Qt::BlockingQueuedConnection);
    }
}

} // namespace orvenda
