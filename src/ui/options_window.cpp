#include "ui/options_window.h"

#include "catalogue/webcam_health.h"
#include "catalogue/webcam_step.h"
#include "catalogue/webcam_table.h"
#include "composer/jpeg_limits.h"
#include "controls/loader_animation.h"
#include "controls/picture_button.h"
#include "controls/picture_radio.h"
#include "controls/picture_switch.h"
#include "engine/refresh_engine.h"
#include "platform/data_files.h"
#include "platform/file_io.h"
#include "settings/settings.h"
#include "ui/preview_layout.h"
#include "ui/webcam_menus.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QImageReader>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>

namespace orvenda {

namespace {

Q_LOGGING_CATEGORY(lcWindow, "orvenda.window", QtWarningMsg)

// DejaVu Sans stands in for Verdana (the same design family, close metrics) and for the
// dialog font; sizes are character heights in pixels.
QFont UiFont(int pixelSize, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

const QColor kPanelColour(0xF2, 0xF4, 0xF8);
const QColor kCaptionColour(0x73, 0x7A, 0x87);
const QColor kShadowColour(0x49, 0x49, 0x49);
const QColor kLineColour(0x62, 0x62, 0x62);

// An embedded picture at the density of the screen (its "@2x" variant above a ratio of 1); a
// missing one would be a build fault, so it is reported.
QPixmap Resource(const char* name, qreal devicePixelRatio) {
    const QString path = QStringLiteral(":/") + QLatin1String(name);
    const QString chosen = PictureWidget::DensityVariant(path, devicePixelRatio);
    QPixmap pixmap(chosen);
    if (pixmap.isNull())
        qCWarning(lcWindow, "embedded picture %s is missing", name);
    else if (chosen != path)
        pixmap.setDevicePixelRatio(2);
    return pixmap;
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void SetBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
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

template <class T> T* At(const OptionsWindow::SlotArray<T>& entries, int slot) {
    return slot >= 1 && slot <= kMaxSlotCount ? entries[std::size_t(slot)] : nullptr;
}

template <class T> void DestroyAll(OptionsWindow::SlotArray<T>& entries) {
    for (T*& entry : entries) {
        delete entry;
        entry = nullptr;
    }
}

} // namespace

void SlotPicture::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

// The style's focus frame around a control that opens a menu from the keyboard.
static void PaintFocusFrame(QWidget* control, QPainter& painter) {
    if (!control->hasFocus())
        return;
    QStyleOptionFocusRect option;
    option.initFrom(control);
    option.rect = control->rect();
    control->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, control);
}

void SlotPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!picture_.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), picture_); // stretched, aspect ratio not kept
    }
    PaintFocusFrame(this, painter);
}

void CategoryLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    QPainter painter(this);
    PaintFocusFrame(this, painter);
}

void LinkPicture::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT Clicked();
}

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
    setWindowIcon(QIcon(QStringLiteral(":/ICON")));
    setFont(UiFont(11));
    SetBackground(this, palette().color(QPalette::Button));
    // Only X11 lets a program place its own window; elsewhere the desktop decides.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        move(396, 256);

    for (std::size_t i = 0; i < kWallpaperLayouts.size(); ++i)
        framePictures_[i] = Resource(kWallpaperLayouts[i].framePicture, devicePixelRatioF());
    placeholder_ = Resource("WEB", devicePixelRatioF());
    leftArrow_ = Resource("ARROWLEFT", devicePixelRatioF());
    rightArrow_ = Resource("ARROWRIGHT", devicePixelRatioF());

    BuildLeftPanel();
    BuildBottomBar();

    previewPanel_ = new QFrame(this);
    previewPanel_->setObjectName(QStringLiteral("previewPanel"));
    previewPanel_->setGeometry(161, 0, 623, 456);
    // Background 630 wide on a 623-wide panel: its right edge is cut, never stretched.
    previewBackground_ = AddPicture(previewPanel_, "previewBackground", {0, 0},
                                    Resource("BACKGROUND", devicePixelRatioF()));
}

