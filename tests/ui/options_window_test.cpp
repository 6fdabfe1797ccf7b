/*
 * Drives a real options window together with a real refresh engine and checks what the user sees,
 * what the settings hold and which downloads and compositions are asked for. The fixture joins
 * window, engine and menus over one shared Settings object, so a test changes the settings first,
 * then calls Make, then clicks or calls the engine. Started downloads queue up in the fake
 * launcher in order, and a test ends one by its index; the fake composer notes the layout of each
 * composition. Time stands still unless a test moves the tick count or the clock of the camera
 * health record.
 */
#include "catalogue/webcam_health.h"
#include "composer/wallpaper_composer.h"
#include "controls/link_picture.h"
#include "controls/loader_animation.h"
#include "controls/picture_button.h"
#include "controls/picture_radio.h"
#include "controls/picture_switch.h"
#include "controls/slot_picture.h"
#include "engine/refresh_engine.h"
#include "fakes/fake_refresh_ports.h"
#include "fakes/file_size_limit.h"
#include "fakes/log_capture.h"
#include "fakes/qt_test_app.h"
#include "fakes/test_support.h"
#include "fakes/wallpaper_fakes.h"
#include "fakes/widget_test_app.h"
#include "platform/data_files.h"
#include "platform/write_failure.h"
#include "settings/save_load.h"
#include "settings/settings.h"
#include "ui/options_window.h"
#include "ui/web_links.h"
#include "ui/webcam_menus.h"
#include "ui/window_wiring.h"
#include "wallpaper_ports/set_wallpaper_port.h"

#include <QAccessible>
#include <QApplication>
#include <QDateTime>
#include <QFrame>
#include <QHelpEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <atomic>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include <map>

#include <memory>
#include <set>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace orvenda {
namespace {

namespace fs = std::filesystem;

// Serves both as a picture already in the cache and as the body of a good download, so tests can
// compare file contents with it.
const fs::path kPhoto = fs::path(ORVENDA_TEST_DATA_DIR) / "photos" / "cam_640x480_boats.jpg";

// The real window, driven by the real refresh engine; downloads and compositions are fakes.
class Window : public testing::Test {
protected:
    // The application has to exist before any widget is made. The data folder is a temporary one,
    // and each layout gets its folder here because copying a picture into the cache does not
    // create it.
    void SetUp() override {
        test::WidgetApp();
        ASSERT_TRUE(fs::is_regular_file(kPhoto));
        settings.DataFolder = dir.str();
        for (const char* layout : {"1", "4", "9"})
            fs::create_directories(dir.path() / layout);
    }

    // The window wired to the engine as the program wires it; menus open nowhere but count.
    // `beforeApply` runs on the new window before it shows the settings.
    void Make(WebLinks links = {}, const std::function<void(OptionsWindow&)>& beforeApply = {}) {
        window =
            std::make_unique<OptionsWindow>(settings, catalogue, health, nullptr, std::move(links));
        // The engine takes the window by reference and the wiring below needs both, which fixes
        // the order of these three steps.
        engine = std::make_unique<RefreshEngine>(settings, *window, composer, launcher, ticks,
                                                 catalogue, &health);
        menus = WireOptionsWindow(
            *window, *engine, settings, catalogue, health,
            [this] { SaveSettings(settings, autostart); },
            [this](QMenu& menu) {
                // Runs when a menu is about to open, which is after WireOptionsWindow has
                // returned, so the menus pointer is set by then. The slot is noted at once because
                // the next opening changes it.
                ++popups;
                opened.emplace_back(&menu, &menu == menus->WebcamMenu()
                                               ? menus->WebcamMenuSlot()
                                               : menus->CategoryMenuSlot());
            });
        if (beforeApply)
            beforeApply(*window);
        window->ApplySettingsToWindow();
    }

    // Puts the photo where the slot's downloaded picture would lie. Overwriting lets a test call
    // this again for the same slot.
    void Cache(int layout, int slot) {
        fs::copy_file(kPhoto, SlotPictureFile(settings.DataFolder, layout, slot),
                      fs::copy_options::overwrite_existing);
    }

    // Every picture of `layout` cached, then the window of layout `shown` made and shown.
    void ShowWithCached(int shown, int layout) {
        // The two layouts may differ: with 4 and 9 the window opens on layout 4 while nine
        // pictures wait in the cache for a switch to layout 9.
        settings.Layout = shown;
        for (int k = 1; k <= SlotCountOf(layout); ++k)
            Cache(layout, k);
        Make();
        window->show();
    }

    // Ends started download i: with a picture when `good`, else with a 404 answer.
    void Finish(std::size_t i, bool good) {
        // Indexes run on through the whole test: after a round of layout 4 took 0 to 3, slot 1 of
        // the next round is 4. An index that was not started throws instead of reading past the
        // end.
        const test::FakeLauncher::Started& s = launcher.started.at(i);
        test::EndDownload(s, good ? DownloadOutcome::Complete : DownloadOutcome::HttpStatus,
                          good ? test::ReadFile(kPhoto) : std::string(), good ? 200 : 404);
    }

    test::TempDir dir;
    // Holds the autostart entry, so that saving the settings leaves the user's own autostart
    // folder alone.
    test::TempDir config;
    // Shared by window, engine, menus and saving. A click changes this object directly, which is
    // why tests read the result here.
    Settings settings = FirstRunDefaults();
    AutostartEntry autostart{config.str() + "autostart/orvenda.desktop", "/usr/bin/orvenda"};
    test::FakeComposer composer;
    test::FakeLauncher launcher;
    // The engine's clock in milliseconds, moved by hand: 10'001 is just past the ten second
    // interval.
    test::ManualTicks ticks;
    const WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    // Seconds for the health record. The lambda below reads this each time it is called, so adding
    // to it moves the record's clock.
    std::int64_t now = 1'765'000'000;
    WebcamHealth health{{}, [this] { return now; }};
    std::unique_ptr<OptionsWindow> window; // before the engine, which refers to it
    // Members are destroyed in reverse order, so the engine goes before the window it refers to.
    std::unique_ptr<RefreshEngine> engine;
    WebcamMenus* menus = nullptr; // owned by the window
    int popups = 0;
    // Filled in the order of opening, so a test can compare the whole sequence of menus at once.
    std::vector<std::pair<QMenu*, int>> opened; // each menu opened, with its slot
};

// Counts the slots that have a control of this kind. A null entry means the slot has none, either
// because the layout is smaller or because it has no such control.
template <class T> int Count(const OptionsWindow::SlotArray<T>& entries) {
    int n = 0;
    for (T* entry : entries)
        n += entry ? 1 : 0;
    return n;
}

// Position of a child in its parent's list, which is the stacking order (bottom first).
int StackIndex(const QWidget* child) {
    // The number has a meaning only in comparison with another child of the same parent.
    return static_cast<int>(child->parentWidget()->children().indexOf(child));
}

// Sends the click straight to the widget, at its centre. A disabled widget ignores it, which the
// test of a quick double press on an arrow depends on.
void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// Copies of a pixmap share one cache key, so this recognises the placeholder itself and not just a
// picture of the same size. An empty box gives false too, so tests that need a real picture check
// for null as well.
bool IsPlaceholder(const OptionsWindow& w, int slot) {
    return w.SlotPictures()[slot]->Picture().cacheKey() == w.PlaceholderPicture().cacheKey();
}

// ---- The window ----

TEST_F(Window, ClientAreaTitlePanelsAndControlsSitWhereDesigned) {
    Make();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Orvenda " ORVENDA_VERSION));
    // The panels below fill this exactly: 161 + 623 = 784 across and 456 + 56 = 512 down.
    EXPECT_EQ(window->size(), QSize(784, 512));
    // Equal smallest and largest sizes are what keeps the user from resizing the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_EQ(window->OptionsPanel()->geometry(), QRect(0, 0, 161, 456));
    EXPECT_EQ(window->BottomBar()->geometry(), QRect(0, 456, 784, 56));
    EXPECT_EQ(window->PreviewPanel()->geometry(), QRect(161, 0, 623, 456));
    // Seven wider than the panel that holds it; a child is cut at its parent's edge, so the rest
    // does not show.
    EXPECT_EQ(window->PreviewBackground()->geometry(), QRect(0, 0, 630, 456));
    // Places are relative to each control's own parent. OK starts 8 above the bottom bar and
    // reaches 672 + 118 = 790, past the bar's 784. The refresh radios stand 37 apart but are 49
    // wide, so neighbours overlap by 12.
    const struct {
        QWidget* control;
        QRect where;
    } controls[] = {
        {window->LayoutRadio(1), {0, 56, 49, 47}},
        {window->LayoutRadio(4), {56, 56, 49, 47}},
        {window->LayoutRadio(9), {112, 56, 49, 47}},
        {window->RefreshRadio(1), {0, 160, 49, 47}},
        {window->RefreshRadio(3), {37, 160, 49, 47}},
        {window->RefreshRadio(10), {74, 160, 49, 47}},
        {window->RefreshRadio(30), {111, 160, 49, 47}},
        {window->StartupSwitch(), {16, 248, 92, 36}},
        {window->DaylightSwitch(), {16, 318, 92, 36}},
        {window->MeteredSwitch(), {16, 414, 92, 36}},
        {window->OkButton(), {672, -8, 118, 63}},
        {window->HomePageLink(), {8, 16, 178, 31}},
        {window->LikeLink(), {195, 20, 44, 20}},
    };
    for (const auto& c : controls) {
        // The geometry is read through this pointer next, so a missing control has to end the test
        // here.
        ASSERT_NE(c.control, nullptr);
        EXPECT_EQ(c.control->geometry(), c.where) << c.control->objectName().toStdString();
    }
    const QColor panel(0xF2, 0xF4, 0xF8);
    EXPECT_EQ(window->OptionsPanel()->palette().color(QPalette::Window), panel);
    EXPECT_EQ(window->BottomBar()->palette().color(QPalette::Window), panel);
}

TEST_F(Window, LabelsUseDejaVuSansAtTheirPixelHeightsAndFitThePanel) {
    Make();
    // A choice of labels, found by object name. Captions of several lines are measured line by
    // line, and the limit of 160 is the panel's 161 less one column for the separator.
    const struct {
        const char* name;
        const char* text;
        int pixels;
        bool bold;
        QPoint at;
    } labels[] = {
        {"title", "Options", 15, true, {8, 6}},
        {"layoutCaption", "Number of pictures", 13, true, {8, 40}},
        {"layout9Label", "9", 13, false, {132, 97}},
        {"refreshCaption", "Refresh time", 13, true, {8, 144}},
        {"refresh10minLabel", "10min", 11, false, {121, 201}},
        {"startupCaption", "Run on startup", 13, true, {8, 226}},
        {"daylightCaption", "Cameras in daylight", 13, true, {8, 296}},
        {"meteredCaption", "Save data on\nmetered\nconnections", 13, true, {8, 364}},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.name);
        auto* label = window->OptionsPanel()->findChild<QLabel*>(QLatin1String(l.name));
        // A renamed label is not found, and the checks below would then read through a null
        // pointer.
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QLatin1String(l.text));
        EXPECT_EQ(label->font().family(), QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(label->font().pixelSize(), l.pixels);
        EXPECT_EQ(label->font().bold(), l.bold);
        EXPECT_EQ(label->pos(), l.at);
        // Not cut by the separator at the panel's right edge.
        for (const QString& line : label->text().split(QLatin1Char('\n')))
            EXPECT_LE(label->x() + label->fontMetrics().horizontalAdvance(line), 160);
    }
}

