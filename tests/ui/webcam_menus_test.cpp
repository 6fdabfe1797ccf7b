/*
 * Drives the two popup menus of a picture slot, one for its webcam and one for its category, and
 * checks what a choice writes to the settings and asks of the rest of the program. A test fills in
 * the layout and slot values, builds the menus over those same settings, shows a menu for a slot
 * and triggers an item as a click would. Hooks from a recorder note the captions, popups and
 * pages, and hand a webcam choice to a real RefreshEngine that runs on fakes. Settings changed
 * after the menus are built take effect the next time a menu is shown.
 */
#include "ui/webcam_menus.h"

#include "catalogue/webcam_addresses.h"
#include "catalogue/webcam_health.h"
#include "engine/refresh_engine.h"
#include "fakes/fake_refresh_ports.h"
#include "fakes/widget_test_app.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

#include <vector>

using namespace orvenda;

namespace {

// Records what the menus ask of the rest of the program and picks through the engine given;
// popups only note the menu.
struct Recorder {
    // Not owned. It must be set before a webcam item is triggered, because the download hook calls
    // through it without a check.
    RefreshEngine* engine = nullptr;
    std::vector<std::pair<int, int>> downloads;
    std::vector<std::pair<int, QString>> webcamCaptions;
    std::vector<std::pair<int, QString>> categoryCaptions;
    std::vector<QMenu*> popups;
    std::vector<QString> pages;

    // The hooks are filled in by position, so their order has to match the members of
    // WebcamMenuHooks. The lambdas hold this recorder's address: it has to stay in place for as
    // long as menus may call them, which is why the tests declare it before the menus.
    WebcamMenuHooks Hooks() {
        return {[this](int layout, int slot, int row) {
                    downloads.emplace_back(slot, row);
                    return engine->PickWebcam(layout, slot, row);
                },
                [this](int slot, const QString& c) { webcamCaptions.emplace_back(slot, c); },
                [this](int slot, const QString& c) { categoryCaptions.emplace_back(slot, c); },
                [this](QMenu& menu) { popups.push_back(&menu); },
                [this](const QString& page) { pages.push_back(page); }};
    }
};

// Members are built in the order declared, and the engine's initialiser takes the settings, fakes
// and catalogue, so those must stay above it. SetUp runs later and refills the same settings
// object in place, which the engine was already given.
struct MenusFixture : ::testing::Test {
    void SetUp() override {
        // Qt needs its application object before the first widget or menu exists, so this comes
        // before anything a test builds.
        test::WidgetApp();
        settings = FirstRunDefaults();
        // All slots start at category 0, which is All, and at row 0, so whatever else a test finds
        // there was put there by the test or by the menus.
        settings.SlotCategory.fill(0);
        settings.SlotWebcam.fill(0);
        rec.engine = &engine;
    }
    Settings settings;
    Recorder rec;
    WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    test::FakeRefreshView view;
    test::FakeComposer composer;
    test::FakeLauncher launcher;
    test::ManualTicks ticks;
    RefreshEngine engine{settings, view, composer, launcher, ticks, catalogue};
    std::int64_t now = 1'765'000'000;
    // The clock is a lambda over `now`, so a test lets time pass by adding seconds to that member.
    WebcamHealth health{{}, [this] { return now; }};
};

// A menu's items in the order shown, those of its country menus in place of their titles.
std::vector<QAction*> Items(const QMenu& menu) {
    // Submenus are expanded by recursion at the place of their title. Items that are no webcam
    // choice, such as "Open camera page", stay in the list, so callers that want cameras filter on
    // isCheckable.
    std::vector<QAction*> items;
    for (QAction* item : menu.actions()) {
        if (item->menu())
            for (QAction* inner : Items(*item->menu()))
                items.push_back(inner);
        else
            items.push_back(item);
    }
    return items;
}

// The rows of a menu's choices (its checkable items).
std::vector<int> Tags(const QMenu& menu) {
    std::vector<int> tags;
    for (const QAction* item : Items(menu)) {
        if (item->isCheckable())
            tags.push_back(item->data().toInt());
    }
    return tags;
}

// Finds a choice inside the country menus too; null when the menu does not list it. The
// isCheckable test matters for tag 0: an item without data also reads as 0, and 0 is a real
// catalogue row.
QAction* ItemWithTag(const QMenu& menu, int tag) {
    for (QAction* item : Items(menu)) {
        if (item->isCheckable() && item->data().toInt() == tag) {
            return item;
        }
    }
    return nullptr;
}

// Serves both menus, whose tags differ in meaning: a catalogue row in the webcam menu, an id from
// 1 to 16 in the category menu. Returning a list lets a test tell no tick, one tick and several
// apart.
std::vector<int> Checked(const QMenu& menu) {
    std::vector<int> tags;
    for (const QAction* item : Items(menu)) {
        if (item->isChecked()) {
            tags.push_back(item->data().toInt());
        }
    }
    return tags;
}

// Slots are numbered within a layout, and StoredSlot turns layout and slot into the index used by
// both arrays. This writes the settings directly, so no hook is called and a menu already built
// keeps its old items until it is shown again.
void SetSlot(Settings& s, int layout, int slot, Category category, int webcam) {
    const int storedSlot = StoredSlot(layout, slot);
    s.SlotCategory[storedSlot] = static_cast<std::uint8_t>(category);
    s.SlotWebcam[storedSlot] = webcam;
}

} // namespace

