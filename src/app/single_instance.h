#pragma once

#include "platform/data_folder.h"
#include "platform/environment.h"

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <ostream>
#include <string>

class QLocalSocket;

namespace orvenda {

// Where the running copy of one user listens, and its lock.
struct InstancePaths {
    std::string folder; // private to the user
    std::string socket;
    std::string lock;
};

// In $XDG_RUNTIME_DIR when it is a private folder of this user (IsPrivateFolder); when it is
// unset or anything else (another user's folder, one others may enter, a link), in "run" in the
// user's data folder ("~/.local/share/Orvenda/run"), made with mode 0700, where no one else can
// create anything. Throws std::runtime_error when that folder cannot be had (no home, or a
// link or someone else's folder in its place).
InstancePaths UserInstancePaths(const Environment& env,
                                const HomeLookup& home = PasswordDatabaseHome());

// The answer of a running copy to one command.
struct CopyAnswer {
    bool connected = false; // something listens on the socket
    std::string answer;     // its first line, empty when it gave none in time
    bool ended = false;     // it closed the connection after answering (the copy has ended)
};

// Sends command and a newline to the copy listening on socket and reads the first line of the
// answer. A listener that runs as another user is no copy of ours: it gets nothing and the
// answer is "not connected"; with waitForEnd, goes on reading until the copy closes the connection
// (it does so after every answer). Gives up after timeoutMs in all. Plain sockets, so it works
// without any Qt application object.
CopyAnswer AskRunningCopy(const std::string& socket, const std::string& command, int timeoutMs,
                          bool waitForEnd = false);

// "--exit": asks the running copy to end and waits until it has. Says what happened on out
// (or err) and gives the exit status: 0 when a copy ended, 1 when none runs or it did not
// answer.
int RequestExitOfRunningCopy(const InstancePaths& paths, std::ostream& out, std::ostream& err);

// "--refresh" and "--show": hands command to the running copy. Says on err when no copy runs
// or it did not take the command, and gives the exit status: 0 when it took it, else 1.
int SendToRunningCopy(const InstancePaths& paths, const std::string& command, std::ostream& err);

// The commands a running copy understands, one per line, and its answers.
inline constexpr const char* kShowCommand = "show";       // show the window; answer "ok"
inline constexpr const char* kRefreshCommand = "refresh"; // a round now; answer "ok"
inline constexpr const char* kPingCommand = "ping";       // nothing; answer "ok"
inline constexpr const char* kExitCommand = "exit";       // end without asking; answer "bye <pid>"

// Makes this process the one running copy of the user, or hands a command to the copy that
// already runs. While it is the running copy it holds a lock file, so that two starts at the
// same moment cannot both become it; a copy that was killed leaves a lock that names a process
// no longer there, which the next start takes over.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(InstancePaths paths, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Claim {
        Running,   // this process is now the running copy and listens for commands
        Forwarded, // another copy runs and has taken the command
    };

    // Throws std::runtime_error with a message for the user when neither works out in
    // timeoutMs (a copy that holds the lock but never answers).
    Claim ClaimOrForward(const std::string& command, int timeoutMs = 10000);

    const InstancePaths& Paths() const { return paths_; }

Q_SIGNALS:
    void ShowRequested();
    void RefreshRequested();
    // Runs to its end before the answer "bye" goes out: the asker learns that the cleanup is
    // done.
    void ExitRequested();

private:
    void NewConnection();
    void ReadCommand(QLocalSocket* socket);

    InstancePaths paths_;
    QLockFile lock_;
    QLocalServer server_;
};

} // namespace orvenda