TEST_F(Window, OptionControlsCarryAccessibleNamesAndTakeTabFocus) {
    Make();
    // The number of a refresh choice is an id, not a time: 1 means ten seconds and 30 means ten
    // minutes. The spoken names have to give the real time.
    const struct {
        QWidget* control;
        const char* name;
    } controls[] = {
        {window->LayoutRadio(1), "1 picture"},
        {window->LayoutRadio(9), "9 pictures"},
        {window->RefreshRadio(1), "Refresh every 10 seconds"},
        {window->RefreshRadio(30), "Refresh every 10 minutes"},
        {window->StartupSwitch(), "Run on startup"},
        {window->DaylightSwitch(), "Cameras in daylight"},
        {window->MeteredSwitch(), "Save data on metered connections"},
        {window->OkButton(), "OK"},
    };
    for (const auto& c : controls) {
        EXPECT_EQ(c.control->accessibleName(), QLatin1String(c.name));
        EXPECT_TRUE(c.control->focusPolicy() & Qt::TabFocus) << c.name;
    }
}

// What a screen reader is told: every control that takes the focus has a role of its own (never
// a bare widget, "filler" on AT-SPI) and a name no other control has; radios and the switch say
// whether they are on; the radios' press action works them; an open menu is in the tree.
TEST_F(Window, AScreenReaderSeesEachControlsRoleStateAndOwnName) {
    // Chosen so that each kind of control has something to show: one radio of each group is on,
    // the startup switch is off, and both link addresses are given so that both links are visible
    // and get counted.
    settings.Layout = 4;
    settings.Refresh = 30;
    settings.StartUp = false;
    Make(WebLinks{QStringLiteral("https://example.org/"),
                  QStringLiteral("https://example.org/like")});
    window->show();
    std::set<QString> names;
    std::map<QAccessible::Role, int> roles;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // Takes the controls a user can reach with Tab. Visibility is asked relative to the
        // window, so a control hidden within it is left out.
        if (!control->isVisibleTo(window.get()) || !(control->focusPolicy() & Qt::TabFocus))
            continue;
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(spoken, nullptr) << control->objectName().toStdString();
        const QString name = spoken->text(QAccessible::Name);
        EXPECT_FALSE(name.isEmpty()) << control->metaObject()->className();
        // The insertion reports false for a name already in the set, which is how two controls
        // with the same name are found.
        EXPECT_TRUE(names.insert(name).second) << "two controls named " << name.toStdString();
        EXPECT_NE(spoken->role(), QAccessible::Client) << name.toStdString();
        EXPECT_NE(spoken->role(), QAccessible::NoRole) << name.toStdString();
        EXPECT_TRUE(spoken->state().focusable) << name.toStdString();
        ++roles[spoken->role()];
    }
    // 3 layouts and 4 refresh choices, the three switches, OK, 4 pictures and 4 captions, 8 arrows
    // and the two links.
    EXPECT_EQ(roles[QAccessible::RadioButton], 7);
    EXPECT_EQ(roles[QAccessible::CheckBox], 3);
    // OK, and two arrows for each of the four slots.
    EXPECT_EQ(roles[QAccessible::PushButton], 1 + 8);
    EXPECT_EQ(roles[QAccessible::ButtonMenu], 8);
    EXPECT_EQ(roles[QAccessible::Link], 2);
    // Compared by their beginning, because a picture's name goes on with the caption of its
    // camera, which comes from the catalogue.
    for (const char* name : {"Picture 2: ", "Category of picture 2: All category",
                             "Next webcam for picture 3", "Orvenda's home page"})
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const QString& n) {
            return n.startsWith(QLatin1String(name));
        })) << name;

    // Asks for the state anew on each call, so the same helper serves before and after the press
    // action.
    const auto state = [](QWidget* control) {
        return QAccessible::queryAccessibleInterface(control)->state();
    };
    EXPECT_TRUE(state(window->LayoutRadio(4)).checked);
    EXPECT_FALSE(state(window->LayoutRadio(9)).checked);
    EXPECT_TRUE(state(window->RefreshRadio(30)).checked);
    EXPECT_TRUE(state(window->StartupSwitch()).checkable);
    EXPECT_FALSE(state(window->StartupSwitch()).checked);
    EXPECT_TRUE(state(window->SlotPictures()[2]).hasPopup);

    // The press action works the control as a click does.
    auto* radio = QAccessible::queryAccessibleInterface(window->LayoutRadio(9));
    ASSERT_NE(radio->actionInterface(), nullptr);
    // Goes the way assistive software does, without a mouse or key event. The settings have to
    // change as well as the radio's look.
    radio->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(settings.Layout, 9);
    EXPECT_TRUE(state(window->LayoutRadio(9)).checked);

    // An open menu is among the application's windows.
    menus->WebcamMenu()->popup(window->mapToGlobal(QPoint(10, 10)));
    // The menu opens without blocking, so the test runs events until it is on screen before it
    // looks for it.
    ASSERT_TRUE(test::Eventually([&] { return menus->WebcamMenu()->isVisible(); }));
    QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
    bool menuInTree = false;
    // The application's accessible children are its top-level windows, and an open menu is one of
    // them.
    for (int i = 0; i < app->childCount(); ++i)
        menuInTree |= app->child(i)->role() == QAccessible::PopupMenu;
    EXPECT_TRUE(menuInTree);
    // A menu left open would still hold the mouse and keyboard when the next test starts.
    menus->WebcamMenu()->close();
}

// The keyboard's outline stays inside the window, also for OK, whose picture runs past the
// bottom bar's edges.
TEST_F(Window, EachFocusOutlineLiesInsideTheWindow) {
    settings.Layout = 4;
    Make();
    window->show();
    int checked = 0;
    for (PictureWidget* control : window->findChildren<PictureWidget*>()) {
        if (!control->isVisibleTo(window.get()) || !(control->focusPolicy() & Qt::TabFocus))
            continue;
        // The outline is given in the control's own coordinates and has to be moved into the
        // window's before the two can be compared.
        const QRect outline = control->FocusOutline();
        const QRect inWindow(control->mapTo(window.get(), outline.topLeft()), outline.size());
        EXPECT_FALSE(outline.isEmpty()) << control->objectName().toStdString();
        EXPECT_TRUE(window->rect().contains(inWindow)) << control->objectName().toStdString();
        ++checked;
    }
    // Without this the test would pass if the loop had found no control at all.
    EXPECT_GT(checked, 0);
    // OK is checked again by name, so that it counts even if the filter in the loop had passed
    // over it.
    EXPECT_TRUE(window->rect().contains(
        QRect(window->OkButton()->mapTo(window.get(), window->OkButton()->FocusOutline().topLeft()),
              window->OkButton()->FocusOutline().size())));
}

TEST_F(Window, SpaceOnAFocusedLayoutRadioActsAsAClick) {
    settings.Layout = 4;
    Make();
    window->show();
    QTest::keyClick(window->LayoutRadio(1), Qt::Key_Space);
    EXPECT_EQ(settings.Layout, 1);
    EXPECT_TRUE(window->LayoutRadio(1)->Checked());
    // Layout 1 has one slot, so one download shows that a single round was started by the key.
    EXPECT_EQ(launcher.started.size(), 1u);
}

// ---- Building the preview from the table ----

struct Placed {
    int slot;
    QRect frame, picture;
    QPoint category;
    QRect caption; // empty: none
    QPoint previous, next, loader;
};

// One layout with the slots to measure. The remaining slots of the layout are still checked for
// number, look and stacking.
struct LayoutCase {
    int layout;
    std::vector<Placed> placed; // a few slots, values as designed
};

// Joins the fixture's window and fakes with a value per test, so the same body runs once for each
// layout.
class PreviewLayout : public Window, public testing::WithParamInterface<LayoutCase> {};

