// The error box: never blocking, never more than one, owned by its window.
#include "ui/notice_box.h"

#include "fakes/widget_test_app.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

namespace orvenda {
namespace {

// Counts visible message boxes among all top-level windows, so it also finds a box that the notice
// no longer points to. A closed box that still waits to be deleted is hidden and does not count.
int OpenBoxes() {
    int open = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        open += qobject_cast<QMessageBox*>(widget) && widget->isVisible() ? 1 : 0;
    return open;
}

TEST(NoticeBox, ShowsWithoutBlockingAndANewMessageReplacesTheOpenOnesText) {
    test::WidgetApp();
    QWidget window;
    window.show();
    NoticeBox notice(&window, QStringLiteral("Error"));

    notice.Show(QStringLiteral("first")); // returns at once
    QMessageBox* box = notice.OpenBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Error"));
    EXPECT_EQ(box->text(), QStringLiteral("first"));
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    EXPECT_EQ(box->parentWidget(), &window);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);

    notice.Show(QStringLiteral("second"));
    notice.Show(QStringLiteral("third"));
    // The same object as after the first call: the later messages replaced its text and opened
    // nothing new.
    EXPECT_EQ(notice.OpenBox(), box);
    EXPECT_EQ(box->text(), QStringLiteral("third"));
    EXPECT_EQ(OpenBoxes(), 1);

    box->button(QMessageBox::Ok)->click();
    // The notice forgets the box as soon as it is closed, even if the object itself is deleted
    // later.
    EXPECT_EQ(notice.OpenBox(), nullptr);
    EXPECT_EQ(OpenBoxes(), 0);
    notice.Show(QStringLiteral("fourth")); // a new box once the old one was closed
    ASSERT_NE(notice.OpenBox(), nullptr);
    EXPECT_EQ(notice.OpenBox()->text(), QStringLiteral("fourth"));
    EXPECT_EQ(OpenBoxes(), 1);
}

TEST(NoticeBox, AClosedBoxIsFreedAndAnOpenOneGoesWithItsNotice) {
    test::WidgetApp();
    QWidget window;
    // Turns null when the box is deleted, so the test can ask about the box after it is gone.
    QPointer<QMessageBox> closed;
    {
        NoticeBox notice(&window, QStringLiteral("Error"));
        notice.Show(QStringLiteral("one"));
        closed = notice.OpenBox();
        closed->button(QMessageBox::Ok)->click();
        // The closed box is not expected to be gone at once: this runs the event loop for up to
        // two seconds until it is deleted.
        EXPECT_TRUE(QTest::qWaitFor([&] { return closed.isNull(); }, 2000));
        notice.Show(QStringLiteral("two"));
        closed = notice.OpenBox();
    }
    // The window is still alive here, so it was the end of the notice, not of the parent, that
    // deleted the open box.
    EXPECT_TRUE(closed.isNull());
}

} // namespace
} // namespace orvenda
