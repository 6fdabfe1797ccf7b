#include "controls/control_accessibility.h"

#include "controls/category_label.h"
#include "controls/link_picture.h"
#include "controls/picture_button.h"
#include "controls/picture_radio.h"
#include "controls/picture_toggle.h"
#include "controls/slot_picture.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include <vector>

namespace orvenda {

namespace {

// A picture control as the role it plays. Its one action ("press", or "show menu" for a
// control that opens a menu) is the key that works it from the keyboard.
class PictureControlAccessible final : public QAccessibleWidget {
public:
    PictureControlAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = widget()->focusPolicy() != Qt::NoFocus;
        if (const auto* toggle = qobject_cast<const PictureToggle*>(widget())) {
            state.checkable = true;
            state.checked = toggle->Checked();
        }
        if (role() == QAccessible::ButtonMenu)
            state.hasPopup = true;
        return state;
    }

    QStringList actionNames() const override {
        return {role() == QAccessible::ButtonMenu ? showMenuAction() : pressAction()};
    }

    void doAction(const QString& name) override {
        if (!actionNames().contains(name))
            return;
        // The controls answer Space as a click, and menus open on it.
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QApplication::sendEvent(widget(), &key);
        }
    }
};

// The application as screen readers see it, with its open menus: Qt leaves popups out of the
// application's children, so a screen reader walking the tree would never find an open menu.
class ApplicationWithMenus final : public QAccessibleApplication {
public:
    int childCount() const override {
        return QAccessibleApplication::childCount() + int(OpenMenus().size());
    }
    QAccessibleInterface* child(int index) const override {
        const int windows = QAccessibleApplication::childCount();
        if (index < windows)
            return QAccessibleApplication::child(index);
        const auto menus = OpenMenus();
        return index - windows < int(menus.size())
                   ? QAccessible::queryAccessibleInterface(menus[std::size_t(index - windows)])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const int index = QAccessibleApplication::indexOfChild(child);
        if (index >= 0 || !child)
            return index;
        const auto menus = OpenMenus();
        for (std::size_t i = 0; i < menus.size(); ++i)
            if (menus[i] == child->object())
                return QAccessibleApplication::childCount() + int(i);
        return -1;
    }

private:
    static std::vector<QMenu*> OpenMenus() {
        std::vector<QMenu*> menus;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible())
                menus.push_back(menu);
        return menus;
    }
};

QAccessibleInterface* PictureControlFactory(const QString&, QObject* object) {
    if (object == qApp)
        return new ApplicationWithMenus;
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (const auto* toggle = qobject_cast<PictureToggle*>(widget))
        return new PictureControlAccessible(widget, qobject_cast<const PictureRadio*>(toggle)
                                                        ? QAccessible::RadioButton
                                                        : QAccessible::CheckBox);
    if (qobject_cast<PictureButton*>(widget))
        return new PictureControlAccessible(widget, QAccessible::PushButton);
    if (qobject_cast<SlotPicture*>(widget) || qobject_cast<CategoryLabel*>(widget))
        return new PictureControlAccessible(widget, QAccessible::ButtonMenu);
    if (qobject_cast<LinkPicture*>(widget))
        return new PictureControlAccessible(widget, QAccessible::Link);
    // A plain widget as a window of its own (the options window) would be read out as a
    // nameless part of something else: it is a window, named by its title.
    if (widget->isWindow() && widget->metaObject()->superClass() == &QWidget::staticMetaObject &&
        !widget->windowTitle().isEmpty())
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void InstallControlAccessibility() {
    QAccessible::removeFactory(PictureControlFactory);
    QAccessible::installFactory(PictureControlFactory);
}

} // namespace orvenda