TEST_P(PreviewLayout, BuildsEachKindOfControlOncePerSlotAtItsDesignedPlace) {
    const LayoutCase& c = GetParam();
    settings.Layout = c.layout;
    // Gives each slot of each layout the same camera, so the expected caption is known without
    // looking up the slot.
    settings.SlotWebcam.fill(5);
    Make();
    const int n = SlotCountOf(c.layout);
    EXPECT_EQ(Count(window->SlotFrames()), n);
    EXPECT_EQ(Count(window->SlotPictures()), n);
    EXPECT_EQ(Count(window->SlotCategoryLabels()), n);
    // Layout 9 shows no captions, so its entries stay null and the later checks have to step
    // around them.
    EXPECT_EQ(Count(window->SlotCaptionLabels()), c.layout == 9 ? 0 : n);
    EXPECT_EQ(Count(window->SlotPrevButtons()), n);
    EXPECT_EQ(Count(window->SlotNextButtons()), n);
    EXPECT_EQ(Count(window->SlotLoaders()), 0);
    // In layout 4, for example, slots 5 to 9 must have no frame.
    for (int k = n + 1; k <= 9; ++k)
        EXPECT_EQ(window->SlotFrames()[k], nullptr);

    for (const Placed& p : c.placed) {
        SCOPED_TRACE(p.slot);
        const int k = p.slot;
        EXPECT_EQ(window->SlotFrames()[k]->geometry(), p.frame);
        EXPECT_EQ(window->SlotPictures()[k]->geometry(), p.picture);
        EXPECT_EQ(window->SlotCategoryLabels()[k]->pos(), p.category);
        if (p.caption.width() > 0) {
            QLabel* caption = window->SlotCaptionLabels()[k];
            EXPECT_EQ(caption->pos(), p.caption.topLeft());
            EXPECT_EQ(caption->width(), p.caption.width());
            // The label may hold a shortened text, but the tooltip has the full caption.
            EXPECT_EQ(caption->toolTip(), QString::fromStdString(catalogue.Caption(5)));
        }
        EXPECT_EQ(window->SlotPrevButtons()[k]->geometry(), QRect(p.previous, QSize(23, 18)));
        EXPECT_EQ(window->SlotNextButtons()[k]->geometry(), QRect(p.next, QSize(23, 18)));
        EXPECT_TRUE(IsPlaceholder(*window, k)); // until pictures are loaded
        // Comes after the placeholder check on purpose: a loader empties a box that shows the
        // placeholder.
        window->ShowSlotLoader(k);
        EXPECT_EQ(window->SlotLoaders()[k]->pos(), p.loader);
    }

    for (int k = 1; k <= n; ++k) {
        QLabel* category = window->SlotCategoryLabels()[k];
        EXPECT_EQ(category->text(), QStringLiteral("All category"));
        EXPECT_EQ(category->font().pixelSize(), 11);
        EXPECT_TRUE(category->font().bold());
        EXPECT_EQ(category->palette().color(QPalette::WindowText), QColor(0x73, 0x7A, 0x87));
        EXPECT_EQ(category->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(window->SlotPictures()[k]->cursor().shape(),
                  c.layout == 1 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // Slots measured above now have a loader and an empty box; the others still show the
        // placeholder. In layout 4 that means 1 and 4 against 2 and 3.
        if (window->SlotLoaders()[k])
            EXPECT_TRUE(window->SlotPictures()[k]->Picture().isNull()) << "blank under its loader";
        else
            EXPECT_TRUE(IsPlaceholder(*window, k)); // until pictures are loaded
        EXPECT_TRUE(window->SlotPrevButtons()[k]->isEnabled());
        // The arrows carry their slot number as a property, which ties a pressed arrow to its
        // slot.
        EXPECT_EQ(window->SlotPrevButtons()[k]->property(kSlotProperty).toInt(), k);
        if (c.layout != 9) {
            EXPECT_EQ(window->SlotCaptionLabels()[k]->font().pixelSize(), c.layout == 1 ? 11 : 9);
        }
    }

    // Stacking, bottom to top: background, frames, pictures, category labels, captions,
    // arrows, loaders.
    int below = StackIndex(window->PreviewBackground());
    // Each widget must lie higher than the one passed before it, and then becomes the mark for the
    // next. The order of the calls below is therefore the expected stacking order.
    auto above = [&](QWidget* w) {
        const int at = StackIndex(w);
        EXPECT_GT(at, below) << w->metaObject()->className();
        below = at;
    };
    for (int k = 1; k <= n; ++k)
        above(window->SlotFrames()[k]);
    for (int k = 1; k <= n; ++k)
        above(window->SlotPictures()[k]);
    for (int k = 1; k <= n; ++k)
        above(window->SlotCategoryLabels()[k]);
    // The layout is part of the loop's condition because layout 9's captions are null and would be
    // read through.
    for (int k = 1; k <= n && c.layout != 9; ++k)
        above(window->SlotCaptionLabels()[k]);
    for (int k = 1; k <= n; ++k) {
        above(window->SlotPrevButtons()[k]);
        above(window->SlotNextButtons()[k]);
    }
    // Loaders were placed above everything while the positions were checked.
    for (const Placed& p : c.placed)
        EXPECT_GT(StackIndex(window->SlotLoaders()[p.slot]), below);
}

// Values as designed: slot, frame, picture, category label, caption (left, top, width),
// previous and next arrow, loader.
// clang-format off
const LayoutCase kLayoutCases[] = {
    {1, {{1, {10, 11, 605, 435}, {21, 22, 582, 390}, {25, 420}, {130, 420, 400, 1}, {557, 418}, {581, 418}, {286, 192}}}},
    {4, {{1, {13, 12, 295, 211}, {22, 21, 277, 170}, {23, 200}, {110, 201, 135, 1}, {250, 196}, {274, 196}, {132, 81}},
         {4, {317, 232, 295, 211}, {326, 241, 277, 170}, {327, 420}, {415, 421, 135, 1}, {555, 416}, {579, 416}, {436, 301}}}},
    {9, {{1, {8, 0, 204, 151}, {17, 9, 186, 114}, {20, 128}, {}, {156, 124}, {180, 124}, {82, 39}},
         {6, {416, 150, 204, 151}, {425, 159, 186, 114}, {428, 278}, {}, {564, 274}, {588, 274}, {490, 189}},
         {9, {416, 300, 204, 151}, {425, 309, 186, 114}, {428, 428}, {}, {564, 424}, {588, 424}, {490, 339}}}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Layouts, PreviewLayout, testing::ValuesIn(kLayoutCases),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                             // Makes the layout number part of the test's name, so a failing run
                             // can be picked out and repeated alone.
                             return "Layout" + std::to_string(info.param.layout);
                         });

TEST_F(Window, ALoaderPlacedLastIsOnTopOfTheSlot) {
    settings.Layout = 4;
    Make();
    window->ShowSlotLoader(3);
    // Qt paints later children over earlier ones, so the last in the panel's list is on top.
    EXPECT_EQ(window->PreviewPanel()->children().last(), window->SlotLoaders()[3]);
}

TEST_F(Window, SettingsOutsideTheChoicesCheckNoRadioAndBuildNoPreview) {
    // Neither 5 nor 7 is a choice the window offers, but an edited settings file can hold them.
    // The window must open without picking a substitute.
    settings.Layout = 5;
    settings.Refresh = 7;
    settings.StartUp = false;
    Make();
    for (const WallpaperLayout& layout : kWallpaperLayouts)
        EXPECT_FALSE(window->LayoutRadio(layout.id)->Checked());
    for (const int refresh : {1, 3, 10, 30})
        EXPECT_FALSE(window->RefreshRadio(refresh)->Checked());
    EXPECT_FALSE(window->StartupSwitch()->Checked());
    EXPECT_EQ(Count(window->SlotFrames()), 0);
    window->show(); // loads nothing, fails nothing
    // With no known layout there are no slots to load pictures for.
    EXPECT_EQ(launcher.started.size(), 0u);
}

TEST_F(Window, CaptionsFollowTheSlotsCategoriesAndWebcams) {
    settings.Layout = 4;
    settings.SlotCategory[StoredSlot(4, 2)] = static_cast<std::uint8_t>(Category::Tech);
    settings.SlotCategory[StoredSlot(4, 3)] = 99; // an edited file
    settings.SlotWebcam[StoredSlot(4, 2)] = 88;
    // Beyond the end of the catalogue. The label must stay empty, while the unknown category in
    // slot 3 falls back to the text for all categories.
    settings.SlotWebcam[StoredSlot(4, 4)] = 500;
    Make();
    EXPECT_EQ(window->SlotCategoryLabels()[2]->text(), QStringLiteral("Tech"));
    EXPECT_EQ(window->SlotCategoryLabels()[3]->text(), QStringLiteral("All category"));
    EXPECT_EQ(window->SlotCaptionLabels()[2]->toolTip(),
              QString::fromStdString(catalogue.Caption(88)));
    EXPECT_EQ(window->SlotCaptionLabels()[4]->text(), QString());
    // A long caption is shortened to its width, never cut off.
    QLabel* caption = window->SlotCaptionLabels()[1];
    // Far wider than the label's 135 pixels, so it has to be shortened. The ending checked below
    // is the ellipsis character, which tells a shortened text from one cut at the label's edge.
    window->SetWebcamCaption(1, QStringLiteral("United Kingdom, A very long webcam place name"));
    EXPECT_LE(caption->fontMetrics().horizontalAdvance(caption->text()), caption->width());
    EXPECT_TRUE(caption->text().endsWith(QChar(0x2026)));
}

TEST_F(Window, TheMenusWriteTheCaptionsOfTheRealLabelsAndOpenFromThem) {
    settings.Layout = 1;
    // Layout 1 has a single slot, and it is stored at index 0.
    settings.SlotWebcam[0] = 0;
    Make();
    ASSERT_EQ(popups, 0);

    // Opened by a click on the slot's category label, then a category chosen.
    Click(window->SlotCategoryLabels()[1]);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(menus->CategoryMenuSlot(), 1);
    // Triggering the action has the effect of choosing the entry, though the menu itself is not on
    // screen.
    menus->CategoryItem(CategoryToId(static_cast<int>(Category::Tech)))->trigger();
    EXPECT_EQ(window->SlotCategoryLabels()[1]->text(), QStringLiteral("Tech"));

    // Opened by a click on the picture, then a webcam chosen: layout 1 relabels its caption.
    Click(window->SlotPictures()[1]);
    EXPECT_EQ(popups, 2);
    QList<QAction*> items = menus->WebcamMenu()->actions();
    // The menu also has entries that cannot be checked. The webcams are the checkable ones, so the
    // rest is dropped before counting.
    items.removeIf([](const QAction* item) { return !item->isCheckable(); });
    ASSERT_EQ(items.size(), 2); // Tech holds two rows
    items.back()->trigger();
    // Tech holds rows 88 and 101, and the last entry is 101.
    EXPECT_EQ(settings.SlotWebcam[0], 101);
    EXPECT_EQ(window->SlotCaptionLabels()[1]->toolTip(),
              QString::fromStdString(catalogue.Caption(101)));
    // One for both choices: picking the category changed its caption but started no download.
    EXPECT_EQ(launcher.started.size(), 1u);
}

// A webcam chosen for slot 2 (slot 1 in layout 1) from its menu or with its arrow.
struct CaptionCase {
    int layout;
    bool byMenu;
};
class CaptionFollows : public Window, public testing::WithParamInterface<CaptionCase> {};

TEST_P(CaptionFollows, TheSlotNamesItsNewWebcamAtOnce) {
    const auto [layout, byMenu] = GetParam();
    // Layout 1 has no second slot. In the others slot 2 is used, which leaves slot 1 as a
    // neighbour that must not change.
    const int slot = layout == 1 ? 1 : 2;
    const int storedSlot = StoredSlot(layout, slot);
    settings.Layout = layout;
    settings.SlotCategory[storedSlot] = static_cast<std::uint8_t>(Category::Tech);
    settings.SlotWebcam[storedSlot] = 88;
    Make();
    window->show();
    // Builds the name a screen reader is given. Unlike the caption label it exists in layout 9
    // too, so it can be checked in each case.
    const auto spoken = [&](int k, const std::string& caption) {
        return QStringLiteral("Picture %1: %2").arg(k).arg(QString::fromStdString(caption));
    };
    const QString before = QString::fromStdString(catalogue.Caption(88));
    EXPECT_EQ(window->SlotPictures()[slot]->accessibleName(), spoken(slot, catalogue.Caption(88)));

    if (byMenu) {
        Click(window->SlotPictures()[slot]);
        QList<QAction*> items = menus->WebcamMenu()->actions();
        items.removeIf([](const QAction* item) { return !item->isCheckable(); });
        ASSERT_EQ(items.size(), 2); // Tech: rows 88 and 101
        items.back()->trigger();
    } else {
        // From row 88 the next row of Tech is 101, the same camera that the menu's last entry
        // gives.
        Click(window->SlotNextButtons()[slot]);
    }
    ASSERT_EQ(settings.SlotWebcam[storedSlot], 101);
    ASSERT_EQ(launcher.started.size(), 1u);
    const QString after = QString::fromStdString(catalogue.Caption(101));
    EXPECT_EQ(window->SlotPictures()[slot]->accessibleName(), spoken(slot, catalogue.Caption(101)));
    // Null in layout 9, where the picture's spoken name and tooltip have to name the camera.
    if (QLabel* caption = window->SlotCaptionLabels()[slot]) {
        EXPECT_EQ(caption->toolTip(), after);
        // Shortens the caption with the label's own font and width, so the comparison holds
        // whether or not the text fits.
        EXPECT_EQ(caption->text(),
                  caption->fontMetrics().elidedText(after, Qt::ElideRight, caption->width()));
    }
    // The other slots keep theirs.
    if (layout != 1) {
        const int other = settings.SlotWebcam[StoredSlot(layout, 1)];
        EXPECT_EQ(window->SlotPictures()[1]->accessibleName(), spoken(1, catalogue.Caption(other)));
    }
}

const CaptionCase kCaptionCases[] = {{1, true},  {1, false}, {4, true},
                                     {4, false}, {9, true},  {9, false}};
INSTANTIATE_TEST_SUITE_P(Layouts, CaptionFollows, testing::ValuesIn(kCaptionCases),
                         [](const testing::TestParamInfo<CaptionCase>& info) {
                             // Gives names such as Layout4Menu and Layout4Arrow; two cases with
                             // the same name would not be accepted.
                             return "Layout" + std::to_string(info.param.layout) +
                                    (info.param.byMenu ? "Menu" : "Arrow");
                         });

TEST_F(Window, TheKeyboardGoesThroughEachSlotAndOpensItsMenus) {
    settings.Layout = 4;
    Make();
    window->show();
    window->activateWindow();
    // Focus moves with Tab only in an active window, and before that there may be no focus widget
    // to send keys to.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    window->SlotPictures()[1]->setFocus();
    // Tab order within a slot, then on to the next slot.
    const QWidget* expected[] = {window->SlotCategoryLabels()[1], window->SlotPrevButtons()[1],
                                 window->SlotNextButtons()[1], window->SlotPictures()[2]};
    for (const QWidget* next : expected) {
        // The key goes to whichever widget has the focus now, so each step starts from the result
        // of the one before.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // slot 2's picture
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); // slot 2's category
    // Sent to slot 3's picture directly, although the focus is still in slot 2. The menus are only
    // noted and not shown, so they take no focus away between these keys.
    QTest::keyClick(window->SlotPictures()[3], Qt::Key_Menu);
    EXPECT_EQ(opened,
              (std::vector<std::pair<QMenu*, int>>{
                  {menus->WebcamMenu(), 2}, {menus->CategoryMenu(), 2}, {menus->WebcamMenu(), 3}}));
}

// The wiring starts the engine's timer: once the interval has passed with the window hidden,
// its tick starts a round by itself, and a stopped timer starts nothing.
TEST_F(Window, TheWiredTimerStartsARoundWhileTheWindowIsHidden) {
    settings.Layout = 4;
    settings.Refresh = 1; // 10 seconds
    Make();
    ASSERT_TRUE(engine->TimerActive());
    // One millisecond past the interval. The tick count jumps by hand, but the engine's timer runs
    // in real time, hence the wait of up to three seconds.
    ticks.now = 10'001;
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return launcher.started.size() == 4; }, 3000));
    EXPECT_EQ(engine->LastRefreshTick(), 10'001u);

    // The list is emptied after stopping, so whatever it holds at the end must have been started
    // by a timer that should be silent.
    engine->StopTimer();
    launcher.started.clear();
    ticks.now = 30'000;
    // The condition is never met, so events run for the full 1.5 seconds and a timer that was
    // still going would have time to fire.
    test::ProcessEventsUntil([] { return false; }, 1500);
    EXPECT_TRUE(launcher.started.empty());
}

