/*
 * Builds the options window from child widgets at fixed positions and ties them to the shared
 * Settings. A click on an option is written to Settings in memory before any hook is called, and
 * an unset hook is skipped. The preview lives in arrays indexed by slot number that are destroyed
 * and rebuilt for a new layout, so code that arrives later with a slot number has to cope with a
 * missing box. Pictures are read from the cached files when the window is shown and dropped when
 * it hides. Until ApplySettingsToWindow or ShowLayoutPreview has run, there are no boxes to fill.
 */
#include "ui/tfrm_webcam.h"

#include "catalogue/webcam_step.h"
#include "catalogue/webcam_table.h"
#include "controls/png_button.h"
#include "controls/png_loader.h"
#include "controls/png_radio.h"
#include "controls/png_switch.h"
#include "engine/refresh_engine.h"
#include "platform/data_files.h"
#include "platform/file_io.h"
#include "settings/settings.h"
#include "ui/preview_layout.h"
#include "ui/webcam_menus.h"
#include "wallpaper/jpeg_decoder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>

#include <cstring>

namespace orvenda {

namespace {

// AppException compares this with what() character by character, so a different spelling on either
// side would silently end the repaint.
constexpr const char* kJpegError61 = "JPEG error #61";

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

// Position i here belongs to radPics_[i], and position i of kRefreshTimes to radRefreshes_[i];
// reordering one without the other would tick the wrong button. The refresh numbers are setting
// values, not the durations on the labels: 3 is offered as "1min" and 10 as "3min".
constexpr int kLayouts[3] = {1, 4, 9};
constexpr int kRefreshTimes[4] = {1, 3, 10, 30};

// An embedded picture at the density of the screen (its "@2x" variant above a ratio of 1); a
// missing one would be a build fault, so it is reported.
QPixmap Resource(const char* name, qreal devicePixelRatio) {
    const QString path = QStringLiteral(":/") + QLatin1String(name);
    // DensityVariant may hand back the path unchanged. Only when it chose another file is the
    // ratio set to 2, which makes a picture of 356 pixels count as 178 wide in the layout, the
    // same room as the plain one takes.
    const QString chosen = PngPicture::DensityVariant(path, devicePixelRatio);
    QPixmap pixmap(chosen);
    if (pixmap.isNull())
        qWarning("embedded picture %s is missing", name);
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
    // A plain child widget does not paint its palette background by itself; without this the
    // colour set above would not show.
    widget->setAutoFillBackground(true);
}

// A transparent label that takes the size of its text.
QLabel* AddLabel(QWidget* parent, const char* name, QPoint at, const QString& text, QFont font,
                 const QColor* colour = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    if (colour)
        SetTextColour(label, *colour);
    label->move(at);
    // No layout manager sizes these labels, so without this the label would keep a default size
    // unrelated to its text.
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
    // The size in layout units, not in pixels, so that a double-density picture covers the same
    // area as the plain one.
    image->resize(picture.deviceIndependentSize().toSize());
    return image;
}

// Gives null both for a number outside 1..9 and for a slot the current preview has not built, so
// callers need one test for the two cases. Entry 0 is never handed out.
template <class T> T* At(const std::array<T*, 10>& entries, int slot) {
    return slot >= 1 && slot <= 9 ? entries[slot] : nullptr;
}

// Deleting a child widget also takes it out of its parent, so the panel will not delete it again.
// The entries are set to null because At reports a slot as missing by that; deleting an entry that
// is already null does nothing.
template <class T> void DestroyAll(std::array<T*, 10>& entries) {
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

void SlotPicture::paintEvent(QPaintEvent*) {
    // A null picture is the state FormHide leaves behind: nothing is drawn and the panel shows
    // through.
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), picture_); // stretched, aspect ratio not kept
}

void LinkPicture::mouseReleaseEvent(QMouseEvent* event) {
    // Acts on the release and only inside the picture, so a press that is dragged off before
    // letting go does nothing, as with a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT Clicked();
}

TfrmWebcam::TfrmWebcam(Settings& settings, QWidget* parent, WebLinks links)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      settings_(settings), links_(std::move(links)) {
    setObjectName(QStringLiteral("frmWebcam"));
    setWindowTitle(QStringLiteral("Orvenda " ORVENDA_VERSION));
    // The panels are placed in fixed coordinates that add up to this size: 161 + 623 = 784 across,
    // and 456 + 56 = 512 down. A change to one panel has to be carried through to its neighbour
    // and to this line.
    setFixedSize(784, 512);
    setWindowIcon(QIcon(QStringLiteral(":/ICON")));
    setFont(UiFont(11));
    SetBackground(this, palette().color(QPalette::Button));
    // Only X11 lets a program place its own window; elsewhere the desktop decides.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        move(396, 256);

    // Kept as members because BuildPreview uses them again at every rebuild. The density is the
    // one the window has at this moment; they are not loaded again later.
    imgFrame1_ = Resource("FRAME1", devicePixelRatioF());
    imgFrame4_ = Resource("FRAME4", devicePixelRatioF());
    imgFrame9_ = Resource("FRAME9", devicePixelRatioF());
    imgWeb_ = Resource("WEB", devicePixelRatioF());
    imgLeft_ = Resource("ARROWLEFT", devicePixelRatioF());
    imgRight_ = Resource("ARROWRIGHT", devicePixelRatioF());

    BuildLeftPanel();
    BuildBottomBar();

    pnWallpaper_ = new QFrame(this);
    pnWallpaper_->setObjectName(QStringLiteral("pnWallpaper"));
    pnWallpaper_->setGeometry(161, 0, 623, 456);
    // Background 630 wide on a 623-wide panel: its right edge is cut, never stretched.
    image2_ =
        AddPicture(pnWallpaper_, "Image2", {0, 0}, Resource("BACKGROUND", devicePixelRatioF()));

    timerWallpaper_.setInterval(1000);
    connect(&timerWallpaper_, &QTimer::timeout, this, &TfrmWebcam::TimerWallpaperTimer);
    // Runs from here on, whether the window is visible or not. Ticks before SetTimerHandler is
    // called find onTick_ empty and do nothing.
    timerWallpaper_.start();
}

TfrmWebcam::~TfrmWebcam() = default;

void TfrmWebcam::BuildLeftPanel() {
    pnLeft_ = new QWidget(this);
    pnLeft_->setObjectName(QStringLiteral("pnLeft"));
    pnLeft_->setGeometry(0, 0, 161, 456);
    SetBackground(pnLeft_, kPanelColour);

    AddPicture(pnLeft_, "Image1", {0, 0}, Resource("HEADER", devicePixelRatioF()));
    const QColor white(Qt::white);
    // The shadow has to be created before the white text: siblings stack in order of creation, so
    // the copy one pixel to the right and down ends up underneath.
    AddLabel(pnLeft_, "lbOptions2", {9, 7}, QStringLiteral("Options"), UiFont(15, true),
             &kShadowColour);
    AddLabel(pnLeft_, "lbOptions", {8, 6}, QStringLiteral("Options"), UiFont(15, true), &white);

    AddLabel(pnLeft_, "lbNumber", {8, 40}, QStringLiteral("Number of pictures"), UiFont(13, true),
             &kCaptionColour);
    const char* layoutNames[3] = {"radPic1", "radPic4", "radPic9"};
    const char* layoutLabels[3] = {"lb1pic", "lb4pic", "lb9pic"};
    for (int i = 0; i < 3; ++i) {
        const int layout = kLayouts[i];
        auto* radio = new TPngRadio(pnLeft_);
        radio->setObjectName(QLatin1String(layoutNames[i]));
        radio->move(56 * i, 56);
        radio->setAccessibleName(layout == 1 ? QStringLiteral("1 picture")
                                             : QStringLiteral("%1 pictures").arg(layout));
        // layout is captured by value since the loop variable is gone by the time of the click.
        // The handler sets the checked state of all three buttons itself, which keeps one of them
        // on at a time.
        connect(radio, &TPngRadio::OnClick, this, [this, layout] { radPicClick(layout); });
        radPics_[i] = radio;
        AddLabel(pnLeft_, layoutLabels[i], {20 + 56 * i, 97}, QString::number(layout), UiFont(13));
    }

    AddLabel(pnLeft_, "lbRefreshTime", {8, 144}, QStringLiteral("Refresh time"), UiFont(13, true),
             &kCaptionColour);
    const struct {
        const char* radio;
        int left;
        const char* label;
        int labelLeft;
        const char* text;
        const char* spoken;
    } refresh[4] = {
        {"radRefresh1", 0, "Label1", 2, "10sec", "Refresh every 10 seconds"},
        {"radRefresh3", 37, "Label2", 46, "1min", "Refresh every minute"},
        {"radRefresh10", 74, "Label3", 84, "3min", "Refresh every 3 minutes"},
        {"radRefresh30", 111, "Label4", 121, "10min", "Refresh every 10 minutes"},
    };
    for (int i = 0; i < 4; ++i) {
        const int refreshTime = kRefreshTimes[i];
        auto* radio = new TPngRadio(pnLeft_);
        radio->setObjectName(QLatin1String(refresh[i].radio));
        radio->move(refresh[i].left, 160);
        radio->setAccessibleName(QLatin1String(refresh[i].spoken));
        connect(radio, &TPngRadio::OnClick, this,
                [this, refreshTime] { radRefreshClick(refreshTime); });
        radRefreshes_[i] = radio;
        AddLabel(pnLeft_, refresh[i].label, {refresh[i].labelLeft, 201},
                 QLatin1String(refresh[i].text), UiFont(11));
    }

    AddLabel(pnLeft_, "Label5", {8, 248}, QStringLiteral("Run on startup"), UiFont(13, true),
             &kCaptionColour);
    radStartup_ = new TPngSwitch(pnLeft_);
    radStartup_->setObjectName(QStringLiteral("radStartup"));
    radStartup_->move(16, 272);
    radStartup_->setAccessibleName(QStringLiteral("Run on startup"));
    connect(radStartup_, &TPngSwitch::OnClick, this, &TfrmWebcam::radStartupClick);

    // Sits in the last pixel column of the 161-wide panel. The height of 460 exceeds the panel's
    // 456 and is clipped there, as the 785-wide Shape1 is clipped in the bottom bar.
    AddLine(pnLeft_, "Shape2", {160, 0, 1, 460});
}

void TfrmWebcam::BuildBottomBar() {
    pnBottom_ = new QWidget(this);
    pnBottom_->setObjectName(QStringLiteral("pnBottom"));
    pnBottom_->setGeometry(0, 456, 784, 56);
    SetBackground(pnBottom_, kPanelColour);

    AddLine(pnBottom_, "Shape1", {0, 0, 785, 1});
    bOK_ = new TPngButton(pnBottom_);
    bOK_->setObjectName(QStringLiteral("bOK"));
    bOK_->SetTypeButton(TTypeButton::pbOk);
    // The negative top puts the button's first 8 pixel rows outside the panel, where they are
    // clipped.
    bOK_->move(672, -8);
    bOK_->setAccessibleName(QStringLiteral("OK"));
    connect(bOK_, &TPngButton::OnClick, this, &TfrmWebcam::bOKClick);

    auto addLink = [this](const char* name, const char* picture, QRect where, const QString& tip) {
        auto* link = new LinkPicture(pnBottom_);
        link->setObjectName(QLatin1String(name));
        link->setPixmap(Resource(picture, devicePixelRatioF()));
        link->setGeometry(where);
        link->setCursor(Qt::PointingHandCursor);
        link->setToolTip(tip);
        return link;
    };
    // Without a home page address the picture opens the About box, so the tooltip follows the same
    // test as imgHomePageClick; the two have to stay in step.
    imgHomePage_ = addLink("imgHomePage", "HOMEPAGE", {8, 16, 178, 31},
                           links_.HomePageAddress.isEmpty() ? QStringLiteral("About Orvenda")
                                                            : links_.HomePageAddress);
    connect(imgHomePage_, &LinkPicture::Clicked, this, &TfrmWebcam::imgHomePageClick);
    imgLike_ = addLink("imgLike", "LIKE", {195, 20, 44, 20}, links_.LikePageAddress);
    // Hidden without an address, so no click can ask imgLikeClick to open an empty one.
    imgLike_->setVisible(!links_.LikePageAddress.isEmpty());
    connect(imgLike_, &LinkPicture::Clicked, this, &TfrmWebcam::imgLikeClick);
}

// Looks the button up by layout value, not by position: 4 finds radPics_[1]. A value that is not
// in kLayouts gives null, which the caller has to expect; radRefresh works the same way.
TPngRadio* TfrmWebcam::radPic(int layout) const {
    for (int i = 0; i < 3; ++i)
        if (kLayouts[i] == layout)
            return radPics_[i];
    return nullptr;
}

TPngRadio* TfrmWebcam::radRefresh(int refreshTime) const {
    for (int i = 0; i < 4; ++i)
        if (kRefreshTimes[i] == refreshTime)
            return radRefreshes_[i];
    return nullptr;
}

void TfrmWebcam::FormCreate(bool hide) {
    // Only remembers the choice. The window is neither shown nor hidden here; ShowMainForm hands
    // the answer to whoever starts the event loop.
    showMainForm_ = !hide;
}

void TfrmWebcam::AppException(const std::exception& e) {
    if (std::strcmp(e.what(), kJpegError61) == 0)
        pnWallpaper_->update();
}

void TfrmWebcam::TimerWallpaperTimer() {
    if (onTick_)
        onTick_();
}

void TfrmWebcam::ApplySettingsToWindow() {
    // Each button is compared with the setting, so a stored value that is not in the table leaves
    // the whole group unticked instead of picking a default.
    for (int i = 0; i < 3; ++i)
        radPics_[i]->SetChecked(kLayouts[i] == settings_.Frames);
    for (int i = 0; i < 4; ++i)
        radRefreshes_[i]->SetChecked(kRefreshTimes[i] == settings_.RefreshTime);
    radStartup_->SetChecked(settings_.StartUp);
    // A layout without slots builds nothing, and the preview stays as it was.
    if (SlotCountOf(settings_.Frames) > 0)
        ShowLayoutPreview(settings_.Frames);
}

// ---- Preview ----

void TfrmWebcam::ClearPreview() {
    // Loaders stay: a download still running keeps its loader until it completes.
    DestroyAll(slotFrames_);
    DestroyAll(slotPictures_);
    DestroyAll(slotCategoryLabels_);
    DestroyAll(slotCaptionLabels_);
    DestroyAll(slotPrevButtons_);
    DestroyAll(slotNextButtons_);
}

// Expects ClearPreview to have run: the array entries are overwritten without a look, and widgets
// from an earlier build would stay on the panel with no pointer left to remove them.
void TfrmWebcam::BuildPreview(int layout) {
    const int count = SlotCountOf(layout);
    const QPixmap& frame = layout == 1 ? imgFrame1_ : layout == 4 ? imgFrame4_ : imgFrame9_;
    // Created bottom to top: frames, pictures, category labels, captions, arrows.
    for (int k = 1; k <= count; ++k) {
        auto* label = new QLabel(pnWallpaper_);
        label->setPixmap(frame);
        label->setGeometry(PreviewGeometry(layout, k).frame);
        // A child added to a parent that is already visible stays hidden until it is shown, which
        // is the case when the layout is changed with the window open.
        label->show();
        slotFrames_[k] = label;
    }
    for (int k = 1; k <= count; ++k) {
        auto* picture = new SlotPicture(pnWallpaper_);
        // The slot number travels with the widget; eventFilter reads it back to know which slot's
        // tooltip to make.
        picture->setProperty(TagProperty, k);
        picture->setGeometry(PreviewGeometry(layout, k).picture);
        picture->SetPicture(imgWeb_);
        if (layout == 1)
            picture->setCursor(Qt::PointingHandCursor);
        picture->installEventFilter(this); // tooltip
        // Menus are attached only while the boxes are being built, so SetMenus has to come before
        // the first ApplySettingsToWindow for the first preview to have them.
        if (menus_)
            menus_->AttachWebcamMenu(picture);
        picture->show();
        slotPictures_[k] = picture;
    }
    for (int k = 1; k <= count; ++k) {
        auto* label =
            AddLabel(pnWallpaper_, "SlotCategoryLabel", PreviewGeometry(layout, k).category,
                     QStringLiteral("All category"), UiFont(11, true), &kCaptionColour);
        label->setProperty(TagProperty, k);
        label->setCursor(Qt::PointingHandCursor);
        if (menus_)
            menus_->AttachCategoryMenu(label);
        label->show();
        slotCategoryLabels_[k] = label;
    }
    for (int k = 1; k <= count; ++k) {
        const QRect where = PreviewGeometry(layout, k).caption;
        // A zero width means this slot has no caption in the layout. Its entry stays null, and
        // SetWebcamCaption then ignores the slot.
        if (where.width() == 0)
            continue;
        auto* label = new QLabel(pnWallpaper_);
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
            auto* arrow = new QToolButton(pnWallpaper_);
            arrow->setProperty(TagProperty, k);
            arrow->setAutoRaise(true); // flat
            arrow->setIcon(QIcon(next ? imgRight_ : imgLeft_));
            arrow->setIconSize(imgLeft_.deviceIndependentSize().toSize());
            arrow->setGeometry(next ? g.next : g.previous);
            arrow->setAccessibleName(next ? QStringLiteral("Next webcam")
                                          : QStringLiteral("Previous webcam"));
            // k and next are captured by value, since both change with the loops.
            connect(arrow, &QToolButton::clicked, this,
                    [this, k, next] { next ? SlotNextClick(k) : SlotPrevClick(k); });
            arrow->show();
            (next ? slotNextButtons_ : slotPrevButtons_)[k] = arrow;
        }
    }
}

