/*
 * Turns two outside events, logind's sleep signal and Qt's reachability changes, into one Woke
 * signal, which ConnectWakeSource passes on to the engine. The constructor subscribes to whichever
 * of the two it can and records the outcome; the handlers then emit only on a resume or on a
 * return to Online.
 */
#include "app/wake_watch.h"

#include "engine/refresh_engine.h"

#include <QLoggingCategory>

namespace orvenda {

namespace {

Q_LOGGING_CATEGORY(lcWake, "orvenda.wake", QtWarningMsg)

} // namespace

SessionWakeWatch::SessionWakeWatch(const QDBusConnection& systemBus, bool watchNetwork,
                                   QObject* parent)
    : WakeSource(parent) {
    // QDBusConnection::connect is not const, so it needs a copy; the copy refers to the same bus
    // connection.
    QDBusConnection bus = systemBus;
    hearsLogind_ =
        bus.isConnected() &&
        bus.connect(QStringLiteral("org.freedesktop.login1"),
                    QStringLiteral("/org/freedesktop/login1"),
                    QStringLiteral("org.freedesktop.login1.Manager"),
                    QStringLiteral("PrepareForSleep"), this, SLOT(PrepareForSleep(bool)));
    if (watchNetwork &&
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        QNetworkInformation* network = QNetworkInformation::instance();
        // The present state is the baseline, so a start while already online is not taken for a
        // return.
        reachability_ = network->reachability();
        connect(network, &QNetworkInformation::reachabilityChanged, this,
                &SessionWakeWatch::ReachabilityChanged);
        hearsNetwork_ = true;
    }
    qCInfo(lcWake, "news of waking up: %s; of the network: %s", hearsLogind_ ? "logind" : "none",
           hearsNetwork_ ? "Qt's network information" : "none");
}

void SessionWakeWatch::PrepareForSleep(bool sleeping) {
    qCInfo(lcWake, "%s", sleeping ? "going to sleep" : "woke up");
    if (!sleeping)
        Q_EMIT Woke(QStringLiteral("resume"));
}

void SessionWakeWatch::ReachabilityChanged(QNetworkInformation::Reachability reachability) {
    using Reachability = QNetworkInformation::Reachability;
    // Compared before reachability_ is overwritten: Site to Online emits, while Online to Online
    // or Online to Local does not.
    const bool cameBack =
        reachability == Reachability::Online && reachability_ != Reachability::Online;
    reachability_ = reachability;
    qCInfo(lcWake, "network reachability %d", int(reachability));
    if (cameBack)
        Q_EMIT Woke(QStringLiteral("network"));
}

void ConnectWakeSource(WakeSource& source, RefreshEngine& engine) {
    // The lambda holds the engine by reference, so the engine must outlive the source or at least
    // its last Woke.
    QObject::connect(&source, &WakeSource::Woke, &source, [&engine](const QString& why) {
        qCInfo(lcWake, "%s: a round soon", qPrintable(why));
        engine.RefreshSoon();
    });
}

} // namespace orvenda