// Without a tray host minimising is the way the window leaves the screen: the pictures must
// go on being renewed, and stop again while the window is back on screen.
TEST_F(Window, AMinimisedWindowStillRenewsThePicturesOnTheTimer) {
    settings.Layout = 4;
    settings.Refresh = 1; // 10 seconds
    Make();
    // With the timer stopped, each count below is the result of exactly one tick made by the test.
    engine->StopTimer(); // ticked by hand
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Well past the ten seconds, so a round is due and only the window being on screen holds it
    // back.
    ticks.now = 100'000;
    engine->RefreshTimerTick();
    EXPECT_TRUE(launcher.started.empty()) << "on screen: the user is choosing";

    window->showMinimized();
    // Qt reports a minimised window as visible, so visibility alone cannot decide whether a round
    // may start.
    ASSERT_TRUE(window->isVisible()) << "minimised is still visible to Qt";
    engine->RefreshTimerTick();
    // The clock has not moved since the refused tick: that tick did not use up the round that was
    // due.
    EXPECT_EQ(launcher.started.size(), 4u);
    ticks.now += 10'001;
    engine->RefreshTimerTick();
    EXPECT_EQ(launcher.started.size(), 8u) << "and again after the interval";

    window->showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The interval has passed once more, yet the count stays at 8 because the user can see the
    // window again.
    ticks.now += 10'001;
    engine->RefreshTimerTick();
    EXPECT_EQ(launcher.started.size(), 8u);
}

// ---- Radios, switch ----

TEST_F(Window, Layout9RadioSelectsItselfAloneRebuildsDownloadsNineAndComposes) {
    ShowWithCached(4, 9);
    Click(window->LayoutRadio(9));
    EXPECT_TRUE(window->LayoutRadio(9)->Checked());
    EXPECT_FALSE(window->LayoutRadio(1)->Checked());
    EXPECT_FALSE(window->LayoutRadio(4)->Checked());
    EXPECT_EQ(settings.Layout, 9);
    EXPECT_EQ(window->PreviewLayout(), 9);
    EXPECT_EQ(Count(window->SlotFrames()), 9);
    EXPECT_EQ(Count(window->SlotCaptionLabels()), 0);
    ASSERT_EQ(launcher.started.size(), 9u);
    for (int k = 1; k <= 9; ++k) {
        // A round starts its downloads in slot order, so slot k is entry k - 1.
        EXPECT_EQ(launcher.started[k - 1].request.TempFile,
                  SlotTempFile(settings.DataFolder, 9, k));
        EXPECT_FALSE(IsPlaceholder(*window, k)); // cached pictures loaded
        EXPECT_NE(window->SlotLoaders()[k], nullptr);
        EXPECT_FALSE(window->SlotNextButtons()[k]->isEnabled());
    }
    // Composed at once from the cached pictures, while all nine downloads are still running.
    EXPECT_EQ(composer.composed, std::vector<int>{9});

    // The round composes when its last download has ended, which adds the second 9 to the list.
    for (std::size_t i = 0; i < 9; ++i)
        Finish(i, true);
    EXPECT_EQ(composer.composed, (std::vector<int>{9, 9})); // the round's own composition
    EXPECT_EQ(Count(window->SlotLoaders()), 0);
    EXPECT_TRUE(window->SlotNextButtons()[5]->isEnabled());
}

TEST_F(Window, ClickingTheCurrentLayoutAgainRebuildsAndRefreshesAgain) {
    settings.Layout = 4;
    for (int slot = 1; slot <= 4; ++slot)
        Cache(4, slot); // the layout is composed only from pictures it has
    Make();
    window->show();
    // A mark on the old label. It would still be there if the click on the current layout had not
    // built the preview anew.
    window->SetCategoryCaption(1, QStringLiteral("changed"));
    Click(window->LayoutRadio(4));
    EXPECT_TRUE(window->LayoutRadio(4)->Checked());
    EXPECT_EQ(window->SlotCategoryLabels()[1]->text(), QStringLiteral("All category"));
    EXPECT_EQ(launcher.started.size(), 4u);
    Click(window->LayoutRadio(4));
    EXPECT_TRUE(window->LayoutRadio(4)->Checked());
    EXPECT_EQ(launcher.started.size(), 8u);
    // No download is ended in this test, so both compositions come from the clicks themselves.
    EXPECT_EQ(composer.composed, (std::vector<int>{4, 4}));
}

TEST_F(Window, ARefreshRadioClickedTwiceStaysCheckedAndStartsNothing) {
    settings.Refresh = 1;
    Make();
    window->show();
    // A second click on a checked radio must not switch it off, as it would a plain toggle.
    for (int i = 0; i < 2; ++i) {
        Click(window->RefreshRadio(3));
        EXPECT_TRUE(window->RefreshRadio(3)->Checked());
        EXPECT_EQ(settings.Refresh, 3);
        for (const int other : {1, 10, 30})
            EXPECT_FALSE(window->RefreshRadio(other)->Checked());
    }
    Click(window->RefreshRadio(30));
    EXPECT_EQ(settings.Refresh, 30);
    EXPECT_FALSE(window->RefreshRadio(3)->Checked());
    EXPECT_TRUE(launcher.started.empty());
    // Still at its starting value: changing the interval did not count as a refresh either.
    EXPECT_EQ(engine->LastRefreshTick(), 0u);
}