OptionsWindow::~OptionsWindow() = default;

void OptionsWindow::BuildLeftPanel() {
    optionsPanel_ = new QWidget(this);
    optionsPanel_->setObjectName(QStringLiteral("optionsPanel"));
    optionsPanel_->setGeometry(0, 0, 161, 456);
    SetBackground(optionsPanel_, kPanelColour);

    AddPicture(optionsPanel_, "headerPicture", {0, 0}, Resource("HEADER", devicePixelRatioF()));
    const QColor white(Qt::white);
    AddLabel(optionsPanel_, "titleShadow", {9, 7}, QStringLiteral("Options"), UiFont(15, true),
             &kShadowColour);
    AddLabel(optionsPanel_, "title", {8, 6}, QStringLiteral("Options"), UiFont(15, true), &white);

    AddLabel(optionsPanel_, "layoutCaption", {8, 40}, QStringLiteral("Number of pictures"),
             UiFont(13, true), &kCaptionColour);
    for (std::size_t i = 0; i < kWallpaperLayouts.size(); ++i) {
        const int layout = kWallpaperLayouts[i].id;
        const int left = 56 * int(i);
        auto* radio = new PictureRadio(optionsPanel_);
        radio->setObjectName(QStringLiteral("layout%1Radio").arg(layout));
        radio->move(left, 56);
        radio->setAccessibleName(layout == 1 ? QStringLiteral("1 picture")
                                             : QStringLiteral("%1 pictures").arg(layout));
        connect(radio, &PictureRadio::Clicked, this, [this, layout] { LayoutClick(layout); });
        layoutRadios_[i] = radio;
        AddLabel(optionsPanel_, QStringLiteral("layout%1Label").arg(layout), {20 + left, 97},
                 QString::number(layout), UiFont(13));
    }

    AddLabel(optionsPanel_, "refreshCaption", {8, 144}, QStringLiteral("Refresh time"),
             UiFont(13, true), &kCaptionColour);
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
        const int refreshTime = kRefreshChoices[i].value;
        auto* radio = new PictureRadio(optionsPanel_);
        radio->setObjectName(QLatin1String(refresh[i].radio));
        radio->move(refresh[i].left, 160);
        radio->setAccessibleName(QLatin1String(kRefreshChoices[i].spokenName));
        connect(radio, &PictureRadio::Clicked, this,
                [this, refreshTime] { RefreshClick(refreshTime); });
        refreshRadios_[i] = radio;
        AddLabel(optionsPanel_, QLatin1String(refresh[i].label), {refresh[i].labelLeft, 201},
                 QLatin1String(kRefreshChoices[i].label), UiFont(11));
    }

    AddLabel(optionsPanel_, "startupCaption", {8, 248}, QStringLiteral("Run on startup"),
             UiFont(13, true), &kCaptionColour);
    startupSwitch_ = new PictureSwitch(optionsPanel_);
    startupSwitch_->setObjectName(QStringLiteral("startupSwitch"));
    startupSwitch_->move(16, 272);
    startupSwitch_->setAccessibleName(QStringLiteral("Run on startup"));
    connect(startupSwitch_, &PictureSwitch::Clicked, this, &OptionsWindow::StartupClick);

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
    okButton_->setAccessibleName(QStringLiteral("OK"));
    connect(okButton_, &PictureButton::Clicked, this, &OptionsWindow::OkClick);

    auto addLink = [this](const char* name, const char* picture, QRect where, const QString& tip) {
        auto* link = new LinkPicture(bottomBar_);
        link->setObjectName(QLatin1String(name));
        link->setPixmap(Resource(picture, devicePixelRatioF()));
        link->setGeometry(where);
        link->setCursor(Qt::PointingHandCursor);
        link->setToolTip(tip);
        return link;
    };
    homePageLink_ = addLink("homePageLink", "HOMEPAGE", {8, 16, 178, 31},
                            links_.HomePageAddress.isEmpty() ? QStringLiteral("About Orvenda")
                                                             : links_.HomePageAddress);
    connect(homePageLink_, &LinkPicture::Clicked, this, &OptionsWindow::HomePageClick);
    likeLink_ = addLink("likeLink", "LIKE", {195, 20, 44, 20}, links_.LikePageAddress);
    likeLink_->setVisible(!links_.LikePageAddress.isEmpty());
    connect(likeLink_, &LinkPicture::Clicked, this, &OptionsWindow::LikeClick);
}

