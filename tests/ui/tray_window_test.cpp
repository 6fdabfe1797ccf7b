// The tray icon's picture, menu and clicks, and the window's minimise and close, on Qt's
// offscreen platform (which has no tray host; the X11 tests in tests/app dock a real one).
#include "ui/tray_icon.h"
#include "ui/window_behaviour.h"

#include "fakes/qt_test_app.h"
#include "fakes/widget_test_app.h"

#include <QAbstractButton>
#include <QAction>
#include <QElapsedTimer>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTime>
#include <QTimer>

#include <gtest/gtest.h>

namespace orvenda {
namespace {

// The menu test fills this by position, so the order matters: {0, 0, 0, 1} means one refresh.
struct Counts {
    int show = 0, about = 0, close = 0, refresh = 0;
};

// The connections hold counts by reference, so it must be alive whenever tray emits.
void Count(TrayIcon& tray, Counts& counts) {
    QObject::connect(&tray, &TrayIcon::ShowRequested, [&] { ++counts.show; });
    QObject::connect(&tray, &TrayIcon::RefreshRequested, [&] { ++counts.refresh; });
    QObject::connect(&tray, &TrayIcon::AboutRequested, [&] { ++counts.about; });
    QObject::connect(&tray, &TrayIcon::CloseRequested, [&] { ++counts.close; });
}

// Several rounds, so that an event posted while another is handled is delivered too.
void Settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

TEST(TrayIcon, CarriesTheTipAndThePictureInEverySizeTrayHostsAskFor) {
    test::WidgetApp();
    TrayIcon tray;
    auto* icon = tray.findChild<QSystemTrayIcon*>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->toolTip(), QStringLiteral("Orvenda"));
    QList<QSize> sizes = icon->icon().availableSizes();
    // The order of availableSizes is not part of what is tested, so the sizes are sorted before
    // comparing.
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    EXPECT_EQ(sizes, (QList<QSize>{{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}}));
    for (const QSize& size : sizes) {
        const QImage image = icon->icon().pixmap(size).toImage();
        EXPECT_EQ(image.size(), size);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "rounded corner, transparent";
        EXPECT_EQ(qAlpha(image.pixel(size.width() / 2, size.height() / 2)), 255) << "the lens";
    }

    // IsAdded turns true although the offscreen platform has no tray host, so it reflects ShowIcon
    // and HideIcon, not an icon seen on a screen.
    EXPECT_FALSE(tray.IsAdded());
    tray.ShowIcon();
    EXPECT_TRUE(tray.IsAdded());
    tray.HideIcon();
    EXPECT_FALSE(tray.IsAdded());

    // Once a wallpaper is up, the tip tells the layout and when.
    const auto at = [](int h, int m) {
        // Formats the expected time with the default locale, so the test holds under 12-hour and
        // 24-hour settings alike.
        return QLocale().toString(QTime(h, m), QLocale::ShortFormat);
    };
    tray.ShowRenewed(4, QTime(14, 5));
    EXPECT_EQ(icon->toolTip(), QStringLiteral("Orvenda: 4 pictures, renewed at ") + at(14, 5));
    // A single picture takes the singular, "1 picture", where layout 4 gave "4 pictures".
    tray.ShowRenewed(1, QTime(9, 30));
    EXPECT_EQ(icon->toolTip(), QStringLiteral("Orvenda: 1 picture, renewed at ") + at(9, 30));
}

TEST(TrayIcon, TheMenuIsShowRefreshNowSeparatorAboutClose) {
    test::WidgetApp();
    TrayIcon tray;
    auto* icon = tray.findChild<QSystemTrayIcon*>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->contextMenu(), tray.TrayMenu());
    const QList<QAction*> items = tray.TrayMenu()->actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Show"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("Refresh now"));
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3]->text(), QStringLiteral("About"));
    EXPECT_EQ(items[4]->text(), QStringLiteral("Close"));

    const struct {
        QAction* item;
        Counts expected;
    } cases[] = {{tray.ShowItem(), {1, 0, 0, 0}},
                 {tray.RefreshItem(), {0, 0, 0, 1}},
                 {tray.AboutItem(), {0, 1, 0, 0}},
                 {tray.CloseItem(), {0, 0, 1, 0}}};
    // Each case triggers its item on a new tray with counts of its own. The item is matched by its
    // position in the menu: RefreshItem is at index 1, so index 1 of the new menu is triggered.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item->text().toStdString());
        TrayIcon fresh;
        Counts counts;
        Count(fresh, counts);
        const QList<QAction*> freshItems = fresh.TrayMenu()->actions();
        freshItems[tray.TrayMenu()->actions().indexOf(c.item)]->trigger();
        // Triggering an action must not emit the request directly; the signal arrives only once
        // Settle runs the event loop.
        EXPECT_EQ(counts.show + counts.about + counts.close + counts.refresh, 0)
            << "queued, not at once";
        Settle();
        EXPECT_EQ(counts.show, c.expected.show);
        EXPECT_EQ(counts.refresh, c.expected.refresh);
        EXPECT_EQ(counts.about, c.expected.about);
        EXPECT_EQ(counts.close, c.expected.close);
    }
}