TEST_F(Window, EachSwitchFollowsItsOwnToggleAndLeavesTheOthersAlone) {
    using Switch = PictureSwitch* (OptionsWindow::*)() const;
    // Each row ties a switch to its setting through member pointers, so one loop body serves them
    // all. Changing the daylight choice renews the four pictures at once, while the other two
    // start no download.
    const struct {
        const char* name;
        Switch control;
        bool Settings::*value;
        std::size_t roundsPerClick; // downloads of layout 4 each click starts
    } switches[] = {
        {"Run on startup", &OptionsWindow::StartupSwitch, &Settings::StartUp, 0},
        {"Cameras in daylight", &OptionsWindow::DaylightSwitch, &Settings::DaylightCameras, 4},
        {"Save data on metered connections", &OptionsWindow::MeteredSwitch,
         &Settings::SaveDataOnMetered, 0},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.name);
        // All settings off and then just the tested one on, so a click that wrote to a neighbour's
        // setting would show up.
        for (const auto& other : switches)
            settings.*other.value = false;
        settings.*s.value = true;
        Make();
        window->show();
        // The launcher is shared by the passes of the loop, so earlier downloads are removed and
        // the counts begin with the first click.
        launcher.started.clear();
        PictureSwitch* control = (window.get()->*s.control)();
        EXPECT_TRUE(control->Checked());
        Click(control);
        EXPECT_FALSE(settings.*s.value);
        EXPECT_EQ(launcher.started.size(), s.roundsPerClick);
        Click(control);
        EXPECT_TRUE(settings.*s.value);
        // The second click starts its own round as well, even though the first is still running: 8
        // downloads for the daylight switch.
        EXPECT_EQ(launcher.started.size(), 2 * s.roundsPerClick);
        for (const auto& other : switches)
            EXPECT_TRUE(other.value == s.value || !(settings.*other.value)) << other.name;
        // The engine refers to the window, so it has to go first before the next pass builds new
        // ones.
        engine.reset();
        window.reset();
    }
}

// ---- Arrows ----

TEST_F(Window, AnArrowPressedTwiceQuicklyStepsOnceUntilTheDownloadCompletes) {
    settings.Layout = 1;
    settings.SlotWebcam[0] = 0;
    settings.SlotCategory[0] = 0;
    Make();
    window->show();
    QToolButton* previous = window->SlotPrevButtons()[1];
    Click(previous);
    // Falls on an arrow that the first click has disabled, so it changes neither the camera nor
    // the number of downloads.
    Click(previous);
    // Stepping back from row 0 wraps round to the last row, 102.
    EXPECT_EQ(settings.SlotWebcam[0], 102);
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_TRUE(launcher.started[0].request.SingleSlot);
    EXPECT_EQ(launcher.started[0].request.Url, catalogue.Row(102).PictureUrl);
    EXPECT_EQ(window->SlotCaptionLabels()[1]->toolTip(),
              QString::fromStdString(catalogue.Caption(102)));
    // Both arrows of the slot are held, not just the one that was pressed.
    EXPECT_FALSE(window->SlotNextButtons()[1]->isEnabled());
    EXPECT_NE(window->SlotLoaders()[1], nullptr);

    Finish(0, true);
    EXPECT_TRUE(previous->isEnabled());
    EXPECT_EQ(window->SlotLoaders()[1], nullptr);
    Click(window->SlotNextButtons()[1]);
    // And forward from the last row back to 0.
    EXPECT_EQ(settings.SlotWebcam[0], 0);
}

TEST_F(Window, ArrowsOfASlotStepWithinItsCategoryInLayout4) {
    settings.Layout = 4;
    const int storedSlot = StoredSlot(4, 3);
    settings.SlotCategory[storedSlot] = static_cast<std::uint8_t>(Category::Tech);
    settings.SlotWebcam[storedSlot] = 88;
    Make();
    window->show();
    Click(window->SlotNextButtons()[3]);
    // The rows between 88 and 101 belong to other categories and are stepped over.
    EXPECT_EQ(settings.SlotWebcam[storedSlot], 101);
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].request.Slot, 3);
    EXPECT_EQ(launcher.started[0].request.TempFile, SlotTempFile(settings.DataFolder, 4, 3));
    EXPECT_TRUE(window->SlotNextButtons()[2]->isEnabled()); // other slots untouched
}

TEST_F(Window, AStepWithAnUnknownCategoryAndIndexEndsAndDownloadsRowZero) {
    settings.Layout = 1;
    // Neither value exists in the catalogue. The step has to come to an end and settle on a row
    // that does, here 0.
    settings.SlotCategory[0] = 99;
    settings.SlotWebcam[0] = 500;
    Make();
    window->show();
    Click(window->SlotNextButtons()[1]);
    EXPECT_EQ(settings.SlotWebcam[0], 0);
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].request.Url, catalogue.Row(0).PictureUrl);
    // A failed download must give the arrows back too, or the slot could not be stepped away from
    // a bad camera.
    Finish(0, false);
    EXPECT_TRUE(window->SlotNextButtons()[1]->isEnabled());
}

// ---- Showing, hiding, OK ----

TEST_F(Window, OkHidesEmptiesThePicturesAndComposesOnce) {
    ShowWithCached(4, 4);
    for (int k = 1; k <= 4; ++k)
        EXPECT_FALSE(window->SlotPictures()[k]->Picture().isNull());
    Click(window->OkButton());
    EXPECT_FALSE(window->isVisible());
    for (int k = 1; k <= 4; ++k) {
        // Hiding empties the boxes, which is a null picture and not the placeholder.
        EXPECT_TRUE(window->SlotPictures()[k]->Picture().isNull());
        EXPECT_NE(window->SlotFrames()[k], nullptr); // the rest of the preview stays
    }
    EXPECT_EQ(composer.composed, std::vector<int>{4});
    window->show();
    // Showing the window reads the pictures from the cache again, with no download needed.
    EXPECT_FALSE(IsPlaceholder(*window, 2));
}

// A program started hidden decodes the preview's background only once the window shows, and
// gives it up again when the window hides; the frames are those of the layout shown.
TEST_F(Window, TheBackgroundIsDecodedOnlyWhileTheWindowIsShown) {
    settings.Layout = 9;
    Make();
    EXPECT_TRUE(window->PreviewBackground()->pixmap().isNull()) << "never shown yet";
    EXPECT_EQ(window->PreviewBackground()->geometry(), QRect(0, 0, 630, 456));
    window->show();
    // Pixels divided by the pixmap's ratio, so the expected size is the same on a screen of any
    // density.
    EXPECT_EQ(window->PreviewBackground()->pixmap().deviceIndependentSize().toSize(),
              QSize(630, 456));
    EXPECT_EQ(window->SlotFrames()[1]->pixmap().deviceIndependentSize().toSize(), QSize(204, 151));
    window->hide();
    EXPECT_TRUE(window->PreviewBackground()->pixmap().isNull());
    window->show();
    EXPECT_FALSE(window->PreviewBackground()->pixmap().isNull());
    // The frame picture changes with the layout: 204x151 for layout 9 becomes 605x435 for layout
    // 1.
    window->ChooseLayout(1);
    EXPECT_EQ(window->SlotFrames()[1]->pixmap().deviceIndependentSize().toSize(), QSize(605, 435));
}

TEST_F(Window, OkWritesTheSettingsFileAndTheAutostartEntry) {
    settings.Layout = 4;
    settings.Refresh = 10;
    settings.StartUp = false;
    for (int slot = 1; slot <= 9; ++slot)
        Cache(9, slot); // layout 9 has pictures to compose
    Make();
    window->show();
    Click(window->LayoutRadio(9));
    Click(window->RefreshRadio(3));
    Click(window->StartupSwitch());
    Click(window->SlotNextButtons()[5]);
    // Up to here the choices live in the shared settings object; pressing OK is what writes them
    // out.
    EXPECT_FALSE(fs::exists(SettingsFilePath(settings))) << "choices alone write nothing";

    Click(window->OkButton());
    ASSERT_TRUE(fs::exists(SettingsFilePath(settings)));
    Settings read;
    // The data folder tells where to read from. The rest of this object holds defaults, so the
    // values below can differ from them only through the file.
    read.DataFolder = settings.DataFolder;
    EXPECT_TRUE(LoadSettings(read).empty());
    EXPECT_EQ(read.Layout, 9);
    EXPECT_EQ(read.Refresh, 3);
    EXPECT_TRUE(read.StartUp);
    EXPECT_EQ(read.SlotWebcam, settings.SlotWebcam);
    EXPECT_EQ(read.SlotCategory, settings.SlotCategory);
    // The entry follows the startup switch: written while it is on, and removed again by the OK
    // further down that saves it as off.
    EXPECT_TRUE(fs::exists(autostart.Path));
    ASSERT_FALSE(composer.composed.empty());
    EXPECT_EQ(composer.composed.back(), 9) << "and the wallpaper is composed as before";

    // Every OK keeps what was chosen since.
    window->show();
    Click(window->StartupSwitch());
    Click(window->OkButton());
    EXPECT_TRUE(LoadSettings(read).empty());
    EXPECT_FALSE(read.StartUp);
    EXPECT_FALSE(fs::exists(autostart.Path));
}

// An error of each kind reaching the window twice, as two refresh rounds would bring it.
TEST_F(Window, ErrorsAreLoggedEachTimeAndTheOnesAUserCanFixShownOnce) {
    const struct {
        const char* name;
        std::function<void()> raise;
        bool shown;
        const char* words; // in the box
    } cases[] = {
        {"full disk",
         [] { throw std::system_error(ENOSPC, std::generic_category(), "Cannot write ready.bmp"); },
         true, "the disk is full"},
        {"unwritable folder",
         [] {
             throw FileWriteError("Unable to write to settings.ini",
                                  std::make_error_code(std::errc::permission_denied));
         },
         true, "may not write"},
        {"anything else", [] { throw std::runtime_error("no connection"); }, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        test::LogCapture log;
        for (int round = 0; round < 2; ++round) {
            // The error is really thrown and caught as a plain exception, the way a failing round
            // delivers it, so the window has to find out its kind by itself.
            try {
                c.raise();
            } catch (const std::exception& e) {
                window->HandleException(e);
            }
        }
        const auto lines = log.Of("orvenda.errors");
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].type, QtWarningMsg);
        EXPECT_EQ(lines[1].type, QtInfoMsg) << "the same error again: with --verbose";
        QMessageBox* box = window->Errors().OpenBox();
        EXPECT_EQ(box != nullptr, c.shown);
        if (box) {
            EXPECT_TRUE(box->text().contains(QLatin1String(c.words))) << box->text().toStdString();
            // The user has to know which disk or folder is meant, so the box names the data
            // folder.
            EXPECT_TRUE(box->text().contains(QString::fromStdString(settings.DataFolder)));
            // Closed first, so that the check after the next error shows that no new box opens,
            // and not merely that the old one is still there.
            box->close();
        }
        // Once for each kind while the program runs: not with the next round either.
        try {
            c.raise();
        } catch (const std::exception& e) {
            window->HandleException(e);
        }
        EXPECT_EQ(window->Errors().OpenBox(), nullptr);
    }
}