PictureRadio* OptionsWindow::LayoutRadio(int layout) const {
    for (std::size_t i = 0; i < kWallpaperLayouts.size(); ++i)
        if (kWallpaperLayouts[i].id == layout)
            return layoutRadios_[i];
    return nullptr;
}

PictureRadio* OptionsWindow::RefreshRadio(int refreshTime) const {
    for (std::size_t i = 0; i < kRefreshChoices.size(); ++i)
        if (kRefreshChoices[i].value == refreshTime)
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
        refreshRadios_[i]->SetChecked(kRefreshChoices[i].value == settings_.RefreshTime);
    startupSwitch_->SetChecked(settings_.StartUp);
    if (SlotCountOf(settings_.Layout) > 0)
        ShowLayoutPreview(settings_.Layout);
}

// ---- Preview ----

void OptionsWindow::ClearPreview() {
    // Loaders stay: a download still running keeps its loader until it completes.
    DestroyAll(slotFrames_);
    DestroyAll(slotPictures_);
    DestroyAll(slotCategoryLabels_);
    DestroyAll(slotCaptionLabels_);
    DestroyAll(slotPrevButtons_);
    DestroyAll(slotNextButtons_);
}

void OptionsWindow::BuildPreview(int layout) {
    const WallpaperLayout* row = FindLayout(layout);
    if (!row)
        return;
    const int count = row->SlotCount();
    const QPixmap& frame = framePictures_[std::size_t(row - kWallpaperLayouts.data())];
    // Created bottom to top: frames, pictures, category labels, captions, arrows.
    for (int k = 1; k <= count; ++k) {
        auto* label = new QLabel(previewPanel_);
        label->setPixmap(frame);
        label->setGeometry(PreviewGeometry(layout, k).frame);
        label->show();
        slotFrames_[k] = label;
    }
    for (int k = 1; k <= count; ++k) {
        auto* picture = new SlotPicture(previewPanel_);
        picture->setProperty(TagProperty, k);
        picture->setGeometry(PreviewGeometry(layout, k).picture);
        picture->SetPicture(placeholder_);
        if (PreviewShowsHandCursor(layout))
            picture->setCursor(Qt::PointingHandCursor);
        picture->installEventFilter(this); // tooltip
        if (menus_)
            menus_->AttachWebcamMenu(picture);
        picture->show();
        slotPictures_[k] = picture;
    }
    for (int k = 1; k <= count; ++k) {
        auto* label = new CategoryLabel(QStringLiteral("All category"), previewPanel_);
        label->setObjectName(QStringLiteral("SlotCategoryLabel"));
        label->setFont(UiFont(11, true));
        SetTextColour(label, kCaptionColour);
        label->move(PreviewGeometry(layout, k).category);
        label->adjustSize();
        label->setProperty(TagProperty, k);
        label->setCursor(Qt::PointingHandCursor);
        if (menus_)
            menus_->AttachCategoryMenu(label);
        label->show();
        slotCategoryLabels_[k] = label;
    }
    for (int k = 1; k <= count; ++k) {
        const QRect where = PreviewGeometry(layout, k).caption;
        if (where.width() == 0)
            continue;
        auto* label = new QLabel(previewPanel_);
        label->setFont(UiFont(CaptionPixelSize(layout)));
        SetTextColour(label, kCaptionColour);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setGeometry(where.left(), where.top(), where.width(), label->fontMetrics().height());
        label->show();
        slotCaptionLabels_[k] = label;
    }
    for (int k = 1; k <= count; ++k) {
        const PreviewSlotGeometry g = PreviewGeometry(layout, k);
        for (const bool next : {false, true}) {
            auto* arrow = new QToolButton(previewPanel_);
            arrow->setProperty(TagProperty, k);
            arrow->setAutoRaise(true); // flat
            arrow->setIcon(QIcon(next ? rightArrow_ : leftArrow_));
            arrow->setIconSize(leftArrow_.deviceIndependentSize().toSize());
            arrow->setGeometry(next ? g.next : g.previous);
            arrow->setAccessibleName(next ? QStringLiteral("Next webcam")
                                          : QStringLiteral("Previous webcam"));
            connect(arrow, &QToolButton::clicked, this,
                    [this, k, next] { next ? SlotNextClick(k) : SlotPrevClick(k); });
            arrow->show();
            (next ? slotNextButtons_ : slotPrevButtons_)[k] = arrow;
        }
    }
    // The keyboard goes through the slots one by one: picture, category, arrows.
    QWidget* before = nullptr;
    for (int k = 1; k <= count; ++k)
        for (QWidget* control : {static_cast<QWidget*>(slotPictures_[k]),
                                 static_cast<QWidget*>(slotCategoryLabels_[k]),
                                 static_cast<QWidget*>(slotPrevButtons_[k]),
                                 static_cast<QWidget*>(slotNextButtons_[k])}) {
            if (before)
                setTabOrder(before, control);
            before = control;
        }
}

