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
    showItem_ = trayMenu_.addAction(QStringLiteral("Show"));
    showItem_->setObjectName(QStringLiteral("showItem"));
    refreshItem_ = trayMenu_.addAction(QStringLiteral("Refresh now"));
    refreshItem_->setObjectName(QStringLiteral("refreshItem"));
    trayMenu_.addSeparator()->setObjectName(QStringLiteral("N1"));
    aboutItem_ = trayMenu_.addAction(QStringLiteral("About"));
    aboutItem_->setObjectName(QStringLiteral("aboutItem"));
    closeItem_ = trayMenu_.addAction(QStringLiteral("Close"));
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
    icon_.setToolTip(
        QStringLiteral("%1: %2 %3, renewed at %4")
            .arg(kTip)
            .arg(pictures)
            .arg(pictures == 1 ? QStringLiteral("picture") : QStringLiteral("pictures"))
            .arg(QLocale().toString(at, QLocale::ShortFormat)));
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