TEST_F(MenusFixture, CategoryMenuHasSixteenRadioItemsWithTagsAndCaptions) {
    WebcamMenus menus(settings, catalogue, health, rec.Hooks());
    const char* captions[] = {"All category", "HD",   "Beach",     "Castles", "City", "Forest",
                              "Landscape",    "Lake", "Mountains", "Ocean",   "Port", "River",
                              "Sea",          "Tech", "Village",   "Way"};
    const auto items = menus.CategoryMenu()->actions();
    ASSERT_EQ(items.size(), 16);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->text().toStdString(), captions[i]);
        // Ids count from 1 in the order of the captions: "All category" is 1, "Tech" at index 13
        // is 14 and "Way" is 16.
        EXPECT_EQ(items[i]->data().toInt(), i + 1);
        EXPECT_TRUE(items[i]->isCheckable());
        ASSERT_NE(items[i]->actionGroup(), nullptr);
        EXPECT_TRUE(items[i]->actionGroup()->isExclusive());
        // One shared exclusive group is what keeps a single category ticked; separate exclusive
        // groups would pass the check above and still allow several ticks.
        EXPECT_EQ(items[i]->actionGroup(), items[0]->actionGroup());
    }
    EXPECT_EQ(menus.CategoryMenu()->defaultAction(), menus.AllCategoryItem());
    EXPECT_EQ(menus.AllCategoryItem()->text(), "All category");
}

// A short list is one menu sorted by country and place; a long one (All: 103 cameras) gets a
// menu per country, sorted, with each place once and two cameras of one place told apart.
TEST_F(MenusFixture, WebcamMenuListsTheSlotCategoryByCountryAndPlace) {
    settings.Layout = 4;
    WebcamMenus menus(settings, catalogue, health, rec.Hooks());
    const auto captionOf = [&](int row) { return QString::fromStdString(catalogue.Caption(row)); };
    for (const Category category : {Category::Tech, Category::Mountains, Category::All}) {
        SCOPED_TRACE(static_cast<int>(category));
        SetSlot(settings, 4, 2, category, 0);
        menus.ShowWebcamMenuFor(2);
        const QMenu& menu = *menus.WebcamMenu();
        const auto tags = Tags(menu);
        std::size_t expected = 0;
        // The expected count comes straight from the catalogue, so a camera missing from the menu
        // or listed twice shows up as a wrong size before the order is looked at.
        for (const WebcamRecord& row : catalogue.Rows())
            expected += catalogue.InCategory(row.Index, static_cast<int>(category)) ? 1 : 0;
        ASSERT_EQ(tags.size(), expected);
        // Comparing neighbours is enough to prove the whole list sorted, across country menus as
        // well, since Tags runs through them in order. Equal captions are allowed, because two
        // cameras can share a place.
        for (std::size_t i = 1; i < tags.size(); ++i)
            EXPECT_LE(QString::localeAwareCompare(captionOf(tags[i - 1]), captionOf(tags[i])), 0)
                << captionOf(tags[i - 1]).toStdString() << " before "
                << captionOf(tags[i]).toStdString();
        // A list of exactly kLongestPlainWebcamList cameras still counts as short; one more splits
        // it by country.
        const bool byCountry = expected > kLongestPlainWebcamList;
        int countryMenus = 0;
        for (const QAction* item : menu.actions()) {
            if (item->menu()) {
                ++countryMenus;
                // Qt takes a single & in a menu text as the mark of a shortcut letter, so titles
                // carry it doubled. It is undone here, "A && B" back to "A & B", before comparing
                // with the plain caption. The added ", " stops a country from matching another
                // whose name merely begins the same way.
                for (const QAction* inner : item->menu()->actions())
                    EXPECT_TRUE(captionOf(inner->data().toInt())
                                    .startsWith(item->text().replace("&&", "&") + ", "))
                        << "a camera of another country in " << item->text().toStdString();
            }
        }
        EXPECT_EQ(countryMenus > 0, byCountry);
        std::set<QString> texts;
        for (const QAction* item : Items(menu)) {
            if (item->isCheckable()) {
                // insert reports false for a text already in the set, so two cameras of one place
                // must differ in their item texts even though their captions may be equal.
                EXPECT_TRUE(texts.insert(item->text()).second)
                    << "twice: " << item->text().toStdString();
            }
        }
    }
    SetSlot(settings, 4, 2, Category::Tech, 0);
    menus.ShowWebcamMenuFor(2);
    EXPECT_EQ(Tags(*menus.WebcamMenu()), (std::vector<int>{88, 101}));
    EXPECT_EQ(ItemWithTag(*menus.WebcamMenu(), 88)->text().toStdString(), catalogue.Caption(88));
}

