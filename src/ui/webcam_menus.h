#pragma once

#include "settings/settings.h"

#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace orvenda {

// A category with more cameras than this is listed by country, one menu per country.
inline constexpr std::size_t kLongestPlainWebcamList = 20;

class WebcamCatalogue;
class WebcamHealth;

// A category's caption in the user's language (the catalogue and settings keep it in English).
QString CategoryText(int category);

// Name of the dynamic property that carries a preview control's slot number (1..9).
inline constexpr char kSlotProperty[] = "slot";

// What the menus need from the rest of the program.
struct WebcamMenuHooks {
    // The user picked catalogue row `row` for a slot of layout: stores it and downloads the
    // slot at once. Returns the row kept, or -1 when the layout has no such slot.
    std::function<int(int layout, int slot, int row)> PickWebcam;
    // Shows the slot's new webcam (its caption, where the layout has one), in every layout.
    std::function<void(int slot, const QString& caption)> SetWebcamCaption;
    // Sets a slot's category caption.
    std::function<void(int slot, const QString& caption)> SetCategoryCaption;
    // Opens a menu without blocking. Empty: QMenu::popup at the mouse cursor, or under the
    // control when the menu was opened from the keyboard.
    std::function<void(QMenu& menu)> Popup;
    // Opens a camera's web page. Empty: OpenWebPage.
    std::function<void(const QString& address)> OpenPage;
};

// The webcam menu (WebcamMenu, rebuilt from the catalogue before each popup and filtered by the
// slot's category, each camera that has given no picture for long marked, and "Open camera
// page" for the slot's camera at the end) and the category menu (CategoryMenu, 16 fixed radio
// items) of the preview slots. Choices change Settings in memory only; a webcam choice downloads
// the slot at once.
class WebcamMenus : public QObject {
    Q_OBJECT
public:
    // `window` parents the menus (may be null in tests). catalogue and health must outlive the
    // menus.
    WebcamMenus(Settings& settings, const WebcamCatalogue& catalogue, const WebcamHealth& health,
                WebcamMenuHooks hooks, QWidget* window = nullptr);
    ~WebcamMenus() override;

    QMenu* WebcamMenu() const { return webcamMenu_; }
    QMenu* CategoryMenu() const { return categoryMenu_; }
    // The webcam menu's "Open camera page" item (rebuilt with the menu), or null before.
    QAction* OpenPageItem() const { return openPage_; }
    QAction* AllCategoryItem() const { return CategoryItem(1); }
    // The category menu's item for a CategoryId 1..16, or null.
    QAction* CategoryItem(int id) const;

    // Slot of the picture / category caption whose menu opened last; 0 before the first.
    int WebcamMenuSlot() const { return webcamMenuSlot_; }
    int CategoryMenuSlot() const { return categoryMenuSlot_; }

    // Opens the menu when any mouse button is released over the control, or when the control
    // has the focus and Space, Enter or the menu key is pressed; the control carries its slot
    // in the kSlotProperty property and takes the keyboard focus. The category caption gets no
    // second context menu.
    void AttachWebcamMenu(QWidget* slotPicture);
    void AttachCategoryMenu(QWidget* categoryCaption);

    // Opens a menu for the slot in the sender's kSlotProperty, at `at` (screen coordinates) or
    // else at the mouse cursor.
    void ShowWebcamMenu(QObject* sender, std::optional<QPoint> at = std::nullopt);
    void ShowCategoryMenu(QObject* sender, std::optional<QPoint> at = std::nullopt);
    // The same for a slot number given directly.
    void ShowWebcamMenuFor(int slot, std::optional<QPoint> at = std::nullopt);
    void ShowCategoryMenuFor(int slot, std::optional<QPoint> at = std::nullopt);

    // Refills WebcamMenu for WebcamMenuSlot: the rows of the slot's category in row order, then
    // "Open camera page" for the slot's camera (enabled when its page is an http or https
    // address).
    void BuildWebcamMenu();

    // Click handlers of the items (each action carries its Tag in data()).
    void ChooseWebcamItem(QAction* sender);
    void CategoryChosen(QAction* sender);

private:
    // Index into Settings' slot arrays meant by a menu's slot in the current layout, or -1.
    int StoredSlotFor(int slot) const;
    // The slot a choice applies to: layout 1's only slot, or the menu's slot; 0 if none.
    int TargetSlot(int slot) const;
    void Popup(QMenu& menu, std::optional<QPoint> at);

    Settings& settings_;
    const WebcamCatalogue& catalogue_;
    const WebcamHealth& health_;
    WebcamMenuHooks hooks_;
    QAction* openPage_ = nullptr;
    QPointer<QMenu> webcamMenu_;
    QPointer<QMenu> categoryMenu_;
    QActionGroup* webcamGroup_ = nullptr;
    QActionGroup* categoryGroup_ = nullptr;
    int webcamMenuSlot_ = 0;
    int categoryMenuSlot_ = 0;
};

} // namespace orvenda
