#include "ui/webcam_menus.h"

#include "catalogue/webcam_health.h"
#include "ui/web_links.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace orvenda {

namespace {

// The keys that open a focused control's menu: Space, Enter (either) and the menu key.
bool IsMenuKey(const QKeyEvent& key) {
    if (key.modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (key.key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Menu:
        return true;
    default:
        return false;
    }
}

// Opens a menu when a mouse button is released over a watched control (at the cursor), or
// when the control has the focus and one of the menu keys is pressed (under the control).
class MenuOpener : public QObject {
public:
    using Open = std::function<void(QObject*, std::optional<QPoint>)>;
    MenuOpener(QObject* parent, Open open, bool swallowContextMenu)
        : QObject(parent), open_(std::move(open)), swallowContextMenu_(swallowContextMenu) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            open_(watched, std::nullopt);
            return false;
        case QEvent::KeyPress:
            if (!IsMenuKey(*static_cast<QKeyEvent*>(event)))
                return false;
            open_(watched, UnderControl(watched));
            return true;
        case QEvent::ContextMenu:
            // From the keyboard (where the window system turns a key into one): opened here.
            // From the mouse: the release opens the menu.
            if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
                open_(watched, UnderControl(watched));
                return true;
            }
            return swallowContextMenu_;
        default:
            return false;
        }
    }

private:
    static std::optional<QPoint> UnderControl(QObject* watched) {
        auto* control = qobject_cast<QWidget*>(watched);
        if (!control)
            return std::nullopt;
        return control->mapToGlobal(QPoint(0, control->height()));
    }

    Open open_;
    bool swallowContextMenu_;
};

// A caption shown as a menu item: '&' would otherwise mark an accelerator.
QString ItemText(QString caption) {
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString ItemText(const std::string& caption) {
    return ItemText(QString::fromStdString(caption));
}

// The caption of an item as the user reads it.
QString Caption(const QAction& item) {
    return item.text().replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// Category menu items in menu order (CategoryId 1..16).
constexpr Category kMenuOrder[CategoryCount] = {
    Category::All,       Category::HD,     Category::Beach,     Category::Castles,
    Category::City,      Category::Forest, Category::Landscape, Category::Lake,
    Category::Mountains, Category::Ocean,  Category::Port,      Category::River,
    Category::Sea,       Category::Tech,   Category::Village,   Category::Way,
};

// The mark of a camera that has given no picture for a while, beside its words.
QIcon MarkedCameraIcon() {
    return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
}

} // namespace

QString CategoryText(int category) {
    return QCoreApplication::translate("Category", CategoryCaption(category).c_str());
}

WebcamMenus::WebcamMenus(Settings& settings, const WebcamCatalogue& catalogue,
                         const WebcamHealth& health, WebcamMenuHooks hooks, QWidget* window)
    : QObject(window), settings_(settings), catalogue_(catalogue), health_(health),
      hooks_(std::move(hooks)), webcamMenu_(new QMenu(window)), categoryMenu_(new QMenu(window)) {
    webcamMenu_->setObjectName(QStringLiteral("webcamMenu"));
    categoryMenu_->setObjectName(QStringLiteral("categoryMenu"));
    categoryGroup_ = new QActionGroup(categoryMenu_);
    categoryGroup_->setExclusive(true);
    for (const Category category : kMenuOrder) {
        const int value = static_cast<int>(category);
        auto* item = new QAction(ItemText(CategoryText(value)), categoryMenu_);
        item->setData(CategoryToId(value));
        item->setCheckable(true);
        categoryGroup_->addAction(item);
        categoryMenu_->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { CategoryChosen(item); });
    }
    categoryMenu_->setDefaultAction(CategoryItem(1));
}

WebcamMenus::~WebcamMenus() {
    // The menus may belong to the window; it may already have freed them.
    delete webcamMenu_.data();
    delete categoryMenu_.data();
}

QAction* WebcamMenus::CategoryItem(int id) const {
    const auto items = categoryMenu_->actions();
    for (QAction* item : items) {
        if (item->data().toInt() == id) {
            return item;
        }
    }
    return nullptr;
}

