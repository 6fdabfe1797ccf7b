/*
 * Keeps one running copy per user and carries one-line commands to it over a local socket. A start
 * first asks the socket; only when nobody of this user answers there does it try the lock file,
 * and the holder of the lock then listens. Commands arrive through the server's signals in the
 * event loop, become Qt signals of SingleInstance and are answered on the same connection, which
 * is then closed. The asking side uses plain sockets and serves both a starting copy and the
 * command-line requests. A separate lock file lets one single round run at a time.
 */
#include "app/single_instance.h"

#include "platform/runtime_folder.h"
#include "session/startup.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace orvenda {

namespace {

// In bytes, with the newline counted: a line of 64 is taken, one of 65 ends the connection.
constexpr qsizetype kLongestCommand = 64;

// Whether the peer of a connected local socket runs as this process's user: checked by the
// copy that accepts and by the start that connects alike.
bool PeerIsThisUser(qintptr descriptor) {
    // The kernel fills in these credentials, so they do not rest on anything the peer sends. If
    // they cannot be read, the peer counts as another user.
    ucred cred{};
    socklen_t size = sizeof cred;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0)
        return false;
    return cred.uid == ::getuid();
}

// Closes its descriptor at the end of the scope, which covers the early returns of AskRunningCopy.
// Copying is ruled out because two owners would close the same number twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Waits until fd is readable or the deadline passes.
bool WaitReadable(int fd, const QDeadlineTimer& deadline) {
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // The remaining time is worked out anew on each turn, so waits interrupted by a signal do
        // not add up beyond the deadline. A closed connection also ends the wait with true; the
        // read that follows then tells.
        const int r = ::poll(&p, 1, int(deadline.remainingTime()));
        if (r > 0)
            return true;
        if (r == 0 || errno != EINTR)
            return false;
    }
}

} // namespace

InstancePaths UserInstancePaths(const Environment& env, const HomeLookup& home) {
    std::string folder = Lookup(env, "XDG_RUNTIME_DIR");
    if (!IsPrivateFolder(folder)) {
        folder = ProgramDataFolder(env, home) + "run";
        MakePrivateFolder(folder);
    }
    // Trailing slashes go, so "/run/user/1000/" gives "/run/user/1000/orvenda.socket"; a lone "/"
    // is kept.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return {folder, folder + "/orvenda.socket", folder + "/orvenda.lock"};
}

// The claim is the flock on the open file, not the file's existence: the file stays behind, and
// the kernel drops the lock when the process ends. If the file cannot be opened, neither Held nor
// HeldElsewhere is true.
SingleRoundClaim::SingleRoundClaim(const InstancePaths& paths) {
    const std::string file = paths.folder + "/orvenda-once.lock";
    // Opened without O_TRUNC, since truncating before the lock is won would wipe the holder's
    // process id.
    FileDescriptor fd =
        FileDescriptor::Open(file, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (!fd)
        return;
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd.Get(), 0) == 0)
            WriteAll(fd.Get(), pid.data(), pid.size());
        fd_ = std::move(fd);
        return;
    }
    // Read errno before anything else: the file read below may change it.
    heldElsewhere_ = errno == EWOULDBLOCK;
    // At most 23 of the 24 zeroed bytes are filled, so strtol finds an end. Text without a leading
    // number gives 0.
    char text[24] = {};
    if (ReadAllAt(fd.Get(), text, sizeof text - 1, 0) > 0)
        holder_ = std::strtol(text, nullptr, 10);
}