// A full disk meets each round's files in turn: one warning for the kind, the rest with
// --verbose; another kind of failure is warned of as before.
TEST_F(Window, AFullDiskIsWarnedOfOnceWhateverFileMeetsIt) {
    Make();
    test::LogCapture log;
    // Three rounds of three files make nine lines, and the other failure below makes ten. The
    // messages differ by file, so the kind has to be told by the error code and not by its text.
    for (int round = 0; round < 3; ++round)
        for (const char* file : {"ready.bmp", "webcam-health.ini", "4/1.validators"})
            window->HandleException(std::system_error(ENOSPC, std::generic_category(),
                                                      "Cannot write " + std::string(file)));
    window->HandleException(std::runtime_error("no connection"));
    const auto lines = log.Of("orvenda.errors");
    ASSERT_EQ(lines.size(), 10u);
    // The first full disk and the last line. The eight repeats between them are at the lower
    // level.
    EXPECT_EQ(test::LogCapture::CountOf(lines, QtWarningMsg), 2)
        << "the full disk once, and the other failure";
    EXPECT_EQ(lines.back().type, QtWarningMsg);
    if (QMessageBox* box = window->Errors().OpenBox())
        box->close();
}

// A real composition that cannot write its bitmap, as on a full disk: one box, a line a time.
TEST_F(Window, AFullDiskAtOkGivesOneErrorAndALogLineEachTime) {
    settings.Layout = 4;
    for (int k = 1; k <= 4; ++k)
        Cache(4, k);
    // A small screen keeps the composition quick, and its bitmap is still far larger than the
    // limit set below.
    test::FixedScreen screen(320, 180);
    test::RecordingSetter setter;
    WallpaperComposer real(settings, screen, setter);
    Make();
    WindowHooks hooks;
    // Sends the window's request to the real composer in place of the fake one, turning the flag
    // into the composer's own choice between composing always and only after a change.
    hooks.ComposeWallpaper = [&](int layout, bool always) {
        real.ComposeWallpaper(layout, always ? Recompose::Always : Recompose::IfInputsChanged);
    };
    window->SetHooks(std::move(hooks));
    test::LogCapture log;
    {
        // In force until the end of this block. Even a single byte for each of the 320 x 180
        // pixels would make 57,600, against 1,000 allowed.
        test::FileSizeLimit full(1000); // the pictures are in; the bitmap does not fit
        for (int round = 0; round < 3; ++round) {
            window->show();
            Click(window->OkButton());
        }
    }
    // A bitmap that could not be written must not be handed on as the wallpaper.
    EXPECT_EQ(setter.Sets(), 0);
    EXPECT_EQ(log.Of("orvenda.errors").size(), 3u);
    QMessageBox* box = window->Errors().OpenBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(QStringLiteral("the disk is full")))
        << box->text().toStdString();
    // Looks through all top-level windows, since a second box would not be found through the
    // window's own pointer.
    int boxes = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        boxes += qobject_cast<QMessageBox*>(widget) && widget->isVisible() ? 1 : 0;
    EXPECT_EQ(boxes, 1);
    box->close();

    window->show();
    Click(window->OkButton()); // room again
    // After three failures nothing is remembered as done: with room on the disk the next OK
    // composes and sets the wallpaper.
    EXPECT_EQ(setter.Sets(), 1);
}

// Missing, not a picture, or cut short (which the composer refuses too, so the preview does not
// show a half-grey picture the wallpaper will not have).
TEST_F(Window, AMissingOrUndecodablePictureShowsThePlaceholder) {
    settings.Layout = 4;
    Cache(4, 1);
    // Text in place of a picture for slot 2 and a JPEG cut short for slot 4. Slot 3 gets no file
    // at all.
    test::WriteFile(SlotPictureFile(settings.DataFolder, 4, 2), "not a picture");
    fs::copy_file(fs::path(ORVENDA_TEST_DATA_DIR) / "bad" / "truncated_40pct.jpg",
                  SlotPictureFile(settings.DataFolder, 4, 4));
    Make();
    window->show();
    EXPECT_FALSE(IsPlaceholder(*window, 1));
    EXPECT_TRUE(IsPlaceholder(*window, 2));
    EXPECT_TRUE(IsPlaceholder(*window, 3));
    EXPECT_TRUE(IsPlaceholder(*window, 4));
}