void OptionsWindow::ShowLayoutPreview(int layout) {
    ClearPreview();
    BuildPreview(layout);
    previewLayout_ = SlotCountOf(layout) > 0 ? layout : 0;
    for (int k = 1; k <= SlotCountOf(layout); ++k) {
        const int element = SlotElement(layout, k);
        SetCategoryCaption(
            k, QString::fromStdString(CategoryCaption(settings_.SlotCategory[element])));
        SetWebcamCaption(k,
                         QString::fromStdString(catalogue_.Caption(settings_.SlotWebcam[element])));
    }
}

void OptionsWindow::SetWebcamCaption(int slot, const QString& caption) {
    // Every layout names the slot's webcam on its picture; layout 9 has no caption label.
    if (SlotPicture* picture = At(slotPictures_, slot))
        picture->setAccessibleName(caption);
    QLabel* label = At(slotCaptionLabels_, slot);
    if (!label)
        return;
    // Too long for its width: shortened with an ellipsis, the whole caption as the tooltip.
    label->setText(label->fontMetrics().elidedText(caption, Qt::ElideRight, label->width()));
    label->setToolTip(caption);
}

void OptionsWindow::AddCaptionHooks(WebcamMenuHooks& hooks) {
    hooks.SetWebcamCaption = [this](int slot, const QString& caption) {
        SetWebcamCaption(slot, caption);
    };
    hooks.SetCategoryCaption = [this](int slot, const QString& caption) {
        SetCategoryCaption(slot, caption);
    };
}

void OptionsWindow::SetCategoryCaption(int slot, const QString& caption) {
    if (QLabel* label = At(slotCategoryLabels_, slot)) {
        label->setText(caption);
        label->adjustSize();
    }
}

void OptionsWindow::LoadPreviewPictures() {
    const int layout = settings_.Layout;
    for (int k = 1; k <= SlotCountOf(layout); ++k) {
        if (!At(slotPictures_, k))
            continue;
        if (!LoadSlotPicture(k, SlotPictureFile(settings_.DataFolder, layout, k)))
            ShowWebPlaceholder(k);
    }
}

void OptionsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void OptionsWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    FormHide();
}

void OptionsWindow::FormShow() {
    LoadPreviewPictures();
}

void OptionsWindow::FormHide() {
    // No decoded pictures are kept while the window is hidden.
    for (SlotPicture* picture : slotPictures_)
        if (picture)
            picture->SetPicture(QPixmap());
}

// ---- Handlers ----

