/*
 * Keeps one flag, whether the connection is metered, and passes it to the engine. The watch finds
 * a network backend that knows the answer, takes its present value and follows its signal;
 * SetMetered lets only real changes through to the engine.
 */
#include "app/metered_watch.h"

#include "engine/refresh_engine.h"

#include <QLoggingCategory>
#include <QNetworkInformation>

namespace orvenda {

namespace {

Q_LOGGING_CATEGORY(lcMetered, "orvenda.metered", QtWarningMsg)

} // namespace

void MeteredSource::SetMetered(bool metered) {
    if (metered == metered_)
        return;
    metered_ = metered;
    Q_EMIT MeteredChanged(metered);
}

NetworkMeteredWatch::NetworkMeteredWatch(QObject* parent) : MeteredSource(parent) {
    // The backend the wake watch loaded for reachability, when it also tells metered
    // connections; else one that does.
    QNetworkInformation* network = QNetworkInformation::instance();
    // instance() is null until a backend is loaded, so it is asked again after loading; the second
    // check covers a load that failed.
    if (!network || !network->supports(QNetworkInformation::Feature::Metered)) {
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Metered);
        network = QNetworkInformation::instance();
    }
    if (network && network->supports(QNetworkInformation::Feature::Metered)) {
        hearsNetwork_ = true;
        SetMetered(network->isMetered());
        connect(network, &QNetworkInformation::isMeteredChanged, this,
                &NetworkMeteredWatch::SetMetered);
    }
    qCInfo(lcMetered, "news of metered connections: %s; metered now: %s",
           hearsNetwork_ ? "Qt's network information" : "none", Metered() ? "yes" : "no");
}

void ConnectMeteredSource(MeteredSource& source, RefreshEngine& engine) {
    // The watch read its first value before anyone was connected, so the engine gets it directly.
    engine.SetMetered(source.Metered());
    QObject::connect(&source, &MeteredSource::MeteredChanged, &source, [&engine](bool metered) {
        qCInfo(lcMetered, "the connection is %s", metered ? "metered" : "not metered");
        engine.SetMetered(metered);
    });
}

} // namespace orvenda
