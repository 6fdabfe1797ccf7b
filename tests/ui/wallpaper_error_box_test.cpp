// The wallpaper error box: caption, text, icon, single OK button, owned by the window.
#include "ui/wallpaper_error_box.h"

#include "fakes/widget_test_app.h"

#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

namespace orvenda {
namespace {

TEST(WallpaperErrorBox, ShowsTheErrorModallyOverItsWindow) {
    test::WidgetApp();
    QWidget window;
    window.show();

    WallpaperErrorBox box(&window);
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
    // This value, the null parent and NoIcon are ones the checks below reject, so a lambda that
    // never ran cannot pass for a correct box.
    int buttons = -1;
    int shown = 0;
    // ReportWallpaperError comes back once the box has been closed, so the box must be read and
    // closed from inside that call. A zero-delay timer queued beforehand fires in the box's own
    // event loop; without its click on OK the call would go on waiting.
    QTimer::singleShot(0, &window, [&] {
        auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failed assertion leaves the lambda, not the test, so the body checks the count
        // afterwards.
        ASSERT_NE(message, nullptr);
        ++shown;
        caption = message->windowTitle();
        text = message->text();
        icon = message->icon();
        parent = message->parentWidget();
        buttons = int(message->buttons().size());
        EXPECT_EQ(message->standardButtons(), QMessageBox::Ok);
        message->button(QMessageBox::Ok)->click();
    });
    box.ReportWallpaperError("detail for the log");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(caption, QStringLiteral("Error"));
    EXPECT_EQ(text, QStringLiteral("Sorry, can't change wallpaper, may be you have Windows 7 "
                                   "Starter or you do not have privileges."));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(parent, &window);
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "closed when OK is pressed";
}

} // namespace
} // namespace orvenda