void OptionsWindow::LayoutClick(int layout) {
    for (std::size_t i = 0; i < kWallpaperLayouts.size(); ++i)
        layoutRadios_[i]->SetChecked(kWallpaperLayouts[i].id == layout);
    settings_.Layout = layout;
    ShowLayoutPreview(layout);
    LoadPreviewPictures();
    if (hooks_.StartRefreshRound)
        hooks_.StartRefreshRound();
    if (hooks_.ComposeWallpaper)
        hooks_.ComposeWallpaper(layout, false); // another layout is never the one shown
}

void OptionsWindow::RefreshClick(int refreshTime) {
    for (std::size_t i = 0; i < kRefreshChoices.size(); ++i)
        refreshRadios_[i]->SetChecked(kRefreshChoices[i].value == refreshTime);
    settings_.RefreshTime = refreshTime;
}

void OptionsWindow::StartupClick() {
    settings_.StartUp = startupSwitch_->Checked();
}

void OptionsWindow::OkClick() {
    hide();
    // The choices are kept at once: a crash, a kill or a power cut later loses none of them.
    if (hooks_.SaveSettings)
        Reporting(hooks_.SaveSettings);
    // The user asked for it: the wallpaper is set again even if nothing changed, which also
    // brings it back after another program replaced it.
    if (hooks_.ComposeWallpaper)
        Reporting([this] { hooks_.ComposeWallpaper(settings_.Layout, true); });
}

void OptionsWindow::SlotPrevClick(int slot) {
    StepSlot(slot, false);
}

void OptionsWindow::SlotNextClick(int slot) {
    StepSlot(slot, true);
}

void OptionsWindow::StepSlot(int slot, bool next) {
    const int element = SlotElement(settings_.Layout, slot);
    if (element < 0)
        return;
    // Enabled again by the completion of the slot's download.
    SetSlotArrowsEnabled(slot, false);
    // Cameras that have given no picture for long are passed over.
    const int index = StepWebcam(
        catalogue_, settings_.SlotWebcam[element], settings_.SlotCategory[element],
        next ? StepDirection::Next : StepDirection::Previous, health_.MarkedRows(catalogue_));
    // Also when the category holds no row and the index stayed: the download ends the step
    // and enables the arrows again.
    const int row = hooks_.PickWebcam ? hooks_.PickWebcam(settings_.Layout, slot, index) : -1;
    if (row >= 0)
        SetWebcamCaption(slot, QString::fromStdString(catalogue_.Caption(row)));
}

void OptionsWindow::HomePageClick() {
    if (links_.HomePageAddress.isEmpty())
        ShowAboutBox(this, QString::fromStdString(settings_.DataFolder));
    else
        OpenWebPage(links_.HomePageAddress);
}

void OptionsWindow::LikeClick() {
    OpenWebPage(links_.LikePageAddress);
}

// ---- Tooltips ----

QString OptionsWindow::SlotToolTip(int slot) const {
    const int layout = settings_.Layout;
    const int element = SlotElement(layout, slot);
    if (element < 0)
        return {};
    QStringList lines;
    const WebcamRecord& row =
        catalogue_.Row(SafeWebcamIndex(catalogue_, settings_.SlotWebcam[element]));
    lines << QString::fromStdString(CaptionOf(row));
    if (!row.Operator.empty())
        lines << QStringLiteral("Picture by %1").arg(QString::fromStdString(row.Operator));
    // A downloaded picture keeps the time it was written: when it was last downloaded.
    const QFileInfo cached(
        QString::fromStdString(SlotPictureFile(settings_.DataFolder, layout, slot)));
    if (cached.exists() && cached.size() > 0)
        lines << QStringLiteral("Downloaded %1")
                     .arg(QLocale().toString(cached.lastModified(), QLocale::ShortFormat));
    else
        lines << QStringLiteral("Not downloaded yet");
    const SlotStatus* status = hooks_.StatusOf ? hooks_.StatusOf(layout, slot) : nullptr;
    if (status && status->LastFailed)
        lines << QStringLiteral("Latest download failed: %1")
                     .arg(QString::fromStdString(status->Failure));
    if (const auto since = health_.MarkedSince(row.Index, row.PictureUrl)) {
        QString mark = QString::fromStdString(NoPictureSinceText(*since));
        mark[0] = mark[0].toUpper();
        lines << mark;
    }
    return lines.join(QLatin1Char('\n'));
}