// "All" (every camera) fits a 1366 x 768 screen in one column, and each of its country menus
// too, so the arrow keys reach every camera.
TEST_F(MenusFixture, TheMenuOfAllFitsASmallScreen) {
    settings.Layout = 4;
    WebcamMenus menus(settings, catalogue, health, rec.Hooks());
    SetSlot(settings, 4, 1, Category::All, 0);
    menus.ShowWebcamMenuFor(1);
    std::vector<QMenu*> all{menus.WebcamMenu()};
    for (QAction* item : menus.WebcamMenu()->actions())
        if (item->menu())
            all.push_back(item->menu());
    // Makes sure All really was split into country menus; otherwise the loop would measure the top
    // menu alone and prove little.
    ASSERT_GT(all.size(), 1u);
    for (QMenu* menu : all) {
        // sizeHint gives the size a menu wants without showing it. The height limit is 768 - 40 =
        // 728 pixels. The width limit is 1366 / 2 = 683, so the top menu and an open country menu
        // fit side by side.
        const QSize size = menu->sizeHint();
        EXPECT_LE(size.height(), 768 - 40) << menu->title().toStdString();
        EXPECT_LE(size.width(), 1366 / 2) << menu->title().toStdString();
    }
}

// "Open camera page" comes first; the keyboard starts at the current camera (inside its
// country's menu, whose title stands out) and at the current category.
TEST_F(MenusFixture, TheKeyboardStartsAtTheCurrentItems) {
    settings.Layout = 4;
    WebcamMenus menus(settings, catalogue, health, rec.Hooks());
    SetSlot(settings, 4, 3, Category::All, 42);
    menus.ShowWebcamMenuFor(3);
    const QMenu& menu = *menus.WebcamMenu();
    EXPECT_EQ(menu.actions().front(), menus.OpenPageItem());
    // In a split menu the active item of the top level is the country's title, and the camera is
    // the active item one level down. Both have to be set for the arrow keys to start at row 42.
    QAction* country = menu.activeAction();
    ASSERT_NE(country, nullptr);
    ASSERT_NE(country->menu(), nullptr);
    EXPECT_TRUE(country->font().bold());
    ASSERT_NE(country->menu()->activeAction(), nullptr);
    EXPECT_EQ(country->menu()->activeAction()->data().toInt(), 42);
    EXPECT_TRUE(country->menu()->activeAction()->isChecked());

    SetSlot(settings, 4, 3, Category::Mountains, 42);
    menus.ShowCategoryMenuFor(3);
    ASSERT_NE(menus.CategoryMenu()->activeAction(), nullptr);
    // The settings hold the category's own value while the items carry ids counted from 1, so
    // CategoryToId converts before comparing.
    EXPECT_EQ(menus.CategoryMenu()->activeAction()->data().toInt(),
              CategoryToId(static_cast<int>(Category::Mountains)));
}

