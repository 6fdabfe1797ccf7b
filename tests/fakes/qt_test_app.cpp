/*
 * Turns Qt's event loop by hand until a condition holds or time runs out, so a test can wait
 * without handing control to exec(). Eventually wraps ProcessEventsUntil, which first makes sure
 * that the application object exists.
 */
#include "fakes/qt_test_app.h"

#include <QElapsedTimer>

#include <QDeadlineTimer>
#include <QThread>

namespace orvenda::test {

QCoreApplication& CoreApp() {
    if (auto* app = QCoreApplication::instance())
        return *app;
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "orvenda-tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs) {
    CoreApp();
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Objects given to deleteLater() outside a running exec() are not deleted by
        // processEvents(), so their events are sent here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    // Asked once more, so a condition met during the last pass still counts.
    return done();
}

bool Eventually(const std::function<bool()>& check, int timeoutMs) {
    QElapsedTimer last;
    bool ok = false;
    ProcessEventsUntil(
        [&] {
            // The timer is invalid at first, so the first check happens at once. Between checks
            // the last result is given again.
            if (!last.isValid() || last.elapsed() >= 100) {
                last.start();
                ok = check();
            }
            return ok;
        },
        timeoutMs);
    return ok;
}

} // namespace orvenda::test
