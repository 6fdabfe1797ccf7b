#include "ui/options_window.h"

#include "catalogue/webcam_table.h"
#include "controls/link_picture.h"
#include "controls/picture_button.h"
#include "controls/picture_radio.h"
#include "controls/picture_switch.h"
#include "controls/slot_picture.h"
#include "engine/refresh_engine.h"
#include "platform/data_files.h"
#include "settings/settings.h"
#include "ui/slot_tooltips.h"
#include "ui/webcam_menus.h"
#include "ui/window_style.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QScreen>
#include <QToolTip>
#include <QWindow>

namespace orvenda {

namespace {

// A refresh choice's label or spoken name (kRefreshChoices) in the user's language.
QString RefreshChoiceText(const char* text) {
    return QCoreApplication::translate("RefreshChoice", text);
}

// A transparent label that takes the size of its text.
QLabel* AddLabel(QWidget* parent, const QString& name, QPoint at, const QString& text, QFont font,
                 const QColor* colour = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    if (colour)
        SetTextColour(label, *colour);
    label->move(at);
    label->adjustSize();
    return label;
}

QWidget* AddLine(QWidget* parent, const char* name, QRect where) {
    auto* line = new QWidget(parent);
    line->setObjectName(QLatin1String(name));
    SetBackground(line, kLineColour);
    line->setGeometry(where);
    return line;
}

QLabel* AddPicture(QWidget* parent, const char* name, QPoint at, const QPixmap& picture) {
    auto* image = new QLabel(parent);
    image->setObjectName(QLatin1String(name));
    image->setPixmap(picture);
    image->move(at);
    image->resize(picture.deviceIndependentSize().toSize());
    return image;
}

} // namespace

OptionsWindow::OptionsWindow(Settings& settings, const WebcamCatalogue& catalogue,
                             const WebcamHealth& health, QWidget* parent, WebLinks links)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      settings_(settings), catalogue_(catalogue), health_(health), links_(std::move(links)),
      errors_(this, settings.DataFolder) {
    setObjectName(QStringLiteral("optionsWindow"));
    setWindowTitle(QStringLiteral("Orvenda " ORVENDA_VERSION));
    setFixedSize(784, 512);
    setWindowIcon(QIcon(QStringLiteral(":/icon_32")));
    setFont(UiFont(11));
    SetBackground(this, palette().color(QPalette::Button));
    // Only X11 lets a program place its own window; elsewhere the desktop decides.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        PlaceCentred();

    BuildLeftPanel();
    BuildBottomBar();

    previewPanel_ = new QFrame(this);
    previewPanel_->setObjectName(QStringLiteral("previewPanel"));
    previewPanel_->setGeometry(161, 0, 623, 456);
    // Background 630 wide on a 623-wide panel: its right edge is cut, never stretched. Its
    // picture is decoded only while the window is shown (ShowArtwork).
    previewBackground_ = new QLabel(previewPanel_);
    previewBackground_->setObjectName(QStringLiteral("previewBackground"));
    previewBackground_->setGeometry(0, 0, 630, 456);
    preview_ = new WindowPreview(previewPanel_);
    connect(preview_, &WindowPreview::ArrowClicked, this, [this](int slot, bool next) {
        next ? ShowNextWebcam(slot) : ShowPreviousWebcam(slot);
    });
}

OptionsWindow::~OptionsWindow() = default;

void OptionsWindow::PlaceCentred() {
    // Centred on the screen the window opens on, inside the part that panels leave free. Where
    // it cannot fit (a small screen or a large scale factor), its top left goes to the free
    // area's top left, so that the title and the first controls are at hand.
    const QRect area = screen()->availableGeometry();
    QRect frame(QPoint(), size());
    if (frame.width() <= area.width() && frame.height() <= area.height())
        frame.moveCenter(area.center());
    else
        frame.moveTopLeft(area.topLeft());
    move(frame.topLeft());
}

void OptionsWindow::BuildLeftPanel() {
    optionsPanel_ = new QWidget(this);
    optionsPanel_->setObjectName(QStringLiteral("optionsPanel"));
    optionsPanel_->setGeometry(0, 0, 161, 456);
    SetBackground(optionsPanel_, kPanelColour);

    AddPicture(optionsPanel_, "headerPicture", {0, 0}, Resource("header", devicePixelRatioF()));
    const QColor white(Qt::white);
    AddLabel(optionsPanel_, "titleShadow", {9, 7}, tr("Options"), UiFont(15, true), &kShadowColour);
    AddLabel(optionsPanel_, "title", {8, 6}, tr("Options"), UiFont(15, true), &white);

    AddLabel(optionsPanel_, "layoutCaption", {8, 40}, tr("Number of pictures"), UiFont(13, true),
             &kCaptionColour);
    for (std::size_t i = 0; i < kWallpaperLayouts.size(); ++i) {
        const int layout = kWallpaperLayouts[i].id;
        const int left = 56 * int(i);
        auto* radio = new PictureRadio(optionsPanel_);
        radio->setObjectName(QStringLiteral("layout%1Radio").arg(layout));
        radio->move(left, 56);
        radio->setAccessibleName(layout == 1 ? tr("1 picture") : tr("%1 pictures").arg(layout));
        connect(radio, &PictureRadio::Clicked, this, [this, layout] { ChooseLayout(layout); });
        layoutRadios_[i] = radio;
        // The figure under a radio is its visible label: screen readers read the two as one.
        AddLabel(optionsPanel_, QStringLiteral("layout%1Label").arg(layout), {20 + left, 97},
                 QString::number(layout), UiFont(13))
            ->setBuddy(radio);
    }

    AddLabel(optionsPanel_, "refreshCaption", {8, 144}, tr("Refresh time"), UiFont(13, true),
             &kCaptionColour);
    // Where each refresh choice of kRefreshChoices sits, in its order.
    const struct {
        const char* radio;
        int left;
        const char* label;
        int labelLeft;
    } refresh[] = {
        {"refresh10sRadio", 0, "refresh10sLabel", 2},
        {"refresh1minRadio", 37, "refresh1minLabel", 46},
        {"refresh3minRadio", 74, "refresh3minLabel", 84},
        {"refresh10minRadio", 111, "refresh10minLabel", 121},
    };
    static_assert(std::size(refresh) == kRefreshChoices.size());
    for (std::size_t i = 0; i < kRefreshChoices.size(); ++i) {
        const int value = kRefreshChoices[i].value;
        auto* radio = new PictureRadio(optionsPanel_);
        radio->setObjectName(QLatin1String(refresh[i].radio));
        radio->move(refresh[i].left, 160);
        radio->setAccessibleName(RefreshChoiceText(kRefreshChoices[i].spokenName));
        connect(radio, &PictureRadio::Clicked, this, [this, value] { ChooseRefresh(value); });
        refreshRadios_[i] = radio;
        AddLabel(optionsPanel_, QLatin1String(refresh[i].label), {refresh[i].labelLeft, 201},
                 RefreshChoiceText(kRefreshChoices[i].label), UiFont(11))
            ->setBuddy(radio);
    }

    // A switch at switchTop under its caption at captionTop.
    const auto addSwitch = [this](const char* name, int captionTop, int switchTop,
                                  const QString& caption, const QString& spoken,
                                  void (OptionsWindow::*toggle)()) {
        QLabel* label = AddLabel(optionsPanel_, QLatin1String(name) + QLatin1String("Caption"),
                                 {8, captionTop}, caption, UiFont(13, true), &kCaptionColour);
        auto* control = new PictureSwitch(optionsPanel_);
        label->setBuddy(control);
        control->setObjectName(QLatin1String(name) + QLatin1String("Switch"));
        control->move(16, switchTop);
        control->setAccessibleName(spoken);
        connect(control, &PictureSwitch::Clicked, this, toggle);
        return control;
    };
    startupSwitch_ = addSwitch("startup", 226, 248, tr("Run on startup"), tr("Run on startup"),
                               &OptionsWindow::ToggleStartup);
    daylightSwitch_ = addSwitch("daylight", 296, 318, tr("Cameras in daylight"),
                                tr("Cameras in daylight"), &OptionsWindow::ToggleDaylight);
    // Three lines: a longer one would run past the panel's edge.
    meteredSwitch_ =
        addSwitch("metered", 364, 414, tr("Save data on\nmetered\nconnections"),
                  tr("Save data on metered connections"), &OptionsWindow::ToggleSaveData);

    AddLine(optionsPanel_, "optionsPanelLine", {160, 0, 1, 460});
}

void OptionsWindow::BuildBottomBar() {
    bottomBar_ = new QWidget(this);
    bottomBar_->setObjectName(QStringLiteral("bottomBar"));
    bottomBar_->setGeometry(0, 456, 784, 56);
    SetBackground(bottomBar_, kPanelColour);

    AddLine(bottomBar_, "bottomBarLine", {0, 0, 785, 1});
    okButton_ = new PictureButton(bottomBar_);
    okButton_->setObjectName(QStringLiteral("okButton"));
    okButton_->SetKind(ButtonKind::Ok);
    okButton_->move(672, -8);
    okButton_->setAccessibleName(tr("OK"));
    connect(okButton_, &PictureButton::Clicked, this, &OptionsWindow::SaveAndHide);

    auto addLink = [this](const char* name, const char* picture, QRect where, const QString& tip,
                          const QString& spoken) {
        auto* link = new LinkPicture(bottomBar_);
        link->setAccessibleName(spoken);
        link->setObjectName(QLatin1String(name));
        link->setPixmap(Resource(picture, devicePixelRatioF()));
        link->setGeometry(where);
        link->setCursor(Qt::PointingHandCursor);
        link->setToolTip(tip);
        return link;
    };
    const bool aboutBox = links_.HomePageAddress.isEmpty();
    homePageLink_ = addLink("homePageLink", "home_page", {8, 16, 178, 31},
                            aboutBox ? tr("About Orvenda") : links_.HomePageAddress,
                            aboutBox ? tr("About Orvenda") : tr("Orvenda's home page"));
    connect(homePageLink_, &LinkPicture::Clicked, this, &OptionsWindow::OpenHomePage);
    likeLink_ =
        addLink("likeLink", "like", {195, 20, 44, 20}, links_.LikePageAddress, tr("Like Orvenda"));
    likeLink_->setVisible(!links_.LikePageAddress.isEmpty());
    connect(likeLink_, &LinkPicture::Clicked, this, &OptionsWindow::OpenLikePage);
}

PictureRadio* OptionsWindow::LayoutRadio(int layout) const {
    for (std::size_t i = 0; i < kWallpaperLayouts.size(); ++i)
        if (kWallpaperLayouts[i].id == layout)
            return layoutRadios_[i];
    return nullptr;
}

PictureRadio* OptionsWindow::RefreshRadio(int value) const {
    for (std::size_t i = 0; i < kRefreshChoices.size(); ++i)
        if (kRefreshChoices[i].value == value)
            return refreshRadios_[i];
    return nullptr;
}

void OptionsWindow::SetStartHidden(bool hide) {
    showsAtStart_ = !hide;
}

void OptionsWindow::HandleException(const std::exception& e) {
    errors_.Report(e);
}

void OptionsWindow::Reporting(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        HandleException(e);
    }
}