// A camera the user added in webcams.ini is listed under its categories and can be chosen.
TEST_F(MenusFixture, AnAddedCameraIsListedUnderItsCategories) {
    // The section name is the catalogue row, here 150, and an empty result means the text was
    // accepted without complaint. The catalogue is extended before the menus are built over it.
    ASSERT_TRUE(ApplyUserWebcams(catalogue, "[150]\nPlace=Pier & Harbour\nCountry=Wales\n"
                                            "Categories=Tech, Port\n"
                                            "PictureUrl=http://127.0.0.1/pier.jpg\n")
                    .empty());
    settings.Layout = 1;
    WebcamMenus menus(settings, catalogue, health, rec.Hooks());
    for (const auto& [category, listed] : {std::pair{Category::Tech, true},
                                           {Category::Port, true},
                                           {Category::All, true},
                                           {Category::City, false}}) {
        SetSlot(settings, 1, 1, category, 0);
        menus.ShowWebcamMenuFor(1);
        const auto tags = Tags(*menus.WebcamMenu());
        EXPECT_EQ(std::count(tags.begin(), tags.end(), 150), listed ? 1 : 0)
            << CategoryCaption(int(category));
        if (listed) {
            // The new camera comes last because the list is sorted by country and "Wales" sorts
            // after the other countries in these lists, not because it was added last.
            EXPECT_EQ(tags.back(), 150);
        }
    }
    SetSlot(settings, 1, 1, Category::Tech, 0);
    menus.ShowWebcamMenuFor(1);
    EXPECT_EQ(Tags(*menus.WebcamMenu()), (std::vector<int>{88, 101, 150}));
    // The item text doubles the & so that Qt draws it. The caption handed to the hook further down
    // keeps a single one.
    EXPECT_EQ(ItemWithTag(*menus.WebcamMenu(), 150)->text(), "Wales, Pier && Harbour");
    ItemWithTag(*menus.WebcamMenu(), 150)->trigger();
    EXPECT_EQ(settings.SlotWebcam[StoredSlot(1, 1)], 150);
    EXPECT_EQ(rec.downloads, (std::vector<std::pair<int, int>>{{1, 150}}));
    EXPECT_EQ(rec.webcamCaptions.back().second, "Wales, Pier & Harbour");
}

// Cameras that have failed three times over more than a day say since when they have given no
// picture; one picture takes the mark away.
TEST_F(MenusFixture, AMarkedCameraSaysSinceWhenItHasGivenNoPicture) {
    settings.Layout = 4;
    SetSlot(settings, 4, 1, Category::Tech, 88);
    const std::string& url = catalogue.Row(101).PictureUrl;
    health.NotePicture(101, url);
    const std::int64_t picture = now;
    // The failures fall 13, 26 and 39 hours after the picture. That makes three of them, with 26
    // hours from first to last, so more than a day has passed whether counted from the picture or
    // from the first failure.
    for (int i = 0; i < 3; ++i) {
        now += 13 * 60 * 60;
        health.NoteFailure(101, url, "HTTP 404");
    }
    WebcamMenus menus(settings, catalogue, health, rec.Hooks());
    menus.ShowWebcamMenuFor(1);
    // The time named is that of the last picture, not of the first failure.
    EXPECT_EQ(ItemWithTag(*menus.WebcamMenu(), 101)->text().toStdString(),
              catalogue.Caption(101) + " (" + NoPictureSinceText(picture) + ")");
    EXPECT_FALSE(ItemWithTag(*menus.WebcamMenu(), 101)->icon().isNull()) << "marked by an icon too";
    EXPECT_EQ(ItemWithTag(*menus.WebcamMenu(), 88)->text().toStdString(), catalogue.Caption(88));
    EXPECT_TRUE(ItemWithTag(*menus.WebcamMenu(), 88)->icon().isNull());
    health.NotePicture(101, url);
    // The mark is part of the item's text and icon, which are made when the menu is built, so the
    // menu is shown again before looking for the change.
    menus.ShowWebcamMenuFor(1);
    EXPECT_EQ(ItemWithTag(*menus.WebcamMenu(), 101)->text().toStdString(), catalogue.Caption(101));
    EXPECT_TRUE(ItemWithTag(*menus.WebcamMenu(), 101)->icon().isNull());
}