bool OptionsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* picture = qobject_cast<SlotPicture*>(watched);
        if (picture) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                               SlotToolTip(picture->property(TagProperty).toInt()), picture);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- RefreshView ----

bool OptionsWindow::IsWindowOnScreen() const {
    // Minimised (the only way out of sight without a tray host), or not exposed: unmapped by
    // the window manager, as on another desktop.
    if (!isVisible() || isMinimized())
        return false;
    const QWindow* handle = windowHandle();
    return !handle || handle->isExposed();
}

void OptionsWindow::SlotDownloadStarted(int layout, int slot, DownloadReason reason) {
    if (layout != previewLayout_)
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
    if (layout != previewLayout_ || !isVisible())
        return; // showing the window loads the cached pictures
    if (At(slotPictures_, slot) && !LoadSlotPicture(slot, file))
        ShowWebPlaceholder(slot);
}

void OptionsWindow::SlotDownloadFailed(int layout, int slot, bool olderPictureKept) {
    EndSlotDownload(layout, slot);
    // The slot's last good picture stays in the preview, as on the wallpaper; only a slot that
    // never had one shows the placeholder.
    if (layout == previewLayout_ && !olderPictureKept)
        ShowWebPlaceholder(slot);
}

void OptionsWindow::EndSlotDownload(int layout, int slot) {
    if (layout == previewLayout_)
        SetSlotArrowsEnabled(slot, true);
    if (slot >= 1 && slot <= kMaxSlotCount && loaderLayouts_[std::size_t(slot)] == layout)
        FreeSlotLoader(slot);
}

void OptionsWindow::ShowSlotLoader(int slot) {
    SlotPicture* picture = At(slotPictures_, slot);
    if (!picture)
        return;
    loaderLayouts_[std::size_t(slot)] = previewLayout_;
    LoaderAnimation*& loader = slotLoaders_[slot];
    if (!loader)
        loader = new LoaderAnimation(previewPanel_);
    loader->move(PreviewGeometry(previewLayout_, slot).loader);
    loader->show();
    loader->raise();
}

void OptionsWindow::FreeSlotLoader(int slot) {
    if (slot >= 1 && slot <= kMaxSlotCount) {
        delete slotLoaders_[slot];
        slotLoaders_[slot] = nullptr;
    }
}

void OptionsWindow::SetSlotArrowsEnabled(int slot, bool enabled) {
    if (QToolButton* arrow = At(slotPrevButtons_, slot))
        arrow->setEnabled(enabled);
    if (QToolButton* arrow = At(slotNextButtons_, slot))
        arrow->setEnabled(enabled);
}

bool OptionsWindow::LoadSlotPicture(int slot, const std::string& file) {
    SlotPicture* picture = At(slotPictures_, slot);
    if (!picture)
        return false;
    // Decoded straight to the box's device pixels: libjpeg's scaled decoding does most of
    // the reduction, so a 4K picture never exists in memory at full size.
    const qreal ratio = picture->devicePixelRatioF();
    // Only a regular file is opened (a FIFO would hang the window), and a picture larger than
    // the composer decodes is refused from its header, as it is there.
    const RegularFile cached = OpenRegularFile(file);
    QFile device;
    if (!cached.fd ||
        !device.open(cached.fd.Get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return false;
    QImageReader reader(&device, "jpeg");
    const QSize size = reader.size();
    if (!size.isValid() || JpegLimits::TooLarge(size.width(), size.height()))
        return false;
    reader.setScaledSize(picture->size() * ratio);
    QImage image = reader.read();
    if (image.isNull())
        return false;
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(ratio);
    picture->SetPicture(pixmap);
    return true;
}

void OptionsWindow::ShowWebPlaceholder(int slot) {
    if (SlotPicture* picture = At(slotPictures_, slot))
        picture->SetPicture(placeholder_);
}

} // namespace orvenda
