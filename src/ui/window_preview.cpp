/*
 * Builds the preview controls of one layout and keeps each slot's cell in step with its download
 * and its picture. Build throws the old controls away and makes new ones, while loaders live on
 * across it, each with the layout it was last shown for. What an empty cell shows depends on its
 * empty_ flag and on whether its loader belongs to layout_, so ShowLoader, FreeLoader and
 * ShowPlaceholder update that state first and then call ShowEmptyCell. Arrow clicks leave as the
 * ArrowClicked signal.
 */
#include "ui/window_preview.h"

#include "catalogue/webcam_table.h"
#include "controls/category_label.h"
#include "controls/loader_animation.h"
#include "controls/slot_picture.h"
#include "ui/preview_layout.h"
#include "ui/webcam_menus.h"
#include "ui/window_style.h"

#include <QFrame>
#include <QIcon>
#include <QToolButton>

namespace orvenda {

namespace {

// Gives null both for a slot number outside 1..kMaxSlotCount and for a slot without such a
// control, so callers need a single null test and may pass a slot the present layout lacks.
template <class T> T* At(const WindowPreview::SlotArray<T>& entries, int slot) {
    return slot >= 1 && slot <= kMaxSlotCount ? entries[std::size_t(slot)] : nullptr;
}

// Deletes at once rather than through the event loop, so it must not run inside an event handler
// of one of these controls. The entries become null, which is how At later tells that the control
// is gone.
template <class T> void DestroyAll(WindowPreview::SlotArray<T>& entries) {
    for (T*& entry : entries) {
        delete entry;
        entry = nullptr;
    }
}

} // namespace

WindowPreview::WindowPreview(QFrame* panel) : QObject(panel), panel_(panel) {
    const qreal ratio = panel->devicePixelRatioF();
    placeholder_ = Resource("no_picture", ratio);
    leftArrow_ = Resource("arrow_left", ratio);
    rightArrow_ = Resource("arrow_right", ratio);
}

// No control is deleted here: they are children of the panel, as this object is, and go with it.
WindowPreview::~WindowPreview() = default;

void WindowPreview::Clear() {
    // Loaders stay: a download still running keeps its loader until it completes.
    DestroyAll(frames_);
    DestroyAll(pictures_);
    DestroyAll(categoryLabels_);
    DestroyAll(captionLabels_);
    DestroyAll(prevButtons_);
    DestroyAll(nextButtons_);
}

void WindowPreview::Build(int layout, WebcamMenus* menus, QObject* toolTips) {
    Clear();
    // Set before the pictures are made, since ShowEmptyCell compares it with the loader's layout.
    // An unknown layout is kept as 0, and the panel then stays empty.
    layout_ = SlotCountOf(layout) > 0 ? layout : 0;
    const WallpaperLayout* row = FindLayout(layout);
    if (!row)
        return;
    const int count = row->SlotCount();
    // The frame of this layout alone: the others' artwork is not kept meanwhile.
    const QPixmap frame = Resource(row->framePicture, panel_->devicePixelRatioF());
    // Created bottom to top: frames, pictures, category labels, captions, arrows.
    for (int k = 1; k <= count; ++k) {
        auto* label = new QLabel(panel_);
        label->setPixmap(frame);
        label->setGeometry(PreviewGeometry(layout, k).frame);
        label->show();
        frames_[k] = label;
    }
    for (int k = 1; k <= count; ++k) {
        auto* picture = new SlotPicture(panel_);
        picture->setProperty(kSlotProperty, k);
        picture->setGeometry(PreviewGeometry(layout, k).picture);
        if (PreviewShowsHandCursor(layout))
            picture->setCursor(Qt::PointingHandCursor);
        picture->installEventFilter(toolTips);
        if (menus)
            menus->AttachWebcamMenu(picture);
        picture->show();
        pictures_[k] = picture;
        // The flag and the entry in pictures_ must both be set by now: ShowEmptyCell does nothing
        // without them.
        empty_[std::size_t(k)] = true;
        ShowEmptyCell(k);
    }
    for (int k = 1; k <= count; ++k) {
        auto* label = new CategoryLabel(QString(), panel_);
        label->setObjectName(QStringLiteral("SlotCategoryLabel"));
        label->setFont(UiFont(11, true));
        SetTextColour(label, kCaptionColour);
        label->move(PreviewGeometry(layout, k).category);
        label->setProperty(kSlotProperty, k);
        label->setCursor(Qt::PointingHandCursor);
        if (menus)
            menus->AttachCategoryMenu(label);
        label->show();
        categoryLabels_[k] = label;
        // A starting text until the slot's own category is set; the call also gives the label its
        // size, as only its position was set above.
        SetCategoryCaption(k, CategoryText(static_cast<int>(Category::All)));
    }
    for (int k = 1; k <= count; ++k) {
        const QRect where = PreviewGeometry(layout, k).caption;
        // A width of 0 marks a layout without webcam captions; the entry stays null from Clear,
        // and SetWebcamCaption checks for that.
        if (where.width() == 0)
            continue;
        auto* label = new QLabel(panel_);
        label->setFont(UiFont(CaptionPixelSize(layout)));
        SetTextColour(label, kCaptionColour);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setGeometry(where.left(), where.top(), where.width(), label->fontMetrics().height());
        label->show();
        captionLabels_[k] = label;
    }
    for (int k = 1; k <= count; ++k) {
        const PreviewSlotGeometry g = PreviewGeometry(layout, k);
        for (const bool next : {false, true}) {
            auto* arrow = new QToolButton(panel_);
            arrow->setProperty(kSlotProperty, k);
            arrow->setAutoRaise(true); // flat
            arrow->setIcon(QIcon(next ? rightArrow_ : leftArrow_));
            // In device-independent pixels: a glyph 40 pixels wide with a ratio of 2 gives an icon
            // width of 20. Both arrows take the left one's size.
            arrow->setIconSize(leftArrow_.deviceIndependentSize().toSize());
            arrow->setGeometry(next ? g.next : g.previous);
            arrow->setAccessibleName(
                (next ? tr("Next webcam for picture %1") : tr("Previous webcam for picture %1"))
                    .arg(k));
            connect(arrow, &QToolButton::clicked, this,
                    [this, k, next] { Q_EMIT ArrowClicked(k, next); });
            arrow->show();
            (next ? nextButtons_ : prevButtons_)[k] = arrow;
        }
    }
    // The keyboard goes through the slots one by one: picture, category, arrows.
    QWidget* before = nullptr;
    for (int k = 1; k <= count; ++k)
        for (QWidget* control :
             {static_cast<QWidget*>(pictures_[k]), static_cast<QWidget*>(categoryLabels_[k]),
              static_cast<QWidget*>(prevButtons_[k]), static_cast<QWidget*>(nextButtons_[k])}) {
            // Left alone, the Tab key would follow the order of creation: all pictures, then all
            // category labels, then the arrows. Linking each control to the one before also joins
            // slot 1's next arrow to slot 2's picture.
            if (before)
                QWidget::setTabOrder(before, control);
            before = control;
        }
}

void WindowPreview::SetWebcamCaption(int slot, const QString& caption) {
    // Every layout names the slot's webcam on its picture; layout 9 has no caption label.
    if (SlotPicture* picture = At(pictures_, slot))
        picture->setAccessibleName(tr("Picture %1: %2").arg(slot).arg(caption));
    QLabel* label = At(captionLabels_, slot);
    if (!label)
        return;
    // Too long for its width: shortened with an ellipsis, the whole caption as the tooltip.
    label->setText(label->fontMetrics().elidedText(caption, Qt::ElideRight, label->width()));
    label->setToolTip(caption);
}

void WindowPreview::SetCategoryCaption(int slot, const QString& caption) {
    if (QLabel* label = At(categoryLabels_, slot)) {
        label->setText(caption);
        label->setAccessibleName(tr("Category of picture %1: %2").arg(slot).arg(caption));
        label->adjustSize();
    }
}

void WindowPreview::ShowLoader(int slot) {
    SlotPicture* picture = At(pictures_, slot);
    if (!picture)
        return;
    // A reference, so that a new loader lands in the array. One left from another layout is used
    // again and moved to this layout's place.
    LoaderAnimation*& loader = loaders_[slot];
    if (!loader)
        loader = new LoaderAnimation(panel_);
    loaderLayouts_[std::size_t(slot)] = layout_;
    loader->move(PreviewGeometry(layout_, slot).loader);
    loader->show();
    // A loader kept across Build lies below the controls created after it, and would be hidden by
    // them.
    loader->raise();
    ShowEmptyCell(slot);
}

void WindowPreview::FreeLoader(int slot) {
    // A slot without a loader is fine here, as deleting null does nothing. The loader goes before
    // ShowEmptyCell runs, or the cell would stay blank; a cell that has its picture by then keeps
    // it.
    if (slot >= 1 && slot <= kMaxSlotCount) {
        delete loaders_[slot];
        loaders_[slot] = nullptr;
        loaderLayouts_[std::size_t(slot)] = 0;
        ShowEmptyCell(slot);
    }
}

int WindowPreview::LoaderLayout(int slot) const {
    return At(loaders_, slot) ? loaderLayouts_[std::size_t(slot)] : 0;
}

void WindowPreview::SetArrowsEnabled(int slot, bool enabled) {
    if (QToolButton* arrow = At(prevButtons_, slot))
        arrow->setEnabled(enabled);
    if (QToolButton* arrow = At(nextButtons_, slot))
        arrow->setEnabled(enabled);
}

bool WindowPreview::HasPicture(int slot) const {
    return At(pictures_, slot) != nullptr;
}

bool WindowPreview::LoadPicture(int slot, const std::string& file) {
    SlotPicture* picture = At(pictures_, slot);
    if (!picture)
        return false;
    // Decoded straight to the box's device pixels: libjpeg's reduced decoding does most of
    // the reduction, so a 4K picture never exists in memory at full size.
    const qreal ratio = picture->devicePixelRatioF();
    // A box of 200 x 100 at a ratio of 2 is decoded for 400 x 200 pixels, and the ratio set on the
    // pixmap below brings it back to 200 x 100 on screen. When decoding fails, the cell and its
    // flag stay as they were, and the caller decides whether to call ShowPlaceholder.
    QImage image = decoder_.Decode(file, picture->size() * ratio);
    if (image.isNull())
        return false;
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(ratio);
    picture->SetPicture(pixmap);
    empty_[std::size_t(slot)] = false;
    return true;
}

void WindowPreview::ShowPlaceholder(int slot) {
    if (!At(pictures_, slot))
        return;
    empty_[std::size_t(slot)] = true;
    ShowEmptyCell(slot);
}

// Repaints only a cell marked empty, so it can be called after any change of loader. Say a loader
// was shown for layout 3: after Build(5) the cell shows the placeholder, and after Build(3) it is
// blank again while the loader lives.
void WindowPreview::ShowEmptyCell(int slot) {
    SlotPicture* picture = At(pictures_, slot);
    if (!picture || !empty_[std::size_t(slot)])
        return;
    // "No Image Available" under a turning loader would say two things at once: the cell
    // stays blank while its download runs and shows the placeholder once it has failed.
    picture->SetPicture(LoaderLayout(slot) == layout_ ? QPixmap() : placeholder_);
}

// The cells go blank but are not marked empty, so a download that ends meanwhile and frees its
// loader does not bring the placeholder back.
void WindowPreview::DropPictures() {
    for (SlotPicture* picture : pictures_)
        if (picture)
            picture->SetPicture(QPixmap());
    // Showing the window again loads every cell anew.
    empty_.fill(false);
}

} // namespace orvenda
