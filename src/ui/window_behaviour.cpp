#include "ui/window_behaviour.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWindowStateChangeEvent>

namespace orvenda {

WindowBehaviour::WindowBehaviour(QWidget* window, WindowBehaviourHooks hooks)
    : QObject(window), window_(window), hooks_(std::move(hooks)) {
    window->installEventFilter(this);
}

WindowBehaviour::~WindowBehaviour() {
    if (window_)
        window_->removeEventFilter(this);
}

bool WindowBehaviour::AskExit(QWidget* owner) {
    return QMessageBox::question(owner, tr(kExitQuestionTitle), tr(kExitQuestion),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

void WindowBehaviour::ConfirmClose() {
    // A second close while the question is open (Alt+F4 pressed twice, "Close" again) does
    // not stack a second question.
    if (asking_)
        return;
    asking_ = true;
    const bool yes = AskExit(window_);
    asking_ = false;
    if (yes && hooks_.ExitConfirmed)
        hooks_.ExitConfirmed();
}

bool WindowBehaviour::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_)
        return false;
    if (event->type() == QEvent::Close) {
        event->ignore();
        // The question is a modal loop of its own; it runs once the close has been refused,
        // outside the window system's event.
        QTimer::singleShot(0, this, &WindowBehaviour::ConfirmClose);
        return true;
    }
    if (event->type() == QEvent::WindowStateChange && window_->isMinimized()) {
        QTimer::singleShot(0, this, &WindowBehaviour::Minimised);
    }
    return false;
}

void WindowBehaviour::Minimised() {
    if (!window_ || !window_->isMinimized())
        return;
    if (hooks_.CanHide && !hooks_.CanHide())
        return;
    // The window stays minimised in Qt's eyes while hidden: clearing that here would make the
    // window system put it back on screen. Whoever shows it again clears it first.
    if (hooks_.HideWindow)
        hooks_.HideWindow();
}

} // namespace orvenda