CopyAnswer AskRunningCopy(const std::string& socket, const std::string& command, int timeoutMs,
                          bool waitForEnd) {
    CopyAnswer result;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its closing zero byte: with the 108 bytes Linux has here, 107
    // characters fit and 108 do not.
    if (socket.size() >= sizeof address.sun_path)
        return result;
    std::memcpy(address.sun_path, socket.c_str(), socket.size() + 1);
    const Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.get() < 0 ||
        ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        !PeerIsThisUser(fd.get()))
        return result;
    // From here on a failure still reports connected, with an empty answer, so callers can tell a
    // silent copy from none at all.
    result.connected = true;

    const std::string line = command + "\n";
    // MSG_NOSIGNAL turns a connection closed by the other side into an error here, where SIGPIPE
    // would end this process.
    if (::send(fd.get(), line.data(), line.size(), MSG_NOSIGNAL) != ssize_t(line.size()))
        return result;
    const QDeadlineTimer deadline(timeoutMs);
    std::string received;
    while (WaitReadable(fd.get(), deadline)) {
        char buffer[256];
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Zero bytes mean an orderly close; after a read error or a timeout ended stays false.
            result.ended = n == 0;
            break;
        }
        received.append(buffer, std::size_t(n));
        if (!waitForEnd && received.find('\n') != std::string::npos)
            break;
    }
    // A line cut off before its newline does not count and leaves the answer empty.
    const std::size_t end = received.find('\n');
    if (end != std::string::npos)
        result.answer = received.substr(0, end);
    return result;
}

namespace {

// A message of the running copy's requests in the user's language, with its arguments put in.
template <class... Args> std::string Told(const char* text, const Args&... args) {
    const QString translated = QCoreApplication::translate("RunningCopy", text);
    // QString's arg cannot be called without arguments. Given several at once it fills them in one
    // pass, so a "%2" inside a path is not taken for a placeholder.
    if constexpr (sizeof...(args) == 0)
        return translated.toStdString();
    else
        return translated.arg(QString::fromStdString(args)...).toStdString();
}

const char* const kNoRunningCopy =
    QT_TRANSLATE_NOOP("RunningCopy", "no running copy of Orvenda was found for this user");

} // namespace

int RequestExitOfRunningCopy(const InstancePaths& paths, std::ostream& out, std::ostream& err) {
    // Restoring the wallpaper may take the desktop a moment; the answer comes after it.
    const CopyAnswer answer = AskRunningCopy(paths.socket, kExitCommand, 30000, true);
    if (!answer.connected) {
        err << "orvenda: " << Told(kNoRunningCopy) << '\n';
        return 1;
    }
    if (answer.answer.rfind("bye", 0) != 0) {
        err << "orvenda: "
            << Told(QT_TRANSLATE_NOOP("RunningCopy", "the running copy at %1 did not answer"),
                    paths.socket)
            << '\n';
        return 1;
    }
    // "bye <pid> <outcome>"; the outcome is left out by a copy that did not tell it.
    std::istringstream words(answer.answer.substr(3));
    // "bye 4711 restored" gives pid "4711" and outcome "restored". With "bye 4711" the outcome
    // stays empty, matches no known word and leaves the general message in place.
    std::string pid, outcome;
    words >> pid >> outcome;
    const char* told = QT_TRANSLATE_NOOP(
        "RunningCopy", "the running copy (process %1) ended without saving its settings");
    for (const ExitOutcomeWords& o : kExitOutcomes)
        if (outcome == o.word)
            told = answer.ended ? o.ended : o.ending;
    out << "orvenda: " << Told(told, pid.empty() ? std::string("?") : pid) << '\n';
    return 0;
}

int SendToRunningCopy(const InstancePaths& paths, const std::string& command, std::ostream& err) {
    const CopyAnswer answer = AskRunningCopy(paths.socket, command, 10000);
    if (!answer.connected) {
        err << "orvenda: " << Told(kNoRunningCopy) << '\n';
        return 1;
    }
    if (answer.answer != "ok") {
        err << "orvenda: "
            << Told(QT_TRANSLATE_NOOP("RunningCopy", "the running copy at %1 did not take \"%2\""),
                    paths.socket, command)
            << '\n';
        return 1;
    }
    return 0;
}