// The colours and the way up survive the decoder's own pixel rows: a picture red above and
// blue below shows so in the box.
TEST_F(Window, APictureShowsItsColoursTheRightWayUp) {
    settings.Layout = 4;
    // Starts all red, then the lower half is painted blue, so top and bottom can be told apart in
    // the box.
    QImage drawn(640, 480, QImage::Format_RGB32);
    drawn.fill(Qt::red);
    for (int y = 240; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            drawn.setPixel(x, y, qRgb(0, 0, 255));
    // Written straight into the cache as slot 1's picture, so the window decodes it like a
    // downloaded one.
    ASSERT_TRUE(
        drawn.save(QString::fromStdString(SlotPictureFile(settings.DataFolder, 4, 1)), "JPEG", 95));
    Make();
    window->show();
    const QImage shown = window->SlotPictures()[1]->Picture().toImage();
    ASSERT_FALSE(shown.isNull());
    // JPEG and scaling change colours slightly, so each channel may be off by up to 23.
    const auto near = [](QRgb got, QRgb want) {
        return std::abs(qRed(got) - qRed(want)) < 24 && std::abs(qGreen(got) - qGreen(want)) < 24 &&
               std::abs(qBlue(got) - qBlue(want)) < 24;
    };
    // Read two pixels from the top and, below, in the third row from the bottom, away from the
    // middle where the colours blend. Rows in reverse order, or red and blue exchanged, would fail
    // both checks.
    EXPECT_TRUE(near(shown.pixel(shown.width() / 2, 2), qRgb(255, 0, 0)));
    EXPECT_TRUE(near(shown.pixel(shown.width() / 2, shown.height() - 3), qRgb(0, 0, 255)));
}

// A FIFO in the cache would hang the window for ever, and a picture larger than the composer
// decodes would take hundreds of megabytes even when scaled down: both show the placeholder at
// once. (A FIFO that still holds the window after two seconds is opened for writing, so that a
// failing test ends.)
TEST_F(Window, AFifoOrAPictureTooLargeShowsThePlaceholderAtOnce) {
    settings.Layout = 4;
    Cache(4, 1);
    const std::string fifo = SlotPictureFile(settings.DataFolder, 4, 2);
    test::MakeFifo(fifo);
    fs::copy_file(fs::path(ORVENDA_TEST_DATA_DIR) / "bad" / "huge_60000x60000_header.jpg",
                  SlotPictureFile(settings.DataFolder, 4, 3));
    // A good picture after the two bad ones shows that loading goes on with the remaining slots.
    Cache(4, 4);
    Make();
    // Written by one thread and read by the other, hence atomic.
    std::atomic<bool> shown{false}, freed{false};
    std::thread watchdog([&] {
        // Waits up to 20 times 100 milliseconds, and ends sooner once the window has been shown.
        for (int i = 0; i < 20 && !shown; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        while (!shown) {
            // Opening a FIFO for writing without waiting succeeds only while someone has it open
            // for reading. Success therefore proves that the window is stuck there, and closing
            // this end lets its read come to an end.
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                freed = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    window->show();
    // Has to be set before the join, because the watchdog loops until it sees it.
    shown = true;
    watchdog.join();
    EXPECT_FALSE(freed) << "the window waited on the FIFO";
    EXPECT_FALSE(IsPlaceholder(*window, 1));
    EXPECT_TRUE(IsPlaceholder(*window, 2));
    EXPECT_TRUE(IsPlaceholder(*window, 3));
    EXPECT_FALSE(IsPlaceholder(*window, 4));
}

TEST_F(Window, PicturesAreDecodedAtTheBoxsDevicePixelSize) {
    settings.Layout = 9;
    Cache(9, 1);
    Make();
    window->show();
    const SlotPicture* picture = window->SlotPictures()[1];
    // The ratio of the screen the test happens to run on. The picture must have the 186x114 of the
    // box times that ratio, not the 640x480 of the photo.
    const qreal ratio = picture->devicePixelRatioF();
    EXPECT_EQ(picture->Picture().size(), (QSizeF(186, 114) * ratio).toSize());
}

TEST_F(Window, CompletionsWhileHiddenLoadNothingAndShowingCatchesUp) {
    settings.Layout = 4;
    Make();
    engine->StartRefreshRound(); // hidden: no loaders
    EXPECT_EQ(Count(window->SlotLoaders()), 0);
    // The second download of the round, which is slot 2.
    Finish(1, true);
    // Either form will do while hidden, as long as no picture has been decoded.
    EXPECT_TRUE(window->SlotPictures()[2]->Picture().isNull() || IsPlaceholder(*window, 2));
    window->show();
    EXPECT_FALSE(IsPlaceholder(*window, 2));
    // Slot 1's download is still running, but it began while the window was hidden and got no
    // loader, so its box is not left blank.
    EXPECT_TRUE(IsPlaceholder(*window, 1));
}

TEST_F(Window, ALoaderOfARunningDownloadSurvivesALayoutChangeAndIsMovedByTheNextRound) {
    settings.Layout = 4;
    Make();
    window->show();
    // A pick is a download of its own, here entry 0. The round started by the radio then takes
    // entries 1 to 9.
    engine->PickWebcam(4, 2, 7);
    LoaderAnimation* loader = window->SlotLoaders()[2];
    ASSERT_NE(loader, nullptr);
    // The left and top of slot 2's picture in layout 4 plus the loader's offset within it, 110 and
    // 60.
    EXPECT_EQ(loader->pos(), QPoint(326 + 110, 21 + 60));

    Click(window->LayoutRadio(9)); // rebuilds, then the new round places loaders
    EXPECT_EQ(window->SlotLoaders()[2], loader);
    // The same animation object, moved to slot 2 of layout 9: the picture's 221,9 plus an offset
    // of 65,30.
    EXPECT_EQ(loader->pos(), QPoint(221 + 65, 9 + 30));
    EXPECT_EQ(loader->parentWidget(), window->PreviewPanel());

    Finish(0, true); // the earlier one-slot download ends: layout 9's slot 2 still loads
    EXPECT_EQ(window->SlotLoaders()[2], loader);
    // Entry 2 is the second download of the layout 9 round. Ending it is what removes the loader,
    // while slot 3 goes on loading.
    Finish(2, true); // layout 9's own download of slot 2
    EXPECT_EQ(window->SlotLoaders()[2], nullptr);
    EXPECT_NE(window->SlotLoaders()[3], nullptr);
}

// The window's own choices for each slot event: a round's loader only while the window is seen,
// a round holds the arrows, a picture that cannot be decoded shows the placeholder, and an
// event of a layout not shown changes nothing of the preview.
TEST_F(Window, EachSlotEventShowsAsTheWindowChooses) {
    settings.Layout = 4;
    Cache(4, 2);
    const std::string picture = SlotPictureFile(settings.DataFolder, 4, 2);
    const std::string broken = dir.str() + "broken.jpg";
    test::WriteFile(broken, "not a picture");
    // The last three columns are what slot 2 must look like after the event: a loader present, the
    // arrows enabled, the placeholder shown. The event is given to the window directly, so the
    // engine plays no part in the result.
    const struct {
        const char* name;
        bool visible;
        std::function<void(OptionsWindow&)> event;
        bool loader;
        bool arrows;
        bool placeholder;
    } cases[] = {
        {"a round, hidden", false,
         [](OptionsWindow& w) { w.SlotDownloadStarted(4, 2, DownloadReason::Round); }, false, false,
         false},
        {"a round, shown", true,
         [](OptionsWindow& w) { w.SlotDownloadStarted(4, 2, DownloadReason::Round); }, true, false,
         false},
        {"a pick, hidden", false,
         [](OptionsWindow& w) { w.SlotDownloadStarted(4, 2, DownloadReason::Pick); }, true, true,
         false},
        {"a picture", true, [&](OptionsWindow& w) { w.SlotPictureArrived(4, 2, picture); }, false,
         true, false},
        {"a picture that cannot be decoded", true,
         [&](OptionsWindow& w) { w.SlotPictureArrived(4, 2, broken); }, false, true, true},
        {"a failure keeping the older picture", true,
         [](OptionsWindow& w) { w.SlotDownloadFailed(4, 2, true); }, false, true, false},
        {"a failure without a picture", true,
         [](OptionsWindow& w) { w.SlotDownloadFailed(4, 2, false); }, false, true, true},
        {"another layout's round", true,
         [](OptionsWindow& w) { w.SlotDownloadStarted(9, 2, DownloadReason::Round); }, false, true,
         false},
        {"another layout's picture", true,
         [&](OptionsWindow& w) { w.SlotPictureArrived(9, 2, broken); }, false, true, false},
        {"another layout's failure", true,
         [](OptionsWindow& w) { w.SlotDownloadFailed(9, 2, false); }, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        if (c.visible)
            window->show();
        // Where an event should change nothing the box stays empty, which differs from both a
        // loaded picture and the placeholder.
        window->SlotPictures()[2]->SetPicture(QPixmap()); // neither a picture nor the placeholder
        c.event(*window);
        EXPECT_EQ(window->SlotLoaders()[2] != nullptr, c.loader);
        EXPECT_EQ(window->SlotPrevButtons()[2]->isEnabled(), c.arrows);
        EXPECT_EQ(window->SlotNextButtons()[2]->isEnabled(), c.arrows);
        EXPECT_EQ(IsPlaceholder(*window, 2), c.placeholder);
        // An empty box would pass the check above as well, so this case also has to prove that a
        // picture came in.
        if (c.name == std::string("a picture")) {
            EXPECT_FALSE(window->SlotPictures()[2]->Picture().isNull());
        }
    }
}

// The user switched from layout 9 to layout 4 while layout 9's slot 3 downloaded: its answer
// renews layout 9's cache, never layout 4's slot 3, whose own download still runs.
TEST_F(Window, ALateDownloadOfAnotherLayoutLeavesThePreviewAlone) {
    for (int k = 1; k <= 4; ++k)
        Cache(4, k);
    settings.Layout = 9;
    Make();
    window->show();
    // Entry 0 in the launcher. The round of layout 4 adds four more, which makes the five counted
    // below.
    engine->PickWebcam(9, 3, 7);
    Click(window->LayoutRadio(4)); // a round of layout 4
    ASSERT_EQ(launcher.started.size(), 5u);
    LoaderAnimation* loader = window->SlotLoaders()[3];
    ASSERT_NE(loader, nullptr);
    ASSERT_FALSE(IsPlaceholder(*window, 3));
    // Loading the file again would give a new key even for the same photo, so an equal key means
    // the box was not touched.
    const qint64 before = window->SlotPictures()[3]->Picture().cacheKey();
    // A copy taken after the layout change, so that the compositions it caused are not counted
    // against the late download.
    const auto composed = composer.composed;

    Finish(0, true);
    // The late picture is still worth keeping: it goes into the cache of the layout that asked for
    // it.
    EXPECT_EQ(test::ReadFile(SlotPictureFile(settings.DataFolder, 9, 3)), test::ReadFile(kPhoto));
    EXPECT_EQ(window->SlotPictures()[3]->Picture().cacheKey(), before);
    EXPECT_EQ(window->SlotLoaders()[3], loader);
    EXPECT_FALSE(window->SlotNextButtons()[3]->isEnabled()) << "layout 4's round holds them";
    EXPECT_EQ(composer.composed, composed) << "nothing composed for the late pick";
}

// Every slot alike: a failed download keeps the slot's last good picture in the preview, as on
// the wallpaper; only a slot that never had one shows the placeholder.
TEST_F(Window, AFailedDownloadKeepsTheLastGoodPictureInThePreviewOfEverySlot) {
    settings.Layout = 4;
    // Slots 1 and 3 have an earlier picture to fall back on; 2 and 4 never had one.
    Cache(4, 1);
    Cache(4, 3);
    Make();
    window->show();
    ASSERT_FALSE(IsPlaceholder(*window, 3));
    const qint64 before = window->SlotPictures()[3]->Picture().cacheKey();
    engine->StartRefreshRound();
    for (std::size_t i = 0; i < 4; ++i)
        Finish(i, false);
    EXPECT_FALSE(IsPlaceholder(*window, 1));
    EXPECT_TRUE(IsPlaceholder(*window, 2));
    EXPECT_EQ(window->SlotPictures()[3]->Picture().cacheKey(), before) << "left as it was";
    EXPECT_TRUE(IsPlaceholder(*window, 4));

    // A web page sent with status 200 after the picture changes nothing either.
    engine->PickWebcam(4, 3, settings.SlotWebcam[StoredSlot(4, 3)]);
    const test::FakeLauncher::Started& s = launcher.started.back();
    // Written by hand, because Finish would put the photo there. The status of 200 says success,
    // so the content itself has to give the page away.
    test::WriteFile(s.request.TempFile, "<html><body>Access denied</body></html>");
    s.Finish(DownloadOutcome::Complete, 200);
    EXPECT_EQ(window->SlotPictures()[3]->Picture().cacheKey(), before);
    EXPECT_EQ(test::ReadFile(SlotPictureFile(settings.DataFolder, 4, 3)), test::ReadFile(kPhoto));
    EXPECT_TRUE(
        window->SlotToolTip(3).contains(QStringLiteral("Latest download failed: not a picture")));
}

// A slot's picture belongs to the camera that sent it: after a step to a camera that gives no
// picture, the cell shows the placeholder in the preview, and the wallpaper (composed from the
// cached file) shows it too.
TEST_F(Window, AStepToACameraThatFailsShowsThePlaceholderNotThePreviousPicture) {
    settings.Layout = 4;
    settings.DaylightCameras = false;
    Make();
    window->show();
    engine->StartRefreshRound();
    // The round takes entries 0 to 3, so the step below starts entry 4.
    for (std::size_t i = 0; i < 4; ++i)
        Finish(i, true);
    ASSERT_FALSE(IsPlaceholder(*window, 2));
    const std::string cached = SlotPictureFile(settings.DataFolder, 4, 2);
    ASSERT_TRUE(fs::exists(cached));
    const int before = settings.SlotWebcam[StoredSlot(4, 2)];

    Click(window->SlotNextButtons()[2]);
    ASSERT_NE(settings.SlotWebcam[StoredSlot(4, 2)], before);
    Finish(4, false);
    // Unlike a failure of the same camera, which keeps the older picture.
    EXPECT_TRUE(IsPlaceholder(*window, 2));
    EXPECT_FALSE(fs::exists(cached)) << "the previous camera's picture went with it";
    EXPECT_FALSE(IsPlaceholder(*window, 1)) << "other slots keep theirs";
    ASSERT_FALSE(composer.composed.empty());

    // Shown again (as after a restart), the slot still has nothing of the previous camera.
    window->hide();
    // Showing reads the cache anew. A file left behind there would bring the old camera's picture
    // back.
    window->show();
    EXPECT_TRUE(IsPlaceholder(*window, 2));
}

// A loader never turns over "No Image Available": a cell without a picture is blank while its
// download runs, and shows the placeholder only once the download has failed. A cell with a
// picture keeps it under the loader.
TEST_F(Window, ACellWithoutAPictureIsBlankWhileItsDownloadRuns) {
    settings.Layout = 4;
    Cache(4, 1);
    Make();
    window->show();
    ASSERT_TRUE(IsPlaceholder(*window, 2));
    // Taken before the round, to show that a box with a picture keeps that very picture while its
    // loader turns.
    const qint64 first = window->SlotPictures()[1]->Picture().cacheKey();
    engine->StartRefreshRound();
    ASSERT_NE(window->SlotLoaders()[2], nullptr);
    EXPECT_TRUE(window->SlotPictures()[2]->Picture().isNull());
    EXPECT_EQ(window->SlotPictures()[1]->Picture().cacheKey(), first);

    // Entry 1 is slot 2 and entry 2 is slot 3; slots 1 and 4 are left running.
    Finish(1, false);
    EXPECT_EQ(window->SlotLoaders()[2], nullptr);
    EXPECT_TRUE(IsPlaceholder(*window, 2)) << "failed: the placeholder";
    Finish(2, true);
    EXPECT_FALSE(IsPlaceholder(*window, 3));
    EXPECT_FALSE(window->SlotPictures()[3]->Picture().isNull()) << "arrived: the picture";

    // The next round blanks the placeholder again.
    engine->StartRefreshRound();
    EXPECT_TRUE(window->SlotPictures()[2]->Picture().isNull());
}

// The arrows pass over cameras that have given no picture for long, unless the category has
// nothing else.
TEST_F(Window, TheArrowsPassOverMarkedCameras) {
    settings.Layout = 1;
    settings.SlotCategory[0] = 0;
    settings.SlotWebcam[0] = 40;
    // Each camera fails at 0, 13 and 26 hours. Failures repeated over such a span mark it as
    // giving no picture.
    for (int i = 0; i < 3; ++i) {
        health.NoteFailure(41, catalogue.Row(41).PictureUrl, "HTTP 404");
        health.NoteFailure(101, catalogue.Row(101).PictureUrl, "HTTP 404");
        now += 13 * 60 * 60;
    }
    Make();
    window->show();
    Click(window->SlotNextButtons()[1]);
    // Row 41 is marked, so the step from 40 lands on 42, and the step back from 42 lands on 40.
    EXPECT_EQ(settings.SlotWebcam[0], 42);
    // Ends the download so that the arrows are enabled for the next click.
    Finish(0, true);
    Click(window->SlotPrevButtons()[1]);
    EXPECT_EQ(settings.SlotWebcam[0], 40);
    Finish(1, true);

    settings.SlotCategory[0] = static_cast<std::uint8_t>(Category::Tech);
    settings.SlotWebcam[0] = 88;
    Click(window->SlotNextButtons()[1]);
    EXPECT_EQ(settings.SlotWebcam[0], 88) << "101, Tech's only other row, is marked";
    // Although the step came back to the same row it started a download, which has to end before
    // the arrows work again.
    Finish(2, true);
    // Two failures at one moment and a third 25 hours later mark row 88 as well, so that Tech has
    // no unmarked row left.
    health.NoteFailure(88, catalogue.Row(88).PictureUrl, "HTTP 404");
    health.NoteFailure(88, catalogue.Row(88).PictureUrl, "HTTP 404");
    now += 25 * 60 * 60;
    health.NoteFailure(88, catalogue.Row(88).PictureUrl, "HTTP 404");
    Click(window->SlotNextButtons()[1]);
    EXPECT_EQ(settings.SlotWebcam[0], 101) << "every Tech row marked: the arrows go on";
}

// ---- Tooltips ----

// The tooltip credits the camera's operator and, once it is marked, says since when it has
// given no picture.
TEST_F(Window, TheSlotTooltipNamesTheOperatorAndTheMark) {
    settings.Layout = 9;
    const int row = 2;
    // The tooltip can credit an operator only if the row names one, so the test stops if the
    // catalogue has changed here.
    ASSERT_FALSE(catalogue.Row(row).Operator.empty());
    settings.SlotWebcam[StoredSlot(9, 4)] = row;
    Make();
    window->show();
    QString tip = window->SlotToolTip(4);
    EXPECT_TRUE(tip.contains(QStringLiteral("Picture by ") +
                             QString::fromStdString(catalogue.Row(row).Operator)))
        << tip.toStdString();
    EXPECT_FALSE(tip.contains(QStringLiteral("No picture since")));

    // The time of the first failure. The mark counts from there, not from the moment the camera
    // was marked.
    const std::int64_t start = now;
    engine->StartRefreshRound();
    for (int round = 0; round < 3; ++round) {
        // Each round adds nine downloads and slot 4 is the fourth of them, so the failing entries
        // are 3, 12 and 21.
        Finish(std::size_t(round * 9 + 3), false);
        now += 13 * 60 * 60;
        engine->StartRefreshRound();
    }
    tip = window->SlotToolTip(4);
    QString mark = QString::fromStdString(NoPictureSinceText(start));
    // The shared text begins with a small letter; the tooltip puts it on a line of its own and
    // raises it.
    mark[0] = mark[0].toUpper();
    EXPECT_TRUE(tip.endsWith(QLatin1Char('\n') + mark)) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("Latest download failed: HTTP 404")));
}

TEST_F(Window, TheSlotTooltipSaysUntilWhenTheCameraAskedForAPause) {
    settings.Layout = 4;
    settings.SlotWebcam[StoredSlot(4, 1)] = 21;
    Make();
    window->show();
    engine->StartRefreshRound();
    // Built by hand, because Finish knows only the answers 200 and 404. Status 429 means too many
    // requests, and the pause is in seconds.
    DownloadResult result;
    result.outcome = DownloadOutcome::HttpStatus;
    result.status = 429;
    result.pauseSeconds = 600;
    // The real clock, not the fixture's, since the tooltip gives the end of the pause as a time of
    // day.
    const std::time_t asked = std::time(nullptr);
    test::EndDownload(launcher.started.at(0), result, std::string());
    const QString tip = window->SlotToolTip(1);
    // The minute of the end of the pause, read off the clock as the engine read it.
    QStringList until;
    // The engine may read the clock a second later than the test. Asked at 12:00:59, the pause
    // ends at 12:10:59 or 12:11:00, so both minutes are accepted.
    for (std::time_t t : {asked + 600, asked + 601})
        until << QDateTime::fromSecsSinceEpoch(t).toString(QStringLiteral("HH:mm"));
    EXPECT_TRUE(tip.contains(QStringLiteral("The camera asked for a pause until ") + until[0]) ||
                tip.contains(QStringLiteral("The camera asked for a pause until ") + until[1]))
        << tip.toStdString();
    // A camera that asks for a pause has answered as it should, so this does not appear as a
    // failed download.
    EXPECT_FALSE(tip.contains(QStringLiteral("failed"))) << tip.toStdString();
}

TEST_F(Window, TheSlotTooltipTellsTheWebcamTheDownloadAndTheLatestFailure) {
    settings.Layout = 4;
    settings.SlotWebcam[StoredSlot(4, 1)] = 21;
    Make();
    window->show();
    QString tip = window->SlotToolTip(1);
    EXPECT_TRUE(tip.contains(QString::fromStdString(catalogue.Caption(21)))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("Not downloaded yet")));

    engine->StartRefreshRound();
    Finish(0, true);
    tip = window->SlotToolTip(1);
    EXPECT_TRUE(tip.contains(QStringLiteral("Downloaded "))) << tip.toStdString();
    EXPECT_FALSE(tip.contains(QStringLiteral("failed")));

    engine->StartRefreshRound();
    // Entry 4 is slot 1 of the second round. The failure is added to the tooltip and the time of
    // the last good download stays.
    Finish(4, false);
    tip = window->SlotToolTip(1);
    EXPECT_TRUE(tip.contains(QStringLiteral("Downloaded "))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("Latest download failed: HTTP 404")));
    EXPECT_EQ(window->SlotToolTip(2).contains(QStringLiteral("failed")), false);
    // Layout 4 has no slot 5, and such a slot has no text.
    EXPECT_EQ(window->SlotToolTip(5), QString());

    // Hovering the picture shows that text.
    SlotPicture* picture = window->SlotPictures()[1];
    // Sent directly in place of resting the mouse on the picture, so the test does not depend on
    // Qt's hover delay.
    QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), picture->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(picture, &hover);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), tip);
    // The tooltip belongs to the whole application and would still be showing in the next test.
    QToolTip::hideText();
}