int WebcamMenus::StoredSlotFor(int slot) const {
    const int target = TargetSlot(slot);
    return target == 0 ? -1 : FindLayout(settings_.Layout)->StoredSlot(target);
}

int WebcamMenus::TargetSlot(int slot) const {
    const WallpaperLayout* layout = FindLayout(settings_.Layout);
    if (!layout) {
        return 0;
    }
    // A one-picture layout has only its slot 1, whichever slot the menu was opened for.
    if (layout->SlotCount() == 1) {
        return 1;
    }
    return layout->StoredSlot(slot) < 0 ? 0 : slot;
}

void WebcamMenus::AttachWebcamMenu(QWidget* slotPicture) {
    slotPicture->setFocusPolicy(Qt::StrongFocus);
    slotPicture->installEventFilter(new MenuOpener(
        slotPicture, [this](QObject* s, std::optional<QPoint> at) { ShowWebcamMenu(s, at); },
        false));
}

void WebcamMenus::AttachCategoryMenu(QWidget* categoryCaption) {
    categoryCaption->setFocusPolicy(Qt::StrongFocus);
    categoryCaption->installEventFilter(new MenuOpener(
        categoryCaption, [this](QObject* s, std::optional<QPoint> at) { ShowCategoryMenu(s, at); },
        true));
}

void WebcamMenus::Popup(QMenu& menu, std::optional<QPoint> at) {
    if (hooks_.Popup) {
        hooks_.Popup(menu);
    } else {
        // A Qt popup grabs the pointer and closes by itself when the user clicks elsewhere.
        menu.popup(at.value_or(QCursor::pos()));
    }
}

void WebcamMenus::ShowWebcamMenu(QObject* sender, std::optional<QPoint> at) {
    ShowWebcamMenuFor(sender->property(kSlotProperty).toInt(), at);
}

void WebcamMenus::ShowWebcamMenuFor(int slot, std::optional<QPoint> at) {
    webcamMenuSlot_ = slot;
    BuildWebcamMenu();
    Popup(*webcamMenu_, at);
}