// The last item opens the page of the slot's camera, when it has an http or https one.
TEST_F(MenusFixture, OpenCameraPageOpensTheCurrentCamerasPage) {
    // Sections naming shipped rows change those rows: row 5 gets a page of its own, and the empty
    // value leaves row 6 without one.
    ASSERT_TRUE(ApplyUserWebcams(catalogue, "[5]\nPage=https://cams.example/five\n"
                                            "[6]\nPage=\n")
                    .empty());
    settings.Layout = 4;
    SetSlot(settings, 4, 2, Category::All, 5);
    SetSlot(settings, 4, 3, Category::All, 6);
    WebcamMenus menus(settings, catalogue, health, rec.Hooks());
    menus.ShowWebcamMenuFor(2);
    QAction* open = menus.OpenPageItem();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open, menus.WebcamMenu()->actions().first()) << "where the eye starts";
    EXPECT_EQ(open->text(), "Open camera page");
    EXPECT_FALSE(open->isCheckable());
    EXPECT_TRUE(open->isEnabled());
    open->trigger();
    EXPECT_EQ(rec.pages, std::vector<QString>{QStringLiteral("https://cams.example/five")});
    EXPECT_TRUE(rec.downloads.empty()) << "not a webcam choice";
    EXPECT_EQ(settings.SlotWebcam[StoredSlot(4, 2)], 5);

    // Showing the menu again frees the items of the last build, so `open` must not be used from
    // here on; the test asks for OpenPageItem afresh.
    menus.ShowWebcamMenuFor(3);
    EXPECT_FALSE(menus.OpenPageItem()->isEnabled()) << "row 6 has no page";
    // Triggering a disabled QAction does nothing, so the count of pages stays at the one from slot
    // 2.
    menus.OpenPageItem()->trigger();
    EXPECT_EQ(rec.pages.size(), 1u);
}

TEST_F(MenusFixture, RowZeroIsListedOnlyUnderAll) {
    settings.Layout = 9;
    WebcamMenus menus(settings, catalogue, health, rec.Hooks());
    for (int category = 0; category < CategoryCount; ++category) {
        SCOPED_TRACE(category);
        SetSlot(settings, 9, 7, static_cast<Category>(category), 0);
        menus.ShowWebcamMenuFor(7);
        const auto tags = Tags(*menus.WebcamMenu());
        EXPECT_FALSE(tags.empty()) << "every category has a row";
        // Counting, rather than just searching, also catches row 0 being listed twice under All.
        EXPECT_EQ(std::count(tags.begin(), tags.end(), 0), category == 0 ? 1 : 0);
    }
}

TEST_F(MenusFixture, EachPopupRebuildsTheMenuAndTicksTheSlotWebcam) {
    settings.Layout = 4;
    SetSlot(settings, 4, 1, Category::All, 40);
    SetSlot(settings, 4, 3, Category::Tech, 101);
    WebcamMenus menus(settings, catalogue, health, rec.Hooks());
    menus.ShowWebcamMenuFor(1);
    // A QPointer turns null when its object is destroyed, so it can show that the old item is gone
    // without touching freed memory.
    QPointer<QAction> old = menus.WebcamMenu()->actions().first();
    EXPECT_EQ(Checked(*menus.WebcamMenu()), std::vector<int>{40});
    menus.ShowWebcamMenuFor(3);
    EXPECT_TRUE(old.isNull()) << "items of an earlier build are freed";
    EXPECT_EQ(Checked(*menus.WebcamMenu()), std::vector<int>{101});
    // Category changed to one that does not hold the slot's webcam: nothing ticked.
    SetSlot(settings, 4, 3, Category::Beach, 101);
    menus.ShowWebcamMenuFor(3);
    EXPECT_FALSE(Tags(*menus.WebcamMenu()).empty());
    EXPECT_TRUE(Checked(*menus.WebcamMenu()).empty());
    ASSERT_EQ(rec.popups.size(), 3u);
    // Rebuilding replaces the items, not the menu: the pointer noted at the first popup is still
    // the current menu after three showings.
    EXPECT_EQ(rec.popups[0], menus.WebcamMenu());
}

