#pragma once

#include "catalogue/wallpaper_layouts.h"
#include "ui/preview_picture.h"

#include <QObject>
#include <QPixmap>

#include <array>
#include <string>

class QFrame;
class QLabel;
class QToolButton;

namespace orvenda {

class LoaderAnimation;
class SlotPicture;
class WebcamMenus;

// The preview grid of one layout on the options window's preview panel: for each slot its
// frame, picture, category caption, webcam caption, arrows and loader.
class WindowPreview final : public QObject {
    Q_OBJECT
public:
    // Indexed by slot number 1..kMaxSlotCount; entry 0 stays empty.
    template <class T> using SlotArray = std::array<T*, kMaxSlotCount + 1>;

    // The controls are children of panel, their pictures drawn for its density.
    explicit WindowPreview(QFrame* panel);
    ~WindowPreview() override;

    // Replaces the grid by the one of layout, every picture showing the placeholder (blank under
    // a loader of this layout); an unknown layout leaves the panel empty. The menus (when set)
    // open from the new pictures and category captions; toolTips filters the pictures' events
    // to show their tooltips.
    void Build(int layout, WebcamMenus* menus, QObject* toolTips);
    // The layout the grid was last built for; 0 before the first build.
    int Layout() const { return layout_; }

    // The webcam caption also names the slot's picture (its accessible name), in every layout.
    void SetWebcamCaption(int slot, const QString& caption);
    void SetCategoryCaption(int slot, const QString& caption);

    void ShowLoader(int slot);
    void FreeLoader(int slot);
    // The layout the slot's loader was shown for, 0 when it has none: a loader outlives a
    // change of layout while its download runs.
    int LoaderLayout(int slot) const;
    void SetArrowsEnabled(int slot, bool enabled);
    bool HasPicture(int slot) const;
    // Shows the cached picture file in the slot; false when there is no such slot or the file
    // gives no picture.
    bool LoadPicture(int slot, const std::string& file);
    // The slot has no picture: the placeholder, or a blank cell while the slot's loader turns.
    void ShowPlaceholder(int slot);
    // Lets go of every decoded picture, for as long as the window is hidden.
    void DropPictures();

    const QPixmap& Placeholder() const { return placeholder_; }
    const SlotArray<QLabel>& Frames() const { return frames_; }
    const SlotArray<SlotPicture>& Pictures() const { return pictures_; }
    const SlotArray<QLabel>& CategoryLabels() const { return categoryLabels_; }
    const SlotArray<QLabel>& CaptionLabels() const { return captionLabels_; }
    const SlotArray<QToolButton>& PrevButtons() const { return prevButtons_; }
    const SlotArray<QToolButton>& NextButtons() const { return nextButtons_; }
    const SlotArray<LoaderAnimation>& Loaders() const { return loaders_; }

Q_SIGNALS:
    void ArrowClicked(int slot, bool next);

private:
    void Clear();
    void ShowEmptyCell(int slot);

    QFrame* panel_;
    PreviewPictureDecoder decoder_;
    // Pictures only the code uses (frames, placeholder, arrow glyphs).
    QPixmap placeholder_, leftArrow_, rightArrow_;

    SlotArray<QLabel> frames_{};
    SlotArray<SlotPicture> pictures_{};
    SlotArray<QLabel> categoryLabels_{};
    SlotArray<QLabel> captionLabels_{};
    SlotArray<QToolButton> prevButtons_{};
    SlotArray<QToolButton> nextButtons_{};
    SlotArray<LoaderAnimation> loaders_{};
    std::array<int, kMaxSlotCount + 1> loaderLayouts_{};
    // Cells that have no picture of their own.
    std::array<bool, kMaxSlotCount + 1> empty_{};
    int layout_ = 0;
};

} // namespace orvenda
