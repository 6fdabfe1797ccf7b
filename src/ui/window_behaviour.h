#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace orvenda {

inline constexpr const char* kExitQuestion =
    QT_TRANSLATE_NOOP("orvenda::WindowBehaviour", "Are you sure you want to exit the application?");
inline constexpr const char* kExitQuestionTitle =
    QT_TRANSLATE_NOOP("orvenda::WindowBehaviour", "Confirm");

// What the window's minimise and close lead to; the program supplies each.
struct WindowBehaviourHooks {
    // Whether a hidden window can be brought back (a tray host shows the icon). Without one,
    // minimising minimises as usual, so the window stays reachable from the task bar.
    std::function<bool()> CanHide;
    // Hides the window.
    std::function<void()> HideWindow;
    // Runs after the user answered Yes to the exit question.
    std::function<void()> ExitConfirmed;
};

// Installed on the options window from outside: minimising hides the window, and every close
// of it (title bar, Alt+F4, the window manager's menu, the tray's "Close") asks the exit
// question instead of closing. No changes nothing.
class WindowBehaviour final : public QObject {
    Q_OBJECT
public:
    WindowBehaviour(QWidget* window, WindowBehaviourHooks hooks);
    ~WindowBehaviour() override;

    // The tray's "Close": the same question, also while the window is hidden.
    void ConfirmClose();

    // Asks the exit question, owned by the window; true for Yes.
    static bool AskExit(QWidget* owner);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Minimised();

    QPointer<QWidget> window_;
    WindowBehaviourHooks hooks_;
    bool asking_ = false;
};

} // namespace orvenda
