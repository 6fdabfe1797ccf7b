/*
 * Runs the same checks on the radio and the switch through their common base, PictureToggle.
 * Kinds() supplies a factory with the expected pictures and size, and all tests but one loop over
 * it with a fresh control each time. State, picture and signal are checked together: a click
 * changes the first two before Clicked is raised, whereas SetChecked() changes them silently. Most
 * events are sent straight to the control; only the double-click test shows a window, because Qt
 * has to recognise the double click itself.
 */
#include "controls/picture_radio.h"
#include "controls/picture_switch.h"
#include "fakes/widget_test_app.h"

#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace orvenda;

namespace {

struct Kind {
    const char* name;
    // A factory rather than a finished control: each case needs an untouched one, and a widget
    // cannot be copied.
    std::function<std::unique_ptr<PictureToggle>()> make;
    const char* on;
    const char* off;
    QSize size;
};

std::vector<Kind> Kinds() {
    return {{"radio", [] { return std::make_unique<PictureRadio>(); }, "radio_checked",
             "radio_unchecked", QSize(49, 47)},
            {"switch", [] { return std::make_unique<PictureSwitch>(); }, "switch_on", "switch_off",
             QSize(92, 36)}};
}

void Mouse(QWidget& w, QEvent::Type type, Qt::MouseButton button, QPointF at) {
    // Right for presses and releases, the two types sent here: after a release the button is no
    // longer held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
    QMouseEvent e(type, at, at, button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

void Click(QWidget& w, Qt::MouseButton button = Qt::LeftButton) {
    // The point (10, 10) lies inside both controls, the radio of 49 by 47 and the switch of 92 by
    // 36.
    Mouse(w, QEvent::MouseButtonPress, button, QPointF(10, 10));
    Mouse(w, QEvent::MouseButtonRelease, button, QPointF(10, 10));
}

// Counts the double-click notices the platform delivers to a widget.
class DoubleClickCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonDblClick) {
            ++count;
        }
        // Returning false passes the event on, so that counting does not keep it from the control.
        return false;
    }
};

} // namespace

TEST(PictureToggle, StartsUncheckedSizedToItsPicture) {
    test::WidgetApp();
    for (const auto& k : Kinds()) {
        SCOPED_TRACE(k.name);
        auto control = k.make();
        EXPECT_FALSE(control->Checked());
        EXPECT_EQ(control->PictureName().toStdString(), k.off);
        EXPECT_EQ(control->size(), k.size);
    }
}

TEST(PictureToggle, ClickFlipsCheckedBeforeOnClick) {
    test::WidgetApp();
    for (const auto& k : Kinds()) {
        SCOPED_TRACE(k.name);
        auto control = k.make();
        // Filled inside the slot, so it holds what a handler sees at the moment of the signal.
        std::vector<std::pair<bool, QString>> seen; // Checked and picture inside Clicked
        QObject::connect(control.get(), &PictureToggle::Clicked, control.get(),
                         [&] { seen.emplace_back(control->Checked(), control->PictureName()); });
        // The second click has to switch off again, for the radio as well as for the switch.
        Click(*control);
        Click(*control);
        // Must stop the test on a wrong size, because the lines below index both entries.
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_TRUE(seen[0].first);
        EXPECT_EQ(seen[0].second.toStdString(), k.on);
        EXPECT_FALSE(seen[1].first);
        EXPECT_EQ(seen[1].second.toStdString(), k.off);
    }
}

TEST(PictureToggle, OnlyALeftPressAndReleaseOverTheControlToggles) {
    test::WidgetApp();
    for (const auto& k : Kinds()) {
        SCOPED_TRACE(k.name);
        auto control = k.make();
        int clicks = 0;
        QObject::connect(control.get(), &PictureToggle::Clicked, control.get(), [&] { ++clicks; });
        Click(*control, Qt::RightButton);
        Click(*control, Qt::MiddleButton);
        Mouse(*control, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(10, 10));
        // At x = 500 the release is outside either control, so it ends the press without a toggle.
        // The next release, back inside, then finds no open press and must do nothing either.
        Mouse(*control, QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(500, 10));
        Mouse(*control, QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(10, 10)); // no press
        EXPECT_EQ(clicks, 0);
        EXPECT_FALSE(control->Checked());
        EXPECT_EQ(control->PictureName().toStdString(), k.off);
    }
}

