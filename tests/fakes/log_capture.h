// Collects what the program logs through Qt's categories while the object lives, with the
// categories' info lines let through as --verbose does.
#pragma once

#include <QtCore/QLoggingCategory>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <mutex>

namespace orvenda::test {

// One object at a time receives the log: Qt's handler is a plain function, so it finds the live
// capture through the static pointer in Current(). Messages are kept here and not passed on to the
// handler that was installed before.
class LogCapture {
public:
    struct Line {
        QtMsgType type;
        QString category;
        QString message;
    };

    LogCapture() {
        QLoggingCategory::setFilterRules(QStringLiteral("orvenda.*.info=true"));
        // Set before the handler is installed, so a message that arrives at once already finds its
        // capture.
        Current() = this;
        previous_ = qInstallMessageHandler(&LogCapture::Handle);
    }
    ~LogCapture() {
        // The former handler comes back before the pointer is cleared. The empty rules afterwards
        // drop the filter set by the constructor.
        qInstallMessageHandler(previous_);
        Current() = nullptr;
        QLoggingCategory::setFilterRules(QString());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines of one category, in order.
    std::vector<Line> Of(const char* category) const {
        // Matches are copied under the lock, so the caller can read them while other threads go on
        // logging.
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<Line> found;
        for (const Line& line : lines_)
            if (line.category == QLatin1String(category))
                found.push_back(line);
        return found;
    }
    static int CountOf(const std::vector<Line>& lines, QtMsgType type) {
        int n = 0;
        for (const Line& line : lines)
            n += line.type == type ? 1 : 0;
        return n;
    }

private:
    static LogCapture*& Current() {
        static LogCapture* current = nullptr;
        return current;
    }
    // Qt calls this on whichever thread logs, hence the lock. Category and text are stored as
    // strings of their own, because the context is valid just for the call.
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (LogCapture* capture = Current()) {
            std::lock_guard<std::mutex> lock(capture->mutex_);
            capture->lines_.push_back({type, QString::fromLatin1(context.category), text});
        }
    }

    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    QtMessageHandler previous_ = nullptr;
};

} // namespace orvenda::test
