// News that the pictures have likely gone stale all at once: the computer woke from sleep, or
// the network became reachable again.
#pragma once

#include <QNetworkInformation>
#include <QObject>
#include <QString>
#include <QtDBus/QDBusConnection>

namespace orvenda {

class RefreshEngine;

// Where such news comes from; the program hears Woke, tests emit it from a source of their own.
class WakeSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // why: "resume" or "network", for the log.
    void Woke(const QString& why);
};

// The session's own news: logind's PrepareForSleep(false) on the system bus (sent when the
// computer has woken up), and Qt's network information going from anything less to reachable
// on the internet. Either may be missing (no system bus, no network information backend); the
// refresh timer then goes on as before.
class SessionWakeWatch final : public WakeSource {
    Q_OBJECT
public:
    // systemBus: where logind is asked; watchNetwork: whether to load Qt's network information.
    explicit SessionWakeWatch(const QDBusConnection& systemBus = QDBusConnection::systemBus(),
                              bool watchNetwork = true, QObject* parent = nullptr);

    bool HearsLogind() const { return hearsLogind_; }
    bool HearsNetwork() const { return hearsNetwork_; }

    // What Qt's network information reports; public so that its transitions can be tried.
    void ReachabilityChanged(QNetworkInformation::Reachability reachability);

private Q_SLOTS:
    void PrepareForSleep(bool sleeping);

private:
    bool hearsLogind_ = false;
    bool hearsNetwork_ = false;
    QNetworkInformation::Reachability reachability_ = QNetworkInformation::Reachability::Unknown;
};

// Each piece of news asks the engine for a round soon (RefreshEngine::RefreshSoon).
void ConnectWakeSource(WakeSource& source, RefreshEngine& engine);

} // namespace orvenda
