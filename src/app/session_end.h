#pragma once

#include <QObject>
#include <QSocketNotifier>

namespace orvenda {

// Turns SIGTERM, SIGHUP and SIGINT (the login manager ending the session, kill, Ctrl+C) into a
// signal on the user-interface thread. The handler only writes the signal's number into a
// socket pair; a notifier on the other end reads it in the event loop, where Qt may be used.
// One object per process: it owns the handlers while it lives.
class SessionEnd final : public QObject {
    Q_OBJECT
public:
    explicit SessionEnd(QObject* parent = nullptr);
    ~SessionEnd() override;

    // Whether the handlers are in place (a socket pair could be made).
    bool Installed() const { return notifier_ != nullptr; }

Q_SIGNALS:
    void EndRequested(int signalNumber);

private:
    void ReadSignal();

    int fds_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace orvenda