// The lock takes its path from paths_, not from the moved-from argument, so paths_ must stay
// declared before lock_.
SingleInstance::SingleInstance(InstancePaths paths, QObject* parent)
    : QObject(parent), paths_(std::move(paths)), lock_(QString::fromStdString(paths_.lock)) {
    // The lock lasts as long as the copy runs; only a dead owner makes it stale.
    lock_.setStaleLockTime(0);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::NewConnection);
}

SingleInstance::~SingleInstance() {
    // Done while lock_ is still held, as members go after this body: closing removes the socket
    // file, which by then could otherwise belong to the next copy.
    server_.close();
}

// Each turn asks the socket, then tries the lock for 200 ms, which also paces the loop. The
// deadline is looked at only after both have failed, so at least one full turn is made and the
// last may run past timeoutMs.
SingleInstance::Claim SingleInstance::ClaimOrForward(const std::string& command, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const CopyAnswer answer = AskRunningCopy(paths_.socket, command, 5000);
        if (answer.connected) {
            if (answer.answer.empty())
                throw std::runtime_error(tr("A running copy of Orvenda does not answer at %1")
                                             .arg(QString::fromStdString(paths_.socket))
                                             .toStdString());
            return Claim::Forwarded;
        }
        // Nobody listens. Whoever holds the lock is either starting up right now (and will
        // listen soon) or gone (and the lock is stale).
        if (lock_.tryLock(200)) {
            const QString name = QString::fromStdString(paths_.socket);
            // A socket file left behind by a copy that was killed.
            QLocalServer::removeServer(name);
            if (!server_.listen(name))
                throw std::runtime_error(
                    tr("Unable to listen at %1: %2")
                        .arg(QString::fromStdString(paths_.socket), server_.errorString())
                        .toStdString());
            return Claim::Running;
        }
        // A lock held by someone else is neither of these errors and leads to another turn.
        if (lock_.error() == QLockFile::PermissionError || lock_.error() == QLockFile::UnknownError)
            throw std::runtime_error(
                tr("Unable to write to %1").arg(QString::fromStdString(paths_.lock)).toStdString());
        if (deadline.hasExpired())
            throw std::runtime_error(tr("Another copy of Orvenda holds %1 but does not answer")
                                         .arg(QString::fromStdString(paths_.lock))
                                         .toStdString());
    }
}

void SingleInstance::NewConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadCommand(socket); });
        // A command that came before readyRead was connected might raise no further signal, so it
        // is picked up here.
        if (socket->canReadLine())
            ReadCommand(socket);
    }
}

void SingleInstance::ReadCommand(QLocalSocket* socket) {
    // A partial line waits for the next readyRead, unless it is already too long without a
    // newline.
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kLongestCommand)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine();
    if (line.size() > kLongestCommand) {
        socket->abort();
        return;
    }
    const QByteArray command = line.trimmed();
    // Stands for show, refresh and ping; ping has no branch of its own and is only kept out of the
    // unknown ones.
    QByteArray reply = "ok\n";
    if (command == kShowCommand) {
        Q_EMIT ShowRequested();
    } else if (command == kRefreshCommand) {
        Q_EMIT RefreshRequested();
    } else if (command == kExitCommand) {
        // Cleared first, so that a word from an earlier exit request cannot go out with this
        // answer.
        exitOutcome_.clear();
        Q_EMIT ExitRequested();
        reply = "bye " + QByteArray::number(QCoreApplication::applicationPid());
        if (!exitOutcome_.isEmpty())
            reply += " " + exitOutcome_;
        reply += "\n";
    } else if (command != kPingCommand) {
        reply = "unknown command\n";
    }
    // One command per connection: closing tells the asker that the answer is complete, and
    // after "bye" that the copy is done. Written now: after "exit" the event loop may not run
    // again.
    socket->write(reply);
    socket->flush();
    socket->disconnectFromServer();
}

} // namespace orvenda