void TfrmWebcam::ShowLayoutPreview(int layout) {
    ClearPreview();
    BuildPreview(layout);
    // Remembers what the boxes were really built for. ShowSlotLoader places its loader by this and
    // not by settings_.Frames.
    previewLayout_ = SlotCountOf(layout) > 0 ? layout : 0;
    for (int k = 1; k <= SlotCountOf(layout); ++k) {
        // SlotCategory and SlotWebcam are not indexed by slot number but by the element that
        // belongs to the pair of layout and slot.
        const int element = SlotElement(layout, k);
        SetCategoryCaption(
            k, QString::fromStdString(CategoryCaption(settings_.SlotCategory[element])));
        SetWebcamCaption(k, QString::fromStdString(WebcamCaption(settings_.SlotWebcam[element])));
    }
}

void TfrmWebcam::SetWebcamCaption(int slot, const QString& caption) {
    QLabel* label = At(slotCaptionLabels_, slot);
    if (!label)
        return;
    // Too long for its width: shortened with an ellipsis, the whole caption as the tooltip.
    label->setText(label->fontMetrics().elidedText(caption, Qt::ElideRight, label->width()));
    label->setToolTip(caption);
}

void TfrmWebcam::AddCaptionHooks(WebcamMenuHooks& hooks) {
    // Both hooks capture this window, so they must not be called once it is destroyed. The other
    // members of hooks are left as they are.
    hooks.SetWebcamCaption = [this](int slot, const QString& caption) {
        SetWebcamCaption(slot, caption);
    };
    hooks.SetCategoryCaption = [this](int slot, const QString& caption) {
        SetCategoryCaption(slot, caption);
    };
}

