/*
 * Turns an exception that reached the window into a log line and, for a problem the user can act
 * on, a message box. Report sorts the exception into a kind, picks the log level from the last
 * message and the kinds already told, and gives the box the words Text builds.
 */
#include "ui/window_errors.h"

#include <QCoreApplication>

namespace orvenda {

Q_LOGGING_CATEGORY(lcErrors, "orvenda.errors", QtWarningMsg)

WindowErrors::WindowErrors(QWidget* owner, const std::string& dataFolder)
    : box_(owner, QCoreApplication::translate("WindowErrors", "Error")), dataFolder_(dataFolder) {}

QString WindowErrors::Text(WriteProblem problem, const std::string& failure,
                           const std::string& dataFolder) {
    const QString cause = QString::fromStdString(failure);
    const QString folder = QString::fromStdString(dataFolder);
    switch (problem) {
    case WriteProblem::DiskFull:
        // One arg call with both values fills %1 and %2 in a single pass, so a "%2" inside the
        // failure's own words is not replaced by the folder, as it would be by chained calls.
        return QCoreApplication::translate(
                   "WindowErrors",
                   "Orvenda cannot write its files: the disk is full.\n\n%1\n\n"
                   "Free some space on the disk that holds %2 (where Orvenda keeps its pictures "
                   "and settings). Orvenda goes on trying with every refresh.")
            .arg(cause, folder);
    case WriteProblem::NotWritable:
        return QCoreApplication::translate(
                   "WindowErrors",
                   "Orvenda may not write its files.\n\n%1\n\n"
                   "Make sure your user may write there. Orvenda keeps its pictures and settings "
                   "in %2; a folder you remove is made again at its next start. Orvenda goes on "
                   "trying with every refresh.")
            .arg(cause, folder);
    case WriteProblem::None:
        break;
    }
    return cause;
}

void WindowErrors::Report(const std::exception& e) {
    const std::string failure = FailureText(e);
    const WriteProblem problem = WriteProblemOf(e);
    // A full disk meets a round's every file in turn (the bitmap, the record, the validators):
    // the kind is told once, not each file of each round.
    const bool toldKind = problem != WriteProblem::None && told_.count(problem) != 0;
    // Only the latest message is compared: for kind None, failures A, A, B, A are logged as
    // warning, info, warning, warning.
    if (failure != lastLogged_ && !toldKind)
        qCWarning(lcErrors, "%s", failure.c_str());
    else
        qCInfo(lcErrors, "again: %s", failure.c_str());
    lastLogged_ = failure;

    // insert tests and records the kind at once; done before toldKind is read, it would make a
    // first failure look like a repeat.
    if (problem == WriteProblem::None || !told_.insert(problem).second)
        return;
    box_.Show(Text(problem, failure, dataFolder_));
}

} // namespace orvenda