TEST(TrayIcon, ALeftClickShowsADoubleClickShowsOnceAndOtherButtonsNothing) {
    test::WidgetApp();
    using R = QSystemTrayIcon::ActivationReason;
    // The XEmbed style case sends three activations for one double click, and they must add up to
    // a single show.
    const struct {
        const char* what;
        std::vector<R> clicks;
        int shows;
    } cases[] = {
        {"left click", {R::Trigger}, 1},
        {"double click, XEmbed style", {R::Trigger, R::Trigger, R::DoubleClick}, 1},
        {"double click alone", {R::DoubleClick}, 1},
        {"right click (the menu opens by itself)", {R::Context}, 0},
        {"middle click", {R::MiddleClick}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TrayIcon tray;
        Counts counts;
        Count(tray, counts);
        auto* icon = tray.findChild<QSystemTrayIcon*>();
        // Emits the tray icon's own signal in place of a real click. No events are processed
        // before the counts are read, so a click, unlike a menu item, has to be passed on at once.
        for (R reason : c.clicks)
            Q_EMIT icon->activated(reason);
        EXPECT_EQ(counts.show, c.shows);
        EXPECT_EQ(counts.about + counts.close + counts.refresh, 0);
    }
}

TEST(TrayIcon, TwoClicksFurtherApartThanADoubleClickShowTwice) {
    test::WidgetApp();
    TrayIcon tray;
    Counts counts;
    Count(tray, counts);
    auto* icon = tray.findChild<QSystemTrayIcon*>();
    Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
    QElapsedTimer waited;
    waited.start();
    // Waits just past the double-click interval: with an interval of 400 ms, the second click
    // comes after more than 450 ms and counts as a new one.
    test::ProcessEventsUntil(
        [&] { return waited.elapsed() > QApplication::doubleClickInterval() + 50; }, 5000);
    Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(counts.show, 2);
}

// The window with the behaviour installed, and what its hooks saw.
struct Behaving {
    // trayHost is the fixed answer to CanHide, standing in for a real tray host. The hooks capture
    // this, so the object has to stay where it was built.
    explicit Behaving(bool trayHost) {
        WindowBehaviourHooks hooks;
        hooks.CanHide = [trayHost] { return trayHost; };
        hooks.HideWindow = [this] {
            ++hides;
            window.hide();
        };
        // Only counts, so a confirmed exit leaves the test process running.
        hooks.ExitConfirmed = [this] { ++exits; };
        behaviour = new WindowBehaviour(&window, std::move(hooks));
        window.show();
    }
    QWidget window;
    WindowBehaviour* behaviour;
    int hides = 0, exits = 0;
};

// Answers the next modal box with button, noting what it showed.
struct Answer {
    // The initial values are ones the expected box does not have, so a box that was never seen
    // cannot pass the checks.
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    int boxes = 0;
};

// Has to be called before the question opens, because ConfirmClose returns only after the answer;
// the timer then fires inside the box's own event loop. While no message box is active it tries
// again every 50 ms, until one appears or context is destroyed. seen must outlive that wait, and
// button must be one the box offers.
void AnswerNextBox(QObject* context, QMessageBox::StandardButton button, Answer& seen) {
    QTimer::singleShot(50, context, [context, button, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            AnswerNextBox(context, button, seen);
            return;
        }
        ++seen.boxes;
        // Everything is read before the click, since the click closes the box.
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.defaultButton = box->standardButton(box->defaultButton());
        box->button(button)->click();
    });
}