void TfrmWebcam::SetCategoryCaption(int slot, const QString& caption) {
    if (QLabel* label = At(slotCategoryLabels_, slot)) {
        label->setText(caption);
        // The label was sized for its former text; without this a longer category name would be
        // cut off.
        label->adjustSize();
    }
}

void TfrmWebcam::LoadPreviewPictures() {
    // Works from settings_.Frames, so the preview must already have been built for that layout. A
    // slot whose file cannot be loaded gets the placeholder, which also replaces the empty picture
    // left by FormHide.
    const int layout = settings_.Frames;
    for (int k = 1; k <= SlotCountOf(layout); ++k) {
        if (!At(slotPictures_, k))
            continue;
        if (!LoadSlotPicture(k, SlotPictureFile(settings_.DataFolder, layout, k)))
            ShowWebPlaceholder(k);
    }
}

void TfrmWebcam::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Brings back the pictures that FormHide dropped, from whatever the cached files hold now.
    FormShow();
}

void TfrmWebcam::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    FormHide();
}

void TfrmWebcam::FormShow() {
    LoadPreviewPictures();
}

// Only the pixmaps go. The boxes stay, so HasSlotPicture still answers true for a hidden window;
// IsWindowVisible is what tells the two states apart.
void TfrmWebcam::FormHide() {
    // No decoded pictures are kept while the window is hidden.
    for (SlotPicture* picture : slotPictures_)
        if (picture)
            picture->SetPicture(QPixmap());
}

