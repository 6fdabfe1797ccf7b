#include "ui/tray_icon.h"

#include "controls/orvenda_resources.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QLocale>

namespace orvenda {

namespace {
// No signal tells when a tray host comes or goes, so the watch asks now and then; the answer
// is cached by the platform, so asking is cheap.
constexpr int kHostWatchMs = 1000;
} // namespace

TrayIcon::TrayIcon(QObject* parent) : QObject(parent), icon_(this) {
    icon_.setIcon(TrayPicture());
    icon_.setToolTip(kTip);
    trayMenu_.setObjectName(QStringLiteral("trayMenu"));
    showItem_ = trayMenu_.addAction(tr("Show"));
    showItem_->setObjectName(QStringLiteral("showItem"));
    refreshItem_ = trayMenu_.addAction(tr("Refresh now"));
    refreshItem_->setObjectName(QStringLiteral("refreshItem"));
    trayMenu_.addSeparator()->setObjectName(QStringLiteral("N1"));
    aboutItem_ = trayMenu_.addAction(tr("About"));
    aboutItem_->setObjectName(QStringLiteral("aboutItem"));
    closeItem_ = trayMenu_.addAction(tr("Close"));
    closeItem_->setObjectName(QStringLiteral("closeItem"));
    icon_.setContextMenu(&trayMenu_);

    // Queued: each of these ends in a modal box or a window, which must not start inside the
    // menu's or the tray's own event handling.
    connect(showItem_, &QAction::triggered, this, &TrayIcon::ShowRequested, Qt::QueuedConnection);
    connect(refreshItem_, &QAction::triggered, this, &TrayIcon::RefreshRequested,
            Qt::QueuedConnection);
    connect(aboutItem_, &QAction::triggered, this, &TrayIcon::AboutRequested, Qt::QueuedConnection);
    connect(closeItem_, &QAction::triggered, this, &TrayIcon::CloseRequested, Qt::QueuedConnection);
    connect(&icon_, &QSystemTrayIcon::activated, this, &TrayIcon::OnActivated);

    hostAvailable_ = HostAvailable();
    hostWatch_.setInterval(kHostWatchMs);
    connect(&hostWatch_, &QTimer::timeout, this, &TrayIcon::CheckHost);
    hostWatch_.start();
}

QIcon TrayIcon::TrayPicture() {
    QIcon icon;
    for (const ResourcePicture& picture : TrayPictures())
        icon.addFile(QStringLiteral(":/") + picture.Name, picture.Size);
    return icon;
}

void TrayIcon::ShowRenewed(int pictures, const QTime& at) {
    const QString time = QLocale().toString(at, QLocale::ShortFormat);
    // Whole sentences, not a word put in: each language says "1 picture" in its own way.
    icon_.setToolTip(pictures == 1
                         ? tr("%1: 1 picture, renewed at %2").arg(kTip, time)
                         : tr("%1: %2 pictures, renewed at %3").arg(kTip).arg(pictures).arg(time));
}

void TrayIcon::ShowIcon() {
    icon_.show();
}

void TrayIcon::HideIcon() {
    icon_.hide();
}

void TrayIcon::OnActivated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
    case QSystemTrayIcon::DoubleClick:
        // An XEmbed double click arrives as a click, a click and the double click; some hosts
        // send the double click alone. Either way the window is shown once.
        if (lastShowClick_.isValid() &&
            lastShowClick_.elapsed() <= QApplication::doubleClickInterval())
            break;
        lastShowClick_.start();
        Q_EMIT ShowRequested();
        break;
    default: // the menu opens by itself; the middle button does nothing
        break;
    }
}

void TrayIcon::CheckHost() {
    const bool available = HostAvailable();
    if (available == hostAvailable_)
        return;
    hostAvailable_ = available;
    Q_EMIT HostAvailabilityChanged(available);
}

} // namespace orvenda
