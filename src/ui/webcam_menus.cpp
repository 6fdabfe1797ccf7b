#include "ui/webcam_menus.h"

#include "catalogue/webcam_table.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QWidget>

namespace orvenda {

namespace {

// Opens a menu when a mouse button is released over a watched control.
class MenuOpener : public QObject {
public:
    MenuOpener(QObject* parent, std::function<void(QObject*)> open, bool swallowContextMenu)
        : QObject(parent), m_open(std::move(open)), m_swallowContextMenu(swallowContextMenu) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            m_open(watched);
        } else if (event->type() == QEvent::ContextMenu && m_swallowContextMenu) {
            return true; // the release already opens the menu
        }
        return false;
    }

private:
    std::function<void(QObject*)> m_open;
    bool m_swallowContextMenu;
};

// A caption shown as a menu item: '&' would otherwise mark an accelerator.
QString ItemText(const std::string& caption) {
    return QString::fromStdString(caption).replace(QLatin1Char('&'), QStringLiteral("&&"));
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

} // namespace

WebcamMenus::WebcamMenus(Settings& settings, WebcamMenuHooks hooks, QWidget* window)
    : QObject(window), m_settings(settings), m_hooks(std::move(hooks)),
      m_pmWebcams(new QMenu(window)), m_pmCat(new QMenu(window)) {
    m_pmWebcams->setObjectName(QStringLiteral("pmWebcams"));
    m_pmCat->setObjectName(QStringLiteral("pmCat"));
    m_categoryGroup = new QActionGroup(m_pmCat);
    m_categoryGroup->setExclusive(true);
    for (const Category category : kMenuOrder) {
        const int value = static_cast<int>(category);
        auto* item = new QAction(ItemText(CategoryCaption(value)), m_pmCat);
        item->setData(CategoryToId(value));
        item->setCheckable(true);
        m_categoryGroup->addAction(item);
        m_pmCat->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { mncatAllClick(item); });
    }
    m_pmCat->setDefaultAction(CategoryItem(1));
}

WebcamMenus::~WebcamMenus() {
    // The menus may belong to the window; it may already have freed them.
    delete m_pmWebcams.data();
    delete m_pmCat.data();
}

QAction* WebcamMenus::CategoryItem(int id) const {
    const auto items = m_pmCat->actions();
    for (QAction* item : items) {
        if (item->data().toInt() == id) {
            return item;
        }
    }
    return nullptr;
}

int WebcamMenus::ElementFor(int slot) const {
    if (m_settings.Frames == 1) {
        return SlotElement(1, 1);
    }
    return SlotElement(m_settings.Frames, slot);
}

int WebcamMenus::TargetSlot(int slot) const {
    if (ElementFor(slot) < 0) {
        return 0;
    }
    return m_settings.Frames == 1 ? 1 : slot;
}

void WebcamMenus::AttachWebcamMenu(QWidget* slotPicture) {
    slotPicture->installEventFilter(new MenuOpener(
        slotPicture, [this](QObject* s) { ShowWebcamMenu(s); }, false));
}

void WebcamMenus::AttachCategoryMenu(QWidget* categoryCaption) {
    categoryCaption->installEventFilter(new MenuOpener(
        categoryCaption, [this](QObject* s) { ShowCategoryMenu(s); }, true));
}

void WebcamMenus::Popup(QMenu& menu) {
    if (m_hooks.Popup) {
        m_hooks.Popup(menu);
    } else {
        // A Qt popup grabs the pointer and closes by itself when the user clicks elsewhere.
        menu.popup(QCursor::pos());
    }
}

void WebcamMenus::ShowWebcamMenu(QObject* sender) {
    ShowWebcamMenuFor(sender->property(TagProperty).toInt());
}

void WebcamMenus::ShowWebcamMenuFor(int slot) {
    m_webcamMenuSlot = slot;
    BuildWebcamMenu();
    const int element = ElementFor(slot);
    if (element >= 0) {
        const int current = m_settings.SlotWebcam[element];
        const auto items = m_pmWebcams->actions();
        for (QAction* item : items) {
            if (item->data().toInt() == current) {
                item->setChecked(true);
            }
        }
    }
    Popup(*m_pmWebcams);
}

void WebcamMenus::BuildWebcamMenu() {
    m_pmWebcams->clear(); // frees the items of the previous build
    delete m_webcamGroup;
    m_webcamGroup = new QActionGroup(m_pmWebcams);
    m_webcamGroup->setExclusive(true);
    const int element = ElementFor(m_webcamMenuSlot);
    const int category = element >= 0 ? m_settings.SlotCategory[element] : 0;
    for (int index = 0; index < WebcamCount; ++index) {
        if (!WebcamInCategory(index, category)) {
            continue;
        }
        auto* item = new QAction(ItemText(WebcamCaption(index)), m_pmWebcams);
        item->setData(index);
        item->setCheckable(true);
        m_webcamGroup->addAction(item);
        m_pmWebcams->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { WebcamItemClick(item); });
    }
}

void WebcamMenus::WebcamItemClick(QAction* sender) {
    const int index = sender->data().toInt();
    const int slot = TargetSlot(m_webcamMenuSlot);
    if (slot == 0) {
        return; // the menu's slot is not part of the current layout
    }
    m_settings.SlotWebcam[ElementFor(slot)] = index;
    if (m_settings.Frames == 1 && m_hooks.SetWebcamCaption) {
        m_hooks.SetWebcamCaption(slot, QString::fromStdString(WebcamCaption(index)));
    }
    if (m_hooks.DownloadSlot) {
        m_hooks.DownloadSlot(slot, index);
    }
}

void WebcamMenus::ShowCategoryMenu(QObject* sender) {
    ShowCategoryMenuFor(sender->property(TagProperty).toInt());
}

void WebcamMenus::ShowCategoryMenuFor(int slot) {
    m_categoryMenuSlot = slot;
    const int element = ElementFor(slot);
    if (element >= 0) {
        const int category = m_settings.SlotCategory[element];
        // A value outside the 16 categories ticks nothing; the earlier tick stays.
        if (category < CategoryCount) {
            CategoryItem(CategoryToId(category))->setChecked(true);
        }
    }
    Popup(*m_pmCat);
}

void WebcamMenus::mncatAllClick(QAction* sender) {
    const int category = CategoryFromId(sender->data().toInt());
    const int slot = TargetSlot(m_categoryMenuSlot);
    if (slot == 0) {
        return;
    }
    m_settings.SlotCategory[ElementFor(slot)] = static_cast<std::uint8_t>(category);
    if (m_hooks.SetCategoryCaption) {
        m_hooks.SetCategoryCaption(slot, Caption(*sender));
    }
}

} // namespace orvenda