// ---- Handlers ----

void TfrmWebcam::radPicClick(int layout) {
    for (int i = 0; i < 3; ++i)
        radPics_[i]->SetChecked(kLayouts[i] == layout);
    // Has to be set before the calls below, because LoadPreviewPictures reads the layout from
    // here. Going from 4 to 9 pictures with the old value still in place would fill only boxes 1
    // to 4, and with the files of the 4-picture layout.
    settings_.Frames = layout;
    ShowLayoutPreview(layout);
    LoadPreviewPictures();
    if (hooks_.StartRefreshRound)
        hooks_.StartRefreshRound();
    if (hooks_.ComposeWallpaper)
        hooks_.ComposeWallpaper(layout, false); // another layout is never the one shown
}

void TfrmWebcam::radRefreshClick(int refreshTime) {
    for (int i = 0; i < 4; ++i)
        radRefreshes_[i]->SetChecked(kRefreshTimes[i] == refreshTime);
    // Nothing is restarted here, and timerWallpaper_ keeps its one-second beat; the new value
    // counts from the next time the setting is read.
    settings_.RefreshTime = refreshTime;
}

void TfrmWebcam::radStartupClick() {
    // Copies the state the switch shows instead of flipping the setting, so the two cannot drift
    // apart.
    settings_.StartUp = radStartup_->Checked();
}