void OptionsWindow::ApplySettingsToWindow() {
    for (std::size_t i = 0; i < kWallpaperLayouts.size(); ++i)
        layoutRadios_[i]->SetChecked(kWallpaperLayouts[i].id == settings_.Layout);
    for (std::size_t i = 0; i < kRefreshChoices.size(); ++i)
        refreshRadios_[i]->SetChecked(kRefreshChoices[i].value == settings_.Refresh);
    startupSwitch_->SetChecked(settings_.StartUp);
    daylightSwitch_->SetChecked(settings_.DaylightCameras);
    meteredSwitch_->SetChecked(settings_.SaveDataOnMetered);
    if (SlotCountOf(settings_.Layout) > 0)
        ShowLayoutPreview(settings_.Layout);
}

void OptionsWindow::ShowLayoutPreview(int layout) {
    preview_->Build(layout, menus_, this);
    for (int k = 1; k <= SlotCountOf(layout); ++k) {
        const int storedSlot = StoredSlot(layout, k);
        SetCategoryCaption(k, CategoryText(settings_.SlotCategory[storedSlot]));
        ShowShownCaption(
            k, QString::fromStdString(catalogue_.Caption(settings_.SlotWebcam[storedSlot])));
    }
}

void OptionsWindow::SetWebcamCaption(int slot, const QString& caption) {
    preview_->SetWebcamCaption(slot, caption);
}

