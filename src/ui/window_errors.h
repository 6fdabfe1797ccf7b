#pragma once

#include "platform/write_failure.h"
#include "ui/notice_box.h"

#include <QtCore/QLoggingCategory>

#include <exception>
#include <set>
#include <string>

namespace orvenda {

Q_DECLARE_LOGGING_CATEGORY(lcErrors)

// What becomes of an error that reached the window (from an event handler, a download's
// completion, a composition). Each is logged with its cause: the first of a run of the same
// message as a warning, its repeats with --verbose. One the user can act on (a full disk, a
// folder they may not write) is warned of and shown in a box once for each kind of problem
// while the program runs, whatever file meets it, not with every refresh round that meets it
// again; its later failures are logged with --verbose.
class WindowErrors {
public:
    // dataFolder: named in the box as where the program keeps its files; must outlive this.
    WindowErrors(QWidget* owner, const std::string& dataFolder);

    void Report(const std::exception& e);
    // The box while it is open, else null.
    QMessageBox* OpenBox() const { return box_.OpenBox(); }

    // The box's text for a problem and the failure's own words.
    static QString Text(WriteProblem problem, const std::string& failure,
                        const std::string& dataFolder);

private:
    NoticeBox box_;
    const std::string& dataFolder_;
    std::string lastLogged_;
    std::set<WriteProblem> told_;
};

} // namespace orvenda