void TfrmWebcam::bOKClick() {
    // Hiding delivers the hide event at once, so FormHide has already dropped the preview pictures
    // when the wallpaper is composed.
    hide();
    // The user asked for it: the wallpaper is set again even if nothing changed, which also
    // brings it back after another program replaced it.
    if (hooks_.ComposeWallpaper)
        hooks_.ComposeWallpaper(settings_.Frames, true);
}

void TfrmWebcam::SlotPrevClick(int slot) {
    StepSlot(slot, false);
}

void TfrmWebcam::SlotNextClick(int slot) {
    StepSlot(slot, true);
}

void TfrmWebcam::StepSlot(int slot, bool next) {
    // A slot the current layout does not have is left alone before anything is changed, so its
    // arrows are not disabled with no download to enable them again.
    const int element = SlotElement(settings_.Frames, slot);
    if (element < 0)
        return;
    // Enabled again by the completion of the slot's download.
    SetSlotArrowsEnabled(slot, false);
    const int index = StepWebcam(settings_.SlotWebcam[element], settings_.SlotCategory[element],
                                 next ? StepDirection::Next : StepDirection::Previous);
    // Stored before the download is asked for. Until that completes, the tooltip already names the
    // new webcam while the picture and its time are still those of the cached file.
    settings_.SlotWebcam[element] = index;
    if (settings_.Frames == 1)
        SetWebcamCaption(1, QString::fromStdString(WebcamCaption(index)));
    // Also when the category holds no row and the index stayed: the download ends the step
    // and enables the arrows again.
    if (hooks_.DownloadSlot)
        hooks_.DownloadSlot(slot, index);
}