void OptionsWindow::ShowShownCaption(int slot, const QString& ownCaption) {
    // The caption names what is on screen: a stand-in, when the slot shows one.
    const std::string shown =
        hooks_.ShownCaption ? hooks_.ShownCaption(settings_.Layout, slot) : std::string();
    SetWebcamCaption(slot, shown.empty() ? ownCaption : QString::fromStdString(shown));
}

void OptionsWindow::SlotCameraShown(int layout, int slot) {
    const int storedSlot = StoredSlot(layout, slot);
    if (layout == PreviewLayout() && storedSlot >= 0)
        ShowShownCaption(
            slot, QString::fromStdString(catalogue_.Caption(settings_.SlotWebcam[storedSlot])));
}

void OptionsWindow::SetCategoryCaption(int slot, const QString& caption) {
    preview_->SetCategoryCaption(slot, caption);
}

void OptionsWindow::AddCaptionHooks(WebcamMenuHooks& hooks) {
    hooks.SetWebcamCaption = [this](int slot, const QString& caption) {
        ShowShownCaption(slot, caption);
    };
    hooks.SetCategoryCaption = [this](int slot, const QString& caption) {
        SetCategoryCaption(slot, caption);
    };
}

void OptionsWindow::LoadPreviewPictures() {
    const int layout = settings_.Layout;
    for (int k = 1; k <= SlotCountOf(layout); ++k) {
        if (!HasSlotPicture(k))
            continue;
        if (!LoadSlotPicture(k, SlotPictureFile(settings_.DataFolder, layout, k)))
            ShowWebPlaceholder(k);
    }
}

void OptionsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ShowArtwork(true);
    LoadPreviewPictures();
}

void OptionsWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // No decoded pictures are kept while the window is hidden.
    ShowArtwork(false);
    preview_->DropPictures();
}

void OptionsWindow::ShowArtwork(bool shown) {
    // The largest picture of the window; a program that starts hidden never decodes it until
    // the window is first shown.
    if (!shown)
        previewBackground_->clear();
    else if (previewBackground_->pixmap().isNull())
        previewBackground_->setPixmap(Resource("background", devicePixelRatioF()));
}

QString OptionsWindow::SlotToolTip(int slot) const {
    if (StoredSlot(settings_.Layout, slot) < 0)
        return {};
    const SlotStatus* status = hooks_.StatusOf ? hooks_.StatusOf(settings_.Layout, slot) : nullptr;
    const ShownCamera* shown = hooks_.ShownOf ? hooks_.ShownOf(settings_.Layout, slot) : nullptr;
    QString standIn;
    int shownRow = -1;
    if (shown && shown->Row != shown->Own && hooks_.ShownCaption) {
        shownRow = shown->Row;
        standIn = QString::fromStdString(hooks_.ShownCaption(settings_.Layout, slot));
    }
    return SlotToolTipText(settings_, catalogue_, health_, slot, status, shownRow, standIn);
}

bool OptionsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* picture = qobject_cast<SlotPicture*>(watched);
        if (picture) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                               SlotToolTip(picture->property(kSlotProperty).toInt()), picture);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OptionsWindow::SlotDownloadStarted(int layout, int slot, DownloadReason reason) {
    if (layout != PreviewLayout())
        return;
    // A round's loaders only while the window is seen; the user's own pick always shows one.
    if (reason == DownloadReason::Pick || isVisible())
        ShowSlotLoader(slot);
    // A round holds the arrows until the slot's download ends; a pick from the menu leaves them
    // (the arrows' own step holds them itself).
    if (reason == DownloadReason::Round)
        SetSlotArrowsEnabled(slot, false);
}

void OptionsWindow::SlotPictureArrived(int layout, int slot, const std::string& file) {
    EndSlotDownload(layout, slot);
    if (layout != PreviewLayout() || !isVisible())
        return; // showing the window loads the cached pictures
    if (HasSlotPicture(slot) && !LoadSlotPicture(slot, file))
        ShowWebPlaceholder(slot);
}

void OptionsWindow::SlotDownloadFailed(int layout, int slot, bool olderPictureKept) {
    EndSlotDownload(layout, slot);
    // The slot's last good picture stays in the preview, as on the wallpaper; only a slot that
    // never had one shows the placeholder.
    if (layout == PreviewLayout() && !olderPictureKept)
        ShowWebPlaceholder(slot);
}

void OptionsWindow::EndSlotDownload(int layout, int slot) {
    if (layout == PreviewLayout())
        SetSlotArrowsEnabled(slot, true);
    // A loader shown for another layout's download stays until that one ends.
    if (preview_->LoaderLayout(slot) == layout)
        FreeSlotLoader(slot);
}

bool OptionsWindow::IsWindowOnScreen() const {
    // Minimised (the only way out of sight without a tray host), or not exposed: unmapped by
    // the window manager, as on another desktop.
    if (!isVisible() || isMinimized())
        return false;
    const QWindow* handle = windowHandle();
    return !handle || handle->isExposed();
}

} // namespace orvenda