TEST(WindowBehaviour, EveryCloseAsksAndOnlyYesExits) {
    test::WidgetApp();
    for (QMessageBox::StandardButton button : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(button == QMessageBox::Yes ? "Yes" : "No");
        Behaving w(true);
        Answer seen;
        AnswerNextBox(&w.window, button, seen);
        // close() returns false whichever button is chosen later, as the close event is refused
        // and the answer reaches the program through ExitConfirmed. The wait below allows for a
        // question that opens only after close() has returned.
        EXPECT_FALSE(w.window.close()) << "the close itself is refused";
        ASSERT_TRUE(test::ProcessEventsUntil([&] { return seen.boxes == 1; }, 5000));
        EXPECT_EQ(seen.title, QStringLiteral("Confirm"));
        EXPECT_EQ(seen.text, QStringLiteral("Are you sure you want to exit the application?"));
        EXPECT_EQ(seen.icon, QMessageBox::Question);
        EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(seen.defaultButton, QMessageBox::Yes) << "as the first button of a Yes/No box";
        EXPECT_EQ(w.exits, button == QMessageBox::Yes ? 1 : 0);
        EXPECT_TRUE(w.window.isVisible()) << "the program, not the filter, ends things";
    }
}

TEST(WindowBehaviour, TheTraysCloseAsksAlsoWhileTheWindowIsHidden) {
    test::WidgetApp();
    Behaving w(true);
    w.window.hide();
    Answer seen;
    AnswerNextBox(&w.window, QMessageBox::Yes, seen);
    // Asks without a close event, as a hidden window gets none from the user. The call returns
    // once the box is answered, so the counts can be checked straight away.
    w.behaviour->ConfirmClose();
    EXPECT_EQ(seen.boxes, 1);
    EXPECT_EQ(w.exits, 1);
}

TEST(WindowBehaviour, ASecondCloseWhileAskingDoesNotAskAgain) {
    test::WidgetApp();
    Behaving w(true);
    Answer seen;
    // Fires while the first question is open. The answer is arranged only after the inner
    // ConfirmClose has returned, so if that call opened a second box, nothing would answer it and
    // the test would hang here.
    QTimer::singleShot(20, &w.window, [&] {
        w.behaviour->ConfirmClose(); // returns at once: a question is open
        AnswerNextBox(&w.window, QMessageBox::No, seen);
    });
    w.behaviour->ConfirmClose();
    EXPECT_EQ(seen.boxes, 1);
    EXPECT_EQ(w.exits, 0);
}

TEST(WindowBehaviour, MinimisingHidesWhileATrayHostCanBringTheWindowBack) {
    test::WidgetApp();
    for (bool trayHost : {true, false}) {
        SCOPED_TRACE(trayHost ? "tray host" : "no tray host");
        Behaving w(trayHost);
        w.window.setWindowState(Qt::WindowMinimized);
        // Hidden soon with a tray host; without one, nothing comes however long one waits.
        test::ProcessEventsUntil([&] { return w.hides > 0; }, trayHost ? 10'000 : 300);
        EXPECT_EQ(w.hides, trayHost ? 1 : 0);
        // Qt still counts a minimised widget as visible, so isVisible tells a window that was
        // hidden from one that was merely minimised.
        EXPECT_EQ(w.window.isVisible(), !trayHost);
        EXPECT_EQ(w.exits, 0);
    }
}

} // namespace
} // namespace orvenda
