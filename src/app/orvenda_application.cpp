/*
 * Installs translations at construction and wraps event delivery, so that exceptions reach the
 * handler, if one is set.
 */
#include "app/orvenda_application.h"
#include "app/app_translations.h"

#include <stdexcept>

namespace orvenda {

OrvendaApplication::OrvendaApplication(int& argc, char** argv) : QApplication(argc, argv) {
    InstallTranslations(*this);
}

bool OrvendaApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        if (handler_)
            handler_(e);
    } catch (...) {
        if (handler_)
            handler_(std::runtime_error("unknown error"));
    }
    // After an exception the event is reported as not handled.
    return false;
}

} // namespace orvenda
