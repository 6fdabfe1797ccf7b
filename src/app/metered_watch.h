// News that the connection is metered (a phone's hotspot, a mobile connection), from Qt's own
// network information (on Linux, its NetworkManager backend).
#pragma once

#include <QObject>

namespace orvenda {

class RefreshEngine;

// Where such news comes from; the program hears NetworkMeteredWatch, tests a source of their
// own.
class MeteredSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool Metered() const { return metered_; }

Q_SIGNALS:
    void MeteredChanged(bool metered);

protected:
    void SetMetered(bool metered);

private:
    bool metered_ = false;
};

// Qt's network information, when a backend that knows about metered connections loads; with
// none, the connection never counts as metered.
class NetworkMeteredWatch final : public MeteredSource {
    Q_OBJECT
public:
    explicit NetworkMeteredWatch(QObject* parent = nullptr);
    bool HearsNetwork() const { return hearsNetwork_; }

private:
    bool hearsNetwork_ = false;
};

// The engine spares the connection while the source says metered, from now on.
void ConnectMeteredSource(MeteredSource& source, RefreshEngine& engine);

} // namespace orvenda