TEST_F(MenusFixture, AWebcamChoiceStoresRelabelsAndDownloadsTheSlotThatOpenedTheMenu) {
    for (const int layout : {4, 9}) {
        SCOPED_TRACE(layout);
        settings.Layout = layout;
        // A recorder for each layout starts the counts from nothing, while the engine and settings
        // are shared by both rounds.
        Recorder r;
        r.engine = &engine;
        WebcamMenus menus(settings, catalogue, health, r.Hooks());
        QLabel picture;
        // The menu learns its slot from this property of the control it is opened for.
        picture.setProperty(kSlotProperty, 3);
        menus.ShowWebcamMenu(&picture);
        EXPECT_EQ(menus.WebcamMenuSlot(), 3);
        ItemWithTag(*menus.WebcamMenu(), 57)->trigger();
        EXPECT_EQ(settings.SlotWebcam[StoredSlot(layout, 3)], 57);
        EXPECT_EQ(settings.SlotWebcam[StoredSlot(layout, 2)], 0);
        EXPECT_EQ(r.downloads, (std::vector<std::pair<int, int>>{{3, 57}}));
        // The slot shows its new place at once, in every layout.
        EXPECT_EQ(r.webcamCaptions, (std::vector<std::pair<int, QString>>{
                                        {3, QString::fromStdString(catalogue.Caption(57))}}));
        // The same webcam again: stored and downloaded again.
        ItemWithTag(*menus.WebcamMenu(), 57)->trigger();
        EXPECT_EQ(r.downloads.size(), 2u);
    }
}

TEST_F(MenusFixture, InLayoutOneAWebcamChoiceRelabelsTheCaption) {
    settings.Layout = 1;
    WebcamMenus menus(settings, catalogue, health, rec.Hooks());
    menus.ShowWebcamMenuFor(1);
    ItemWithTag(*menus.WebcamMenu(), 2)->trigger();
    EXPECT_EQ(settings.SlotWebcam[StoredSlot(1, 1)], 2);
    ASSERT_EQ(rec.webcamCaptions.size(), 1u);
    EXPECT_EQ(rec.webcamCaptions[0].first, 1);
    EXPECT_EQ(rec.webcamCaptions[0].second.toStdString(), catalogue.Caption(2));
    EXPECT_EQ(rec.downloads, (std::vector<std::pair<int, int>>{{1, 2}}));
}

TEST_F(MenusFixture, ACategoryChoiceStoresAndRelabelsWithoutDownload) {
    settings.Layout = 9;
    SetSlot(settings, 9, 5, Category::All, 12);
    WebcamMenus menus(settings, catalogue, health, rec.Hooks());
    QLabel caption;
    caption.setProperty(kSlotProperty, 5);
    menus.ShowCategoryMenu(&caption);
    EXPECT_EQ(Checked(*menus.CategoryMenu()), std::vector<int>{1});
    // CategoryItem takes the id from 1 to 16, not the stored category value.
    menus.CategoryItem(14)->trigger(); // Tech
    EXPECT_EQ(settings.SlotCategory[StoredSlot(9, 5)], static_cast<int>(Category::Tech));
    EXPECT_EQ(settings.SlotWebcam[StoredSlot(9, 5)], 12) << "the slot keeps its webcam";
    EXPECT_EQ(Checked(*menus.CategoryMenu()), std::vector<int>{14}) << "the item ticks itself";
    menus.AllCategoryItem()->trigger();
    ASSERT_EQ(rec.categoryCaptions.size(), 2u);
    EXPECT_EQ(rec.categoryCaptions[0], (std::pair<int, QString>{5, QStringLiteral("Tech")}));
    EXPECT_EQ(rec.categoryCaptions[1],
              (std::pair<int, QString>{5, QStringLiteral("All category")}));
    EXPECT_FALSE(rec.categoryCaptions[1].second.contains(QLatin1Char('&')));
    EXPECT_TRUE(rec.downloads.empty());
    // The new category filters the slot's next webcam menu.
    menus.CategoryItem(14)->trigger();
    menus.ShowWebcamMenuFor(5);
    EXPECT_EQ(Tags(*menus.WebcamMenu()), (std::vector<int>{88, 101}));
}

TEST_F(MenusFixture, CategoryTickFollowsTheSlotAndIgnoresUnknownValues) {
    settings.Layout = 4;
    SetSlot(settings, 4, 1, Category::Sea, 0);
    SetSlot(settings, 4, 2, Category::All, 0);
    settings.SlotCategory[StoredSlot(4, 2)] = 40; // from an edited settings file
    WebcamMenus menus(settings, catalogue, health, rec.Hooks());
    menus.ShowCategoryMenuFor(1);
    EXPECT_EQ(Checked(*menus.CategoryMenu()), std::vector<int>{CategoryToId(int(Category::Sea))});
    menus.ShowCategoryMenuFor(2);
    // A value outside the known categories leaves the tick where it was, here on slot 1's Sea, and
    // the menu opens all the same.
    EXPECT_EQ(Checked(*menus.CategoryMenu()), std::vector<int>{CategoryToId(int(Category::Sea))});
    EXPECT_EQ(rec.popups.back(), menus.CategoryMenu());
}

