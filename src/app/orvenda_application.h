#pragma once

#include <QApplication>
#include <exception>
#include <functional>

namespace orvenda {

// The Qt application object, speaking the system locale's language where the program has a
// translation for it (InstallTranslations). Exceptions that escape an event handler (a timer tick,
// a download's completion, painting) are caught here, at the top of event delivery, and handed to
// the exception handler instead of ending the process.
class OrvendaApplication final : public QApplication {
    Q_OBJECT
public:
    OrvendaApplication(int& argc, char** argv);

    void SetExceptionHandler(std::function<void(const std::exception&)> handler) {
        handler_ = std::move(handler);
    }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    std::function<void(const std::exception&)> handler_;
};

} // namespace orvenda
