#pragma once

#include "platform/data_folder.h"
#include "platform/environment.h"
#include "platform/file_io.h"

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

// "--once" runs one at a time for a user: the first holds a lock file in the folder of paths,
// its process id written in it, until it ends; a second learns which process holds it rather
// than meeting that one's downloads slot by slot.
class SingleRoundClaim {
public:
    explicit SingleRoundClaim(const InstancePaths& paths);
    // Whether this process holds the claim now.
    bool Held() const { return fd_.Valid(); }
    // Whether another process holds it; and that process's id, or 0 when it cannot be read.
    bool HeldElsewhere() const { return heldElsewhere_; }
    long Holder() const { return holder_; }

private:
    FileDescriptor fd_;
    bool heldElsewhere_ = false;
    long holder_ = 0;
};

// "--refresh" and "--show": hands command to the running copy. Says on err when no copy runs
// or it did not take the command, and gives the exit status: 0 when it took it, else 1.
int SendToRunningCopy(const InstancePaths& paths, const std::string& command, std::ostream& err);

// The commands a running copy understands, one per line, and its answers.
inline constexpr const char* kShowCommand = "show";       // show the window; answer "ok"
inline constexpr const char* kRefreshCommand = "refresh"; // a round now; answer "ok"
inline constexpr const char* kPingCommand = "ping";       // nothing; answer "ok"
// end without asking; answer "bye <pid> <what became of the wallpaper>", one of kExitOutcomes
inline constexpr const char* kExitCommand = "exit";

// The words of an exit answer that tell what became of the user's wallpaper, and how --exit
// says them (%1: the copy's process id) once the copy has ended, or while it is still ending.
struct ExitOutcomeWords {
    const char* word;
    const char* ended;
    const char* ending;
};
inline constexpr ExitOutcomeWords kExitOutcomes[] = {
    {"restored",
     QT_TRANSLATE_NOOP("RunningCopy", "the running copy (process %1) put the user's wallpaper back "
                                      "and ended without saving its settings"),
     QT_TRANSLATE_NOOP("RunningCopy", "the running copy (process %1) put the user's wallpaper back "
                                      "and is ending without saving its settings")},
    {"nothing-noted",
     QT_TRANSLATE_NOOP("RunningCopy",
                       "the running copy (process %1) had noted no wallpaper of the user's, so "
                       "there was nothing to put back and ended without saving its settings"),
     QT_TRANSLATE_NOOP("RunningCopy",
                       "the running copy (process %1) had noted no wallpaper of the user's, so "
                       "there was nothing to put back and is ending without saving its settings")},
    {"not-restored",
     QT_TRANSLATE_NOOP("RunningCopy",
                       "the running copy (process %1) could not put the user's wallpaper back (its "
                       "log says why) and ended without saving its settings"),
     QT_TRANSLATE_NOOP("RunningCopy",
                       "the running copy (process %1) could not put the user's wallpaper back (its "
                       "log says why) and is ending without saving its settings")},
};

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
    // done. The handler tells what became of the wallpaper with SetExitOutcome.
    void ExitRequested();

public:
    // A word of kExitOutcomes, sent with the answer to the exit command being handled.
    void SetExitOutcome(const char* word) { exitOutcome_ = word; }

private:
    void NewConnection();
    void ReadCommand(QLocalSocket* socket);

    InstancePaths paths_;
    QByteArray exitOutcome_;
    QLockFile lock_;
    QLocalServer server_;
};

} // namespace orvenda