void WebcamMenus::BuildWebcamMenu() {
    webcamMenu_->clear(); // frees the items (and country menus) of the previous build
    delete webcamGroup_;
    webcamGroup_ = new QActionGroup(webcamMenu_);
    webcamGroup_->setExclusive(true);
    const int storedSlot = StoredSlotFor(webcamMenuSlot_);
    const int category = storedSlot >= 0 ? settings_.SlotCategory[storedSlot] : 0;
    const int current = storedSlot >= 0 ? settings_.SlotWebcam[storedSlot] : -1;

    // First, where the eye starts: the current camera's page.
    const QString page =
        storedSlot >= 0 ? QString::fromStdString(catalogue_.Row(current).PageUrl) : QString();
    openPage_ = new QAction(tr("Open camera page"), webcamMenu_);
    openPage_->setData(-1); // no row
    openPage_->setEnabled(IsWebPageAddress(page));
    webcamMenu_->addAction(openPage_);
    connect(openPage_, &QAction::triggered, this, [this, page] {
        if (!IsWebPageAddress(page)) {
            return;
        }
        if (hooks_.OpenPage) {
            hooks_.OpenPage(page);
        } else {
            OpenWebPage(page, webcamMenu_->parentWidget());
        }
    });
    webcamMenu_->addSeparator();

    // The cameras of the category by country, then place; a long list gets a menu per country.
    std::vector<const WebcamRecord*> rows;
    for (const WebcamRecord& row : catalogue_.Rows())
        if (RowInCategory(row, category))
            rows.push_back(&row);
    const auto key = [](const WebcamRecord& row) {
        return std::pair(QString::fromStdString(row.Country), QString::fromStdString(row.Name));
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const WebcamRecord* a, const WebcamRecord* b) {
        const auto [ca, na] = key(*a);
        const auto [cb, nb] = key(*b);
        const int byCountry = QString::localeAwareCompare(ca, cb);
        return byCountry != 0 ? byCountry < 0 : QString::localeAwareCompare(na, nb) < 0;
    });
    const bool byCountry = rows.size() > kLongestPlainWebcamList;
    QMenu* countryMenu = nullptr;
    QString country;
    QAction* currentItem = nullptr;
    QMenu* currentMenu = webcamMenu_;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const WebcamRecord& row = *rows[i];
        QMenu* into = webcamMenu_;
        if (byCountry) {
            if (!countryMenu || QString::fromStdString(row.Country) != country) {
                country = QString::fromStdString(row.Country);
                countryMenu = webcamMenu_->addMenu(ItemText(row.Country));
                countryMenu->setObjectName(QStringLiteral("countryMenu"));
            }
            into = countryMenu;
        }
        // Within a country menu the place says it all; two cameras of one place are told apart
        // by their row number.
        QString text = QString::fromStdString(byCountry ? row.Name : CaptionOf(row));
        const auto samePlace = [&](std::size_t j) {
            return j < rows.size() && key(*rows[j]) == key(row);
        };
        if (samePlace(i + 1) || (i > 0 && samePlace(i - 1)))
            text = tr("%1 (camera %2)").arg(text, QString::number(row.Index));
        auto* item = new QAction(ItemText(text), into);
        if (const auto since = health_.MarkedSince(row.Index, row.PictureUrl)) {
            item->setText(ItemText(QStringLiteral("%1 (%2)").arg(
                text, QString::fromStdString(NoPictureSinceText(*since)))));
            item->setIcon(MarkedCameraIcon());
        }
        item->setData(row.Index);
        item->setCheckable(true);
        webcamGroup_->addAction(item);
        into->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { ChooseWebcamItem(item); });
        if (row.Index == current) {
            item->setChecked(true);
            currentItem = item;
            currentMenu = into;
        }
    }
    // The keyboard starts at the current camera, and its country stands out.
    if (currentItem) {
        currentMenu->setActiveAction(currentItem);
        if (currentMenu != webcamMenu_) {
            QFont bold = currentMenu->menuAction()->font();
            bold.setBold(true);
            currentMenu->menuAction()->setFont(bold);
            webcamMenu_->setActiveAction(currentMenu->menuAction());
        }
    }
}

void WebcamMenus::ChooseWebcamItem(QAction* sender) {
    const int slot = TargetSlot(webcamMenuSlot_);
    if (slot == 0 || !hooks_.PickWebcam) {
        return; // the menu's slot is not part of the current layout
    }
    const int row = hooks_.PickWebcam(settings_.Layout, slot, sender->data().toInt());
    if (row >= 0 && hooks_.SetWebcamCaption) {
        hooks_.SetWebcamCaption(slot, QString::fromStdString(catalogue_.Caption(row)));
    }
}

void WebcamMenus::ShowCategoryMenu(QObject* sender, std::optional<QPoint> at) {
    ShowCategoryMenuFor(sender->property(kSlotProperty).toInt(), at);
}

void WebcamMenus::ShowCategoryMenuFor(int slot, std::optional<QPoint> at) {
    categoryMenuSlot_ = slot;
    const int storedSlot = StoredSlotFor(slot);
    if (storedSlot >= 0) {
        const int category = settings_.SlotCategory[storedSlot];
        // A value outside the 16 categories ticks nothing; the earlier tick stays.
        if (category < CategoryCount) {
            CategoryItem(CategoryToId(category))->setChecked(true);
        }
    }
    // The keyboard starts at the ticked category.
    if (QAction* ticked = categoryGroup_->checkedAction())
        categoryMenu_->setActiveAction(ticked);
    Popup(*categoryMenu_, at);
}

void WebcamMenus::CategoryChosen(QAction* sender) {
    const int category = CategoryFromId(sender->data().toInt());
    const int slot = TargetSlot(categoryMenuSlot_);
    if (slot == 0) {
        return;
    }
    settings_.SlotCategory[StoredSlotFor(slot)] = static_cast<std::uint8_t>(category);
    if (hooks_.SetCategoryCaption) {
        hooks_.SetCategoryCaption(slot, Caption(*sender));
    }
}

} // namespace orvenda
