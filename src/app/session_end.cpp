#include "app/session_end.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace orvenda {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The write end for the handler. A signal handler can reach nothing else, so this one value
// is set while a SessionEnd lives and read only by the handler.
std::atomic<int> signalWriteFd{-1};

extern "C" void OnSignal(int number) {
    const int savedErrno = errno;
    const int fd = signalWriteFd.load();
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(number);
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

void SetHandler(int number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(number, &action, nullptr);
}

} // namespace

SessionEnd::SessionEnd(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds_) != 0) {
        fds_[0] = fds_[1] = -1;
        return;
    }
    notifier_ = new QSocketNotifier(fds_[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SessionEnd::ReadSignal);
    signalWriteFd.store(fds_[0]);
    for (int number : kSignals)
        SetHandler(number, OnSignal);
}

SessionEnd::~SessionEnd() {
    for (int number : kSignals)
        SetHandler(number, SIG_DFL);
    signalWriteFd.store(-1);
    for (int fd : fds_) {
        if (fd >= 0)
            ::close(fd);
    }
}

void SessionEnd::ReadSignal() {
    unsigned char byte = 0;
    while (::read(fds_[1], &byte, 1) == 1)
        Q_EMIT EndRequested(byte);
}

} // namespace orvenda