void TfrmWebcam::imgHomePageClick() {
    if (links_.HomePageAddress.isEmpty())
        ShowAboutBox(this, QString::fromStdString(settings_.DataFolder));
    else
        OpenWebPage(links_.HomePageAddress);
}

void TfrmWebcam::imgLikeClick() {
    OpenWebPage(links_.LikePageAddress);
}

// ---- Tooltips ----

QString TfrmWebcam::SlotToolTip(int slot) const {
    const int layout = settings_.Frames;
    const int element = SlotElement(layout, slot);
    if (element < 0)
        return {};
    QStringList lines;
    lines << QString::fromStdString(WebcamCaption(SafeWebcamIndex(settings_.SlotWebcam[element])));
    // A downloaded picture keeps the time it was written: when it was last downloaded.
    const QFileInfo cached(
        QString::fromStdString(SlotPictureFile(settings_.DataFolder, layout, slot)));
    // An empty file counts as no picture, so it does not produce a download time.
    if (cached.exists() && cached.size() > 0)
        lines << QStringLiteral("Downloaded %1")
                     .arg(QLocale().toString(cached.lastModified(), QLocale::ShortFormat));
    else
        lines << QStringLiteral("Not downloaded yet");
    // Null when no hook is set or nothing is known about the slot. The failure is added below the
    // time and does not replace it: an older picture can still be on screen after its latest
    // download failed.
    const SlotStatus* status = hooks_.StatusOf ? hooks_.StatusOf(layout, slot) : nullptr;
    if (status && status->LastFailed)
        lines << QStringLiteral("Latest download failed: %1")
                     .arg(QString::fromStdString(status->Failure));
    return lines.join(QLatin1Char('\n'));
}

