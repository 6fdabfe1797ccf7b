/*
 * Drives a picture button with made-up enter, leave, mouse and key events and checks the picture
 * after each step and the order of the signals. The events go straight to the button through
 * sendEvent(), which returns only after they are handled, so no window or waiting is needed.
 * Happen() turns one table step into a Qt event, and Log() writes the signals as words into one
 * list that is compared as a single string. Much depends on order: a click is raised before the
 * matching release signal, while the old picture is still showing.
 */
#include "controls/picture_button.h"
#include "fakes/widget_test_app.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

using namespace orvenda;

namespace {

// One happening at the control, and the picture expected right after it.
enum class Act { Enter, Leave, Press, Release, MoveOut, MoveIn };

// For presses and releases the button is the one that changes, for moves it is the one held down,
// and for enter and leave it is ignored. Happen() does not read the picture; only the table loop
// compares it.
struct Step {
    Act act;
    Qt::MouseButton button;
    const char* picture;
};

struct LookCase {
    const char* name;
    std::vector<Step> steps;
    // Every signal in order; "click" and "up" carry the picture shown when they were raised.
    const char* events;
};

// The button is 118 by 63, so this point lies on it, while the next one has the same height but is
// far past the right edge.
const QPointF kInside(40, 30);
const QPointF kOutside(300, 30);

void Happen(PictureButton& button, const Step& step) {
    switch (step.act) {
    case Act::Enter: {
        // The event takes a local, a window and a global position; the tests use one point for all
        // three.
        QEnterEvent e(kInside, kInside, kInside);
        QApplication::sendEvent(&button, &e);
        break;
    }
    case Act::Leave: {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(&button, &e);
        break;
    }
    case Act::Press:
    case Act::Release: {
        // Qt reports the held buttons as they are after the event: a press includes its own
        // button, a release no longer does.
        const bool press = step.act == Act::Press;
        QMouseEvent e(press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, kInside,
                      kInside, step.button, press ? Qt::MouseButtons(step.button) : Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(&button, &e);
        break;
    }
    case Act::MoveOut:
    case Act::MoveIn: {
        const QPointF at = step.act == Act::MoveIn ? kInside : kOutside;
        // A move changes no button, so the first argument is NoButton and the step's button goes
        // in as held, which makes this a drag.
        QMouseEvent e(QEvent::MouseMove, at, at, Qt::NoButton, step.button, Qt::NoModifier);
        QApplication::sendEvent(&button, &e);
        break;
    }
    }
}

// A release somewhere else than over the control.
void ReleaseOutside(PictureButton& button, Qt::MouseButton which) {
    // Happen() releases only at the inside point, so this case needs its own event.
    QMouseEvent e(QEvent::MouseButtonRelease, kOutside, kOutside, which, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(&button, &e);
}

// The slots keep references to the button and the log, so the log must stay alive as long as
// events are sent to the button.
void Log(PictureButton& button, QStringList& log) {
    QObject::connect(&button, &PictureButton::MouseEntered, &button, [&] { log << "enter"; });
    QObject::connect(&button, &PictureButton::MouseLeft, &button, [&] { log << "exit"; });
    QObject::connect(&button, &PictureButton::MouseDown, &button,
                     [&](Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
                         // The number is Qt's own flag value: left is 1, right 2 and middle 4, so
                         // a middle press is logged as "down4".
                         log << QStringLiteral("down%1").arg(int(b));
                     });
    QObject::connect(&button, &PictureButton::MouseUp, &button,
                     [&](Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
                         // The name is read inside the slot, so it is the picture at the moment of
                         // the signal and not the one after the whole event.
                         log << QStringLiteral("up%1@").arg(int(b)) + button.PictureName();
                     });
    QObject::connect(&button, &PictureButton::Clicked, &button,
                     [&] { log << QStringLiteral("click@") + button.PictureName(); });
}

constexpr auto L = Qt::LeftButton;
constexpr auto R = Qt::RightButton;
constexpr auto M = Qt::MiddleButton;

} // namespace

TEST(PngButton, LooksFollowTheMouse) {
    test::WidgetApp();
    // In the left-click case the release first raises Clicked while ok_press still shows, then the
    // picture becomes ok_hover, and only then is MouseUp raised: "click@ok_press up1@ok_hover".
    // Dragging out raises the exit signal from the move alone, without a Leave event.
    const std::vector<LookCase> cases = {
        {"hover", {{Act::Enter, L, "ok_hover"}}, "enter"},
        {"hover and leave", {{Act::Enter, L, "ok_hover"}, {Act::Leave, L, "ok_up"}}, "enter exit"},
        {"left click: click while pressed still shows, then hover",
         {{Act::Enter, L, "ok_hover"}, {Act::Press, L, "ok_press"}, {Act::Release, L, "ok_hover"}},
         "enter down1 click@ok_press up1@ok_hover"},
        {"right button shows pressed, no click",
         {{Act::Enter, L, "ok_hover"}, {Act::Press, R, "ok_press"}, {Act::Release, R, "ok_hover"}},
         "enter down2 up2@ok_hover"},
        {"middle button without the pointer inside ends up",
         {{Act::Press, M, "ok_press"}, {Act::Release, M, "ok_up"}},
         "down4 up4@ok_up"},
        {"leaving while held shows up",
         {{Act::Enter, L, "ok_hover"}, {Act::Press, L, "ok_press"}, {Act::MoveOut, L, "ok_up"}},
         "enter down1 exit"},
        {"re-entering while held shows hover, not pressed; release over it clicks",
         {{Act::Enter, L, "ok_hover"},
          {Act::Press, L, "ok_press"},
          {Act::MoveOut, L, "ok_up"},
          {Act::MoveIn, L, "ok_hover"},
          {Act::Release, L, "ok_hover"}},
         "enter down1 exit enter click@ok_hover up1@ok_hover"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PictureButton button;
        QStringList log;
        Log(button, log);
        // The first step of each case assumes this starting picture, so the test stops if it
        // differs.
        ASSERT_EQ(button.PictureName(), "ok_up");
        for (size_t i = 0; i < c.steps.size(); ++i) {
            Happen(button, c.steps[i]);
            // Checked after every step, so that a failure names the step; the signals are compared
            // once at the end.
            EXPECT_EQ(button.PictureName().toStdString(), c.steps[i].picture) << "step " << i;
        }
        EXPECT_EQ(log.join(' ').toStdString(), c.events);
    }
}

TEST(PngButton, ReleaseOutsideAfterLeavingKeepsUpAndDoesNotClick) {
    test::WidgetApp();
    PictureButton button;
    QStringList log;
    Log(button, log);
    Happen(button, {Act::Enter, L, ""});
    Happen(button, {Act::Press, L, ""});
    Happen(button, {Act::MoveOut, L, ""});
    // The release is still reported through MouseUp, but with the pointer outside it does not
    // count as a click.
    ReleaseOutside(button, L);
    EXPECT_EQ(button.PictureName(), "ok_up");
    EXPECT_EQ(log.join(' '), "enter down1 exit up1@ok_up");
}

TEST(PngButton, StartsUpAndSizedToItsPicture) {
    test::WidgetApp();
    PictureButton button;
    EXPECT_EQ(button.Kind(), ButtonKind::Ok);
    EXPECT_EQ(button.PictureName(), "ok_up");
    EXPECT_EQ(button.size(), QSize(118, 63));
    EXPECT_FALSE(button.MouseInside());
    // The shown pixels are the resource's, not just its name.
    EXPECT_EQ(button.Picture().toImage().convertToFormat(QImage::Format_ARGB32),
              test::ShownPixels(QStringLiteral(":/ok_up")));
}

TEST(PngButton, WritingTypeButtonShowsTheUpPictureOfTheSetWithoutEvents) {
    test::WidgetApp();
    const struct {
        ButtonKind type;
        const char* up;
        const char* hover;
        const char* press;
    } sets[] = {{ButtonKind::Ok, "ok_up", "ok_hover", "ok_press"},
                {ButtonKind::Close, "close_up", "close_hover", "close_press"},
                {ButtonKind::Cancel, "cancel_up", "cancel_hover", "cancel_press"}};
    for (const auto& s : sets) {
        PictureButton button;
        QStringList log;
        Log(button, log);
        Happen(button, {Act::Enter, L, ""});
        Happen(button, {Act::Press, L, ""});
        // Changing the kind in the middle of a press resets only the picture. The button still
        // knows that the pointer is inside and that the press is open, so the release below clicks
        // and then shows the hover picture.
        button.SetKind(s.type);
        EXPECT_EQ(button.PictureName().toStdString(), s.up);
        // Drops the enter and down entries, so the first entry left belongs to the release.
        log.clear();
        Happen(button, {Act::Release, L, ""});
        EXPECT_EQ(button.PictureName().toStdString(), s.hover);
        Happen(button, {Act::Press, R, ""});
        EXPECT_EQ(button.PictureName().toStdString(), s.press);
        // Clicked carries the up picture of the new set, "click@close_up" for Close, because
        // SetKind() has replaced the pressed one.
        EXPECT_EQ(log.first().toStdString(), std::string("click@") + s.up);
    }
}

// The constructor needs its picture at once, so a folder without it makes construction throw
// instead of giving an empty button.
TEST(PngButton, ConstructionFailsWhenItsPictureIsMissing) {
    test::WidgetApp();
    // A picture folder without the button's pictures.
    EXPECT_THROW(PictureButton(nullptr, QStringLiteral("/nonexistent/")), std::runtime_error);
}

TEST(PngButton, TakesTabFocusAndClicksOnSpaceEnterAndReturnOnly) {
    test::WidgetApp();
    // The last case is Return as an automatic repeat: it must not click, so that holding the key
    // down does not fire again and again.
    const struct {
        int key;
        bool autoRepeat;
        bool clicks;
    } cases[] = {{Qt::Key_Space, false, true},
                 {Qt::Key_Return, false, true},
                 {Qt::Key_Enter, false, true},
                 {Qt::Key_Escape, false, false},
                 {Qt::Key_Return, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        PictureButton button;
        EXPECT_TRUE(button.focusPolicy() & Qt::TabFocus);
        int clicks = 0;
        QObject::connect(&button, &PictureButton::Clicked, &button, [&] { ++clicks; });
        // Only a key press is sent, never a key release, so the click has to come on the way down.
        QKeyEvent e(QEvent::KeyPress, c.key, Qt::NoModifier, QString(), c.autoRepeat);
        QApplication::sendEvent(&button, &e);
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
    }
}