TEST_F(MenusFixture, TheTwoMenusKeepTheirOwnSlots) {
    settings.Layout = 4;
    WebcamMenus menus(settings, catalogue, health, rec.Hooks());
    // Slots are numbered from 1, so 0 means that the menu has not been opened for a slot yet.
    EXPECT_EQ(menus.WebcamMenuSlot(), 0);
    EXPECT_EQ(menus.CategoryMenuSlot(), 0);
    menus.ShowCategoryMenuFor(3);
    // Opening the second menu must not move the first one's slot; with a single shared slot the
    // category choice below would land in slot 2.
    menus.ShowWebcamMenuFor(2);
    EXPECT_EQ(menus.CategoryMenuSlot(), 3);
    EXPECT_EQ(menus.WebcamMenuSlot(), 2);
    // A webcam choice goes to slot 2, a category choice to slot 3.
    ItemWithTag(*menus.WebcamMenu(), 9)->trigger();
    menus.CategoryItem(5)->trigger();
    EXPECT_EQ(settings.SlotWebcam[StoredSlot(4, 2)], 9);
    EXPECT_EQ(settings.SlotCategory[StoredSlot(4, 3)], static_cast<int>(Category::City));
    EXPECT_EQ(settings.SlotCategory[StoredSlot(4, 2)], 0);
}

TEST_F(MenusFixture, ASlotOutsideTheLayoutChangesNothing) {
    settings.Layout = 4;
    const Settings before = settings;
    WebcamMenus menus(settings, catalogue, health, rec.Hooks());
    menus.ShowWebcamMenuFor(7); // a stale layout-9 tag
    EXPECT_EQ(Tags(*menus.WebcamMenu()).size(), 103u) << "filter falls back to All";
    // The menu opens and its items can be chosen, but a choice for slot 7 of a four-picture layout
    // is dropped before the settings or the hooks are reached.
    ItemWithTag(*menus.WebcamMenu(), 5)->trigger();
    menus.ShowCategoryMenuFor(7);
    menus.CategoryItem(3)->trigger();
    EXPECT_EQ(settings.SlotWebcam, before.SlotWebcam);
    EXPECT_EQ(settings.SlotCategory, before.SlotCategory);
    EXPECT_TRUE(rec.downloads.empty());
    EXPECT_TRUE(rec.categoryCaptions.empty());
}

