#pragma once

#include <QElapsedTimer>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <QTime>
#include <QTimer>

class QAction;

namespace orvenda {

// The program's icon in the notification area, with its menu TrayMenu: "Show", "Refresh now",
// a separator, "About", "Close". Qt picks the kind of tray (StatusNotifierItem over D-Bus, or
// XEmbed), and an XEmbed host that appears after the icon was added still receives it. The icon
// only reports what the user asked for; the program decides what happens.
class TrayIcon final : public QObject {
    Q_OBJECT
public:
    inline static const QString kTip = QStringLiteral("Orvenda");

    explicit TrayIcon(QObject* parent = nullptr);

    // The "tray" picture in every size tray hosts ask for.
    static QIcon TrayPicture();

    // Whether a tray host can show the icon now. Asked when it matters, since a host may come
    // and go while the program runs.
    static bool HostAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

    // The tip tells the layout and when the wallpaper was last renewed ("Orvenda: 4 pictures,
    // renewed at 14:05").
    void ShowRenewed(int pictures, const QTime& at);

    void ShowIcon();
    void HideIcon();
    bool IsAdded() const { return icon_.isVisible(); }

    QMenu* TrayMenu() { return &trayMenu_; }
    QAction* ShowItem() const { return showItem_; }
    QAction* RefreshItem() const { return refreshItem_; }
    QAction* AboutItem() const { return aboutItem_; }
    QAction* CloseItem() const { return closeItem_; }

    // The host's answer as last seen by the watch; see HostAvailabilityChanged.
    bool LastSeenHostAvailable() const { return hostAvailable_; }

Q_SIGNALS:
    void ShowRequested();    // a left click on the icon, or "Show"
    void RefreshRequested(); // "Refresh now"
    void AboutRequested();   // "About"
    void CloseRequested();   // "Close"
    // A tray host appeared or went away.
    void HostAvailabilityChanged(bool available);

private:
    void OnActivated(QSystemTrayIcon::ActivationReason reason);
    void CheckHost();

    QSystemTrayIcon icon_;
    QMenu trayMenu_;
    QAction* showItem_ = nullptr;
    QAction* refreshItem_ = nullptr;
    QAction* aboutItem_ = nullptr;
    QAction* closeItem_ = nullptr;
    QElapsedTimer lastShowClick_;
    QTimer hostWatch_;
    bool hostAvailable_ = false;
};

} // namespace orvenda