TEST(PictureToggle, WritingCheckedSwapsThePictureWithoutAnEvent) {
    test::WidgetApp();
    for (const auto& k : Kinds()) {
        SCOPED_TRACE(k.name);
        auto control = k.make();
        int clicks = 0;
        QObject::connect(control.get(), &PictureToggle::Clicked, control.get(), [&] { ++clicks; });
        control->SetChecked(true);
        EXPECT_EQ(control->PictureName().toStdString(), k.on);
        control->SetChecked(true); // the value it already holds
        EXPECT_TRUE(control->Checked());
        EXPECT_EQ(control->PictureName().toStdString(), k.on);
        EXPECT_EQ(control->Picture().toImage().convertToFormat(QImage::Format_ARGB32),
                  test::ShownPixels(QStringLiteral(":/") + k.on));
        // Goes through Qt's property system by name. If no property were declared under exactly
        // this name, Qt would just store a dynamic one and the picture would stay on.
        control->setProperty("Checked", false);
        EXPECT_EQ(control->PictureName().toStdString(), k.off);
        EXPECT_EQ(clicks, 0);
    }
}

// Two quick clicks through the window system: Qt sees a double click, the control toggles twice.
TEST(PictureToggle, TwoQuickClicksToggleTwice) {
    test::WidgetApp();
    for (const auto& k : Kinds()) {
        SCOPED_TRACE(k.name);
        auto control = k.make();
        DoubleClickCounter doubles;
        // The counter is declared after the control and so destroyed before it; Qt drops a
        // destroyed event filter by itself.
        control->installEventFilter(&doubles);
        int clicks = 0;
        QObject::connect(control.get(), &PictureToggle::Clicked, control.get(), [&] { ++clicks; });
        control->show();
        // The clicks below go to the native window, so it has to be on screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(control.get()));
        // Qt hands a widget the second press as MouseButtonDblClick in place of MouseButtonPress.
        // It still has to count as a press, which gives two clicks and an unchecked control at the
        // end.
        QTest::mouseDClick(control->windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
        // Without this check the test could pass on two ordinary clicks and prove nothing about
        // double clicks.
        EXPECT_EQ(doubles.count, 1) << "the platform did not see a double click";
        EXPECT_EQ(clicks, 2);
        EXPECT_FALSE(control->Checked());
        // A third click right after the pair counts as one more toggle, from unchecked to checked.
        QTest::mouseClick(control->windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_EQ(clicks, 3);
        EXPECT_TRUE(control->Checked());
    }
}

TEST(PictureToggle, AFailedPictureLeavesStateAndPicture) {
    test::WidgetApp();
    // A folder holding only the unchecked radio picture: checking it cannot find its picture.
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString dir = tmp.path() + QStringLiteral("/");
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(":/radio_unchecked"), dir + QStringLiteral("radio_unchecked")));
    PictureRadio radio(nullptr, dir);
    // The exception reaches the caller, and the checks after it show that the old state was kept.
    EXPECT_THROW(radio.SetChecked(true), std::runtime_error);
    EXPECT_FALSE(radio.Checked());
    int clicks = 0;
    QObject::connect(&radio, &PictureToggle::Clicked, &radio, [&] { ++clicks; });
    // The click meets the same missing picture, but here nothing is thrown out of the event
    // handling: state and picture stay, and Clicked is not raised.
    Click(radio);
    EXPECT_FALSE(radio.Checked());
    EXPECT_EQ(radio.PictureName(), "radio_unchecked");
    EXPECT_EQ(clicks, 0);
}

// Keyboard use: a control reached with Tab acts on Space, Enter and Return as on a click.
struct KeyCase {
    int key;
    bool autoRepeat;
    bool acts;
};
// A and Tab stand for keys that do nothing here. The repeated Space is ignored, since a held key
// would otherwise flip the state back and forth.
const KeyCase kKeyCases[] = {
    {Qt::Key_Space, false, true}, {Qt::Key_Return, false, true}, {Qt::Key_Enter, false, true},
    {Qt::Key_A, false, false},    {Qt::Key_Tab, false, false},   {Qt::Key_Space, true, false},
};

void Key(QWidget& w, const KeyCase& c) {
    QKeyEvent e(QEvent::KeyPress, c.key, Qt::NoModifier, QString(), c.autoRepeat);
    QApplication::sendEvent(&w, &e);
}

TEST(PictureToggle, TakesTabFocusAndActivationKeysToggleLikeAClick) {
    test::WidgetApp();
    for (const auto& k : Kinds()) {
        for (const KeyCase& c : kKeyCases) {
            SCOPED_TRACE(std::string(k.name) + " key " + std::to_string(c.key));
            // A new control for every key, so each case starts unchecked.
            auto control = k.make();
            EXPECT_TRUE(control->focusPolicy() & Qt::TabFocus);
            int clicks = 0;
            QObject::connect(control.get(), &PictureToggle::Clicked, control.get(),
                             [&] { ++clicks; });
            Key(*control, c);
            // Because the control starts unchecked, one activation means checked, and the same
            // flag serves for state, click count and picture.
            EXPECT_EQ(control->Checked(), c.acts);
            EXPECT_EQ(clicks, c.acts ? 1 : 0);
            EXPECT_EQ(control->PictureName().toStdString(), c.acts ? k.on : k.off);
        }
    }
}