TEST_F(MenusFixture, ReleasingAMouseButtonOverAnAttachedControlOpensItsMenu) {
    settings.Layout = 9;
    WebcamMenus menus(settings, catalogue, health, rec.Hooks());
    QLabel picture;
    picture.setProperty(kSlotProperty, 6);
    QLabel caption;
    caption.setProperty(kSlotProperty, 8);
    menus.AttachWebcamMenu(&picture);
    menus.AttachCategoryMenu(&caption);
    const QPointF at(3, 3);
    QMouseEvent right(QEvent::MouseButtonRelease, at, at, Qt::RightButton, Qt::NoButton,
                      Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the popups can be checked without running
    // an event loop.
    QApplication::sendEvent(&picture, &right);
    QMouseEvent left(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&caption, &left);
    ASSERT_EQ(rec.popups.size(), 2u);
    EXPECT_EQ(rec.popups[0], menus.WebcamMenu());
    EXPECT_EQ(rec.popups[1], menus.CategoryMenu());
    EXPECT_EQ(menus.WebcamMenuSlot(), 6);
    EXPECT_EQ(menus.CategoryMenuSlot(), 8);
}

// A key pressed on a focused control: each case opens that control's menu or nothing.
struct KeyCase {
    const char* name;
    Qt::Key key;
    // The modifiers matter in both directions: keypad Enter arrives with KeypadModifier and must
    // still open the menu, while Ctrl with Space must not.
    Qt::KeyboardModifiers modifiers;
    bool opens;
};
const KeyCase kKeyCases[] = {
    {"Space", Qt::Key_Space, Qt::NoModifier, true},
    {"Return", Qt::Key_Return, Qt::NoModifier, true},
    {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, true},
    {"menu key", Qt::Key_Menu, Qt::NoModifier, true},
    {"a letter", Qt::Key_A, Qt::NoModifier, false},
    {"Tab", Qt::Key_Tab, Qt::NoModifier, false},
    {"Ctrl+Space", Qt::Key_Space, Qt::ControlModifier, false},
};

TEST_F(MenusFixture, SpaceEnterOrTheMenuKeyOnAFocusedControlOpensItsMenu) {
    settings.Layout = 4;
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        r.engine = &engine;
        WebcamMenus menus(settings, catalogue, health, r.Hooks());
        QWidget window;
        auto* picture = new QLabel(QStringLiteral("picture"), &window);
        picture->setProperty(kSlotProperty, 2);
        auto* caption = new QLabel(QStringLiteral("caption"), &window);
        caption->setProperty(kSlotProperty, 3);
        caption->move(0, 40);
        menus.AttachWebcamMenu(picture);
        menus.AttachCategoryMenu(caption);
        EXPECT_EQ(picture->focusPolicy(), Qt::StrongFocus) << "reached with Tab";
        EXPECT_EQ(caption->focusPolicy(), Qt::StrongFocus);

        // The key goes straight to the widget named, so the window need not be shown or hold the
        // focus.
        QTest::keyClick(picture, c.key, c.modifiers);
        QTest::keyClick(caption, c.key, c.modifiers);
        if (c.opens) {
            EXPECT_EQ(r.popups, (std::vector<QMenu*>{menus.WebcamMenu(), menus.CategoryMenu()}));
            EXPECT_EQ(menus.WebcamMenuSlot(), 2);
            EXPECT_EQ(menus.CategoryMenuSlot(), 3);
        } else {
            EXPECT_TRUE(r.popups.empty());
            EXPECT_EQ(menus.WebcamMenuSlot(), 0);
        }
    }
}

TEST_F(MenusFixture, AMenuOpenedFromTheKeyboardOpensUnderItsControlAndAChoiceActs) {
    settings.Layout = 4;
    SetSlot(settings, 4, 4, Category::Tech, 88); // two rows: the menu fits on any screen
    WebcamMenuHooks hooks = rec.Hooks();
    hooks.Popup = nullptr; // the real popup
    WebcamMenus menus(settings, catalogue, health, hooks);
    QWidget window;
    window.resize(300, 200);
    auto* picture = new QLabel(QStringLiteral("picture"), &window);
    picture->setGeometry(40, 30, 120, 60);
    picture->setProperty(kSlotProperty, 4);
    menus.AttachWebcamMenu(picture);
    window.show();
    picture->setFocus();

    QTest::keyClick(picture, Qt::Key_Menu);
    QMenu* menu = menus.WebcamMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    // The menu's corner meets the control's lower left corner: a picture at (40, 30) and 60 high
    // puts it at (40, 90) inside the window, mapped to the screen.
    EXPECT_EQ(menu->geometry().topLeft(), picture->mapToGlobal(QPoint(0, picture->height())));
    ItemWithTag(*menu, 101)->trigger();
    // Triggering an action from code does not close the menu as a click would, so it is closed by
    // hand.
    menu->close();
    EXPECT_EQ(settings.SlotWebcam[StoredSlot(4, 4)], 101);
    EXPECT_EQ(rec.downloads, (std::vector<std::pair<int, int>>{{4, 101}}));
}

TEST_F(MenusFixture, WithoutAPopupHookTheMenuOpensWithoutBlocking) {
    settings.Layout = 4;
    WebcamMenuHooks hooks = rec.Hooks();
    // With no hook the menus fall back to showing the real QMenu, which is why this test waits for
    // it to become visible instead of reading the recorder's popups.
    hooks.Popup = nullptr;
    WebcamMenus menus(settings, catalogue, health, hooks);
    menus.ShowWebcamMenuFor(1); // returns at once
    EXPECT_TRUE(QTest::qWaitFor([&] { return menus.WebcamMenu()->isVisible(); }, 2000));
    ItemWithTag(*menus.WebcamMenu(), 4)->trigger();
    menus.WebcamMenu()->close();
    EXPECT_EQ(rec.downloads, (std::vector<std::pair<int, int>>{{1, 4}}));
}