// ---- Links ----

TEST_F(Window, WithoutAHomePageThePictureOpensTheAboutBoxAndNoLikeBadgeShows) {
    settings.DataFolder = dir.str();
    Make(WebLinks{});
    window->show();
    EXPECT_FALSE(window->LikeLink()->isVisible());
    Click(window->HomePageLink());
    // Found by its object name among the window's children. The box is open but does not block, so
    // the test goes on and reads it.
    auto* box = window->findChild<QMessageBox*>(QStringLiteral("AboutBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    const QString text = box->text();
    EXPECT_TRUE(text.contains(QStringLiteral("Orvenda " ORVENDA_VERSION)));
    EXPECT_TRUE(text.contains(QStringLiteral("GPL-3.0-or-later")));
    // The box shows rich text, so a folder name with characters such as an ampersand must appear
    // in escaped form.
    EXPECT_TRUE(text.contains(QString::fromStdString(dir.str()).toHtmlEscaped()));
    EXPECT_TRUE(text.contains(QStringLiteral("operators")));
    box->close();
}

TEST_F(Window, ALikeAddressShowsTheBadge) {
    Make(WebLinks{QStringLiteral("https://home.example"), QStringLiteral("https://like.example")});
    window->show();
    EXPECT_TRUE(window->LikeLink()->isVisible());
    // The user can see where the link leads before clicking it.
    EXPECT_EQ(window->HomePageLink()->toolTip(), QStringLiteral("https://home.example"));
}

TEST(WebLinks, OnlyHttpAndHttpsAddressesWithAHostOpen) {
    // The scheme may be in capitals, but it has to be written out and followed by a host. A local
    // file, a script, a bare name and a path are refused.
    const struct {
        const char* address;
        bool opens;
    } cases[] = {
        {"https://example.org/orvenda", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"http://", false},
        {"example.org", false},
        {"/usr/bin/xterm", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWebPageAddress(QLatin1String(c.address)), c.opens) << c.address;
    // Refusal is reported through the result, and the check happens before anything is opened.
    EXPECT_FALSE(OpenWebPage(QStringLiteral("file:///etc/passwd")));
}

// With nothing to open a page with (no xdg-open on the path), the user is told, with the
// address, instead of nothing happening.
TEST_F(Window, APageThatCannotBeOpenedSaysSo) {
    Make();
    const QByteArray path = qgetenv("PATH");
    test::TempDir empty;
    // An empty folder as the whole search path, so that no program for opening pages can be found.
    qputenv("PATH", QByteArray::fromStdString(empty.str()));
    const bool opened = OpenWebPage(QStringLiteral("https://example.org/cam"), window.get());
    // Put back right after the call and before the checks, so that a failed check cannot leave the
    // program without its path.
    qputenv("PATH", path);
    EXPECT_FALSE(opened);
    auto* box = window->findChild<QMessageBox*>(QStringLiteral("pageNotOpenedBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(QStringLiteral("https://example.org/cam")))
        << box->text().toStdString();
    // The box is a child of the window and does not block, so it is closed here by hand.
    box->close();
}

} // namespace
} // namespace orvenda
