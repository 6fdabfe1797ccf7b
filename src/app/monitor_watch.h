#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QScreen;

namespace orvenda {

// Tells when monitors were added, removed, moved or resized: once a burst of such changes
// (a monitor plugged in moves and resizes the others too) has been quiet for settleMs, changed
// is called once. Needs a QGuiApplication.
class MonitorWatch final : public QObject {
public:
    MonitorWatch(std::function<void()> changed, int settleMs = 500);

private:
    void Watch(QScreen* screen);

    std::function<void()> changed_;
    QTimer settle_;
};

} // namespace orvenda