bool TfrmWebcam::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* picture = qobject_cast<SlotPicture*>(watched);
        if (picture) {
            // The text is made at the moment of hovering, so it follows settings, file and status
            // without any update. For an empty text Qt shows no tooltip and hides a visible one.
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                               SlotToolTip(picture->property(TagProperty).toInt()), picture);
            // The event is used up here, so the widget's own tooltip handling does not run after
            // it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- RefreshView ----

void TfrmWebcam::ShowSlotLoader(int slot) {
    SlotPicture* picture = At(slotPictures_, slot);
    if (!picture)
        return;
    // A reference to the array entry, so that a new loader is stored in it. Loaders survive
    // ClearPreview; one left from the former layout is used again and only moved to its new place.
    TPngLoader*& loader = slotLoaders_[slot];
    if (!loader)
        loader = new TPngLoader(pnWallpaper_);
    loader->move(PreviewGeometry(previewLayout_, slot).loader);
    loader->show();
    // A reused loader is older than the boxes rebuilt since, and would otherwise lie beneath them.
    loader->raise();
}

void TfrmWebcam::FreeSlotLoader(int slot) {
    // Does not ask for a box, unlike ShowSlotLoader. If a download of slot 7 began in the
    // 9-picture layout and the user then changed to 4, its loader is still found and deleted here.
    // A slot without a loader is no problem either, as deleting null does nothing.
    if (slot >= 1 && slot <= 9) {
        delete slotLoaders_[slot];
        slotLoaders_[slot] = nullptr;
    }
}

void TfrmWebcam::SetSlotArrowsEnabled(int slot, bool enabled) {
    // A completion that arrives after a change of layout may name a slot without arrows, which is
    // then ignored. Rebuilt arrows start out enabled, whatever state the former ones had.
    if (QToolButton* arrow = At(slotPrevButtons_, slot))
        arrow->setEnabled(enabled);
    if (QToolButton* arrow = At(slotNextButtons_, slot))
        arrow->setEnabled(enabled);
}

bool TfrmWebcam::HasSlotPicture(int slot) const {
    return At(slotPictures_, slot) != nullptr;
}

bool TfrmWebcam::LoadSlotPicture(int slot, const std::string& file) {
    // Every way out with false leaves the box as it was; showing the placeholder instead is up to
    // the caller, as LoadPreviewPictures does.
    SlotPicture* picture = At(slotPictures_, slot);
    if (!picture)
        return false;
    // Decoded straight to the box's device pixels: libjpeg's scaled decoding does most of
    // the reduction, so a 4K picture never exists in memory at full size.
    const qreal ratio = picture->devicePixelRatioF();
    // Only a regular file is opened (a FIFO would hang the window), and a picture larger than
    // the composer decodes is refused from its header, as it is there.
    const RegularFile cached = OpenRegularFile(file);
    // Borrows the descriptor: with DontCloseHandle, QFile leaves it open and cached keeps it.
    // cached therefore has to live until the reader has finished.
    QFile device;
    if (!cached.fd ||
        !device.open(cached.fd.Get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return false;
    QImageReader reader(&device, "jpeg");
    const QSize size = reader.size();
    if (!size.isValid() || JpegLimits::TooLarge(size.width(), size.height()))
        return false;
    // The target is in device pixels: a box of 300 x 200 at a ratio of 1.5 is decoded to 450 x
    // 300. The aspect ratio is not kept, just as paintEvent stretches what it draws.
    reader.setScaledSize(picture->size() * ratio);
    QImage image = reader.read();
    if (image.isNull())
        return false;
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    // Turns the 450 x 300 pixels back into a picture of 300 x 200 layout units, the size of the
    // box, so painting does not have to scale it a second time.
    pixmap.setDevicePixelRatio(ratio);
    picture->SetPicture(pixmap);
    return true;
}

void TfrmWebcam::ShowWebPlaceholder(int slot) {
    // Copies of a QPixmap share their pixels, so nine boxes with the placeholder hold one picture
    // between them.
    if (SlotPicture* picture = At(slotPictures_, slot))
        picture->SetPicture(imgWeb_);
}

} // namespace orvenda
