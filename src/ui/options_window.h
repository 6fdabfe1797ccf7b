#pragma once

#include "catalogue/wallpaper_layouts.h"
#include "engine/refresh_ports.h"
#include "settings/refresh_choices.h"
#include "ui/web_links.h"
#include "ui/window_errors.h"

#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>

class QFrame;
class QToolButton;

namespace orvenda {

class WebcamCatalogue;
class WebcamHealth;
struct Settings;
struct SlotStatus;
class PictureButton;
class LoaderAnimation;
class PictureRadio;
class PictureSwitch;
class WebcamMenus;
struct WebcamMenuHooks;

// A slot's picture in the preview: whatever it holds, stretched to its box, with the focus
// frame while it has the focus (it opens the webcam menu, also from the keyboard).
class SlotPicture : public QWidget {
    Q_OBJECT
public:
    explicit SlotPicture(QWidget* parent) : QWidget(parent) {}
    const QPixmap& Picture() const { return picture_; }
    void SetPicture(const QPixmap& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

// A slot's category caption; it opens the category menu, also from the keyboard, and shows
// the focus.
class CategoryLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A picture that acts on a left click (the home page and Like links).
class LinkPicture : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
Q_SIGNALS:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// What the window asks of the rest of the program.
struct WindowHooks {
    std::function<void()> StartRefreshRound;
    // The user picked catalogue row `row` for a slot of layout; returns the row kept, or -1.
    std::function<int(int layout, int slot, int row)> PickWebcam;
    // always: compose even when the pictures are those of the wallpaper already shown.
    std::function<void(int layout, bool always)> ComposeWallpaper;
    // What the latest download of a slot did, or null when unknown.
    std::function<const SlotStatus*(int layout, int slot)> StatusOf;
    // Writes the settings file and the autostart entry; throws when it cannot.
    std::function<void()> SaveSettings;
};

// The options window: the option controls at the left, the preview of the current layout at
// the right, the OK button and the two links at the bottom. It changes Settings in memory only.
class OptionsWindow final : public QWidget, public RefreshView {
    Q_OBJECT
public:
    // Preview arrays are indexed by slot number 1..kMaxSlotCount; entry 0 stays empty.
    template <class T> using SlotArray = std::array<T*, kMaxSlotCount + 1>;

    // catalogue and health must outlive the window.
    OptionsWindow(Settings& settings, const WebcamCatalogue& catalogue, const WebcamHealth& health,
                  QWidget* parent = nullptr, WebLinks links = BuiltWebLinks());
    ~OptionsWindow() override;

    void SetHooks(WindowHooks hooks) { hooks_ = std::move(hooks); }
    // The menus open from the slot pictures and category captions built from now on.
    void SetMenus(WebcamMenus* menus) { menus_ = menus; }

    // Start-up work of the window: whether it stays hidden when the event loop starts.
    void SetStartHidden(bool hide);
    bool ShowsAtStart() const { return showsAtStart_; }

    // The top-level handler for exceptions that escape event handlers: each is logged, and
    // one the user can act on is shown once (WindowErrors).
    void HandleException(const std::exception& e);
    const WindowErrors& Errors() const { return errors_; }

    // Shows Settings in the option controls and builds the preview of its layout; once at
    // start-up. Loads no pictures, starts no download.
    void ApplySettingsToWindow();
    void ShowLayoutPreview(int layout);
    void LoadPreviewPictures();
    // The layout the preview was last built for; 0 before the first build.
    int PreviewLayout() const { return previewLayout_; }

    // Captions written by the menus and the arrows. The webcam caption also names the slot's
    // picture (its accessible name), in every layout.
    void SetWebcamCaption(int slot, const QString& caption);
    void SetCategoryCaption(int slot, const QString& caption);
    // Points the menus' caption hooks at this window's caption labels.
    void AddCaptionHooks(WebcamMenuHooks& hooks);

    // Handlers of the option controls, the arrows and the links.
    void LayoutClick(int layout);
    void RefreshClick(int refreshTime);
    void StartupClick();
    void OkClick();
    void SlotPrevClick(int slot);
    void SlotNextClick(int slot);
    void HomePageClick();
    void LikeClick();

    // The slot picture's tooltip: webcam, its operator, time of the cached picture, latest
    // failure, and since when it has given no picture while it is marked.
    QString SlotToolTip(int slot) const;

    // RefreshView: each slot event as the preview shows it.
    bool IsWindowVisible() const override { return isVisible(); }
    bool IsWindowOnScreen() const override;
    void SlotDownloadStarted(int layout, int slot, DownloadReason reason) override;
    void SlotPictureArrived(int layout, int slot, const std::string& file) override;
    void SlotDownloadFailed(int layout, int slot, bool olderPictureKept) override;

    // The preview's parts of a slot of the layout shown; a slot it has not is ignored.
    void ShowSlotLoader(int slot);
    void FreeSlotLoader(int slot);
    void SetSlotArrowsEnabled(int slot, bool enabled);
    // Shows file in the slot's preview; false when it cannot be decoded.
    bool LoadSlotPicture(int slot, const std::string& file);
    // Shows the "picture unavailable" placeholder in the slot's preview.
    void ShowWebPlaceholder(int slot);

    // Controls, for the program and for tests.
    QWidget* OptionsPanel() const { return optionsPanel_; }
    QWidget* BottomBar() const { return bottomBar_; }
    QFrame* PreviewPanel() const { return previewPanel_; }
    QLabel* PreviewBackground() const { return previewBackground_; }
    PictureRadio* LayoutRadio(int layout) const;
    PictureRadio* RefreshRadio(int refreshTime) const;
    PictureSwitch* StartupSwitch() const { return startupSwitch_; }
    PictureButton* OkButton() const { return okButton_; }
    LinkPicture* HomePageLink() const { return homePageLink_; }
    LinkPicture* LikeLink() const { return likeLink_; }
    const QPixmap& PlaceholderPicture() const { return placeholder_; }

    const SlotArray<QLabel>& SlotFrames() const { return slotFrames_; }
    const SlotArray<SlotPicture>& SlotPictures() const { return slotPictures_; }
    const SlotArray<QLabel>& SlotCategoryLabels() const { return slotCategoryLabels_; }
    const SlotArray<QLabel>& SlotCaptionLabels() const { return slotCaptionLabels_; }
    const SlotArray<QToolButton>& SlotPrevButtons() const { return slotPrevButtons_; }
    const SlotArray<QToolButton>& SlotNextButtons() const { return slotNextButtons_; }
    const SlotArray<LoaderAnimation>& SlotLoaders() const { return slotLoaders_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLeftPanel();
    void BuildBottomBar();
    void ClearPreview();
    void BuildPreview(int layout);
    void FormShow();
    void FormHide();
    void StepSlot(int slot, bool next);
    // The arrows and the loader of a slot whose download ended.
    void EndSlotDownload(int layout, int slot);
    // Runs step; an exception it throws goes to HandleException.
    void Reporting(const std::function<void()>& step);

    Settings& settings_;
    const WebcamCatalogue& catalogue_;
    const WebcamHealth& health_;
    WebLinks links_;
    WindowHooks hooks_;
    WebcamMenus* menus_ = nullptr;

    QWidget* optionsPanel_ = nullptr;
    QWidget* bottomBar_ = nullptr;
    QFrame* previewPanel_ = nullptr;
    QLabel* previewBackground_ = nullptr;
    std::array<PictureRadio*, kWallpaperLayouts.size()> layoutRadios_{}; // in table order
    std::array<PictureRadio*, kRefreshChoices.size()> refreshRadios_{};  // in table order
    PictureSwitch* startupSwitch_ = nullptr;
    PictureButton* okButton_ = nullptr;
    LinkPicture* homePageLink_ = nullptr;
    LinkPicture* likeLink_ = nullptr;

    // Pictures only the code uses (frames, placeholder, arrow glyphs).
    std::array<QPixmap, kWallpaperLayouts.size()> framePictures_; // in table order
    QPixmap placeholder_, leftArrow_, rightArrow_;

    SlotArray<QLabel> slotFrames_{};
    SlotArray<SlotPicture> slotPictures_{};
    SlotArray<QLabel> slotCategoryLabels_{};
    SlotArray<QLabel> slotCaptionLabels_{};
    SlotArray<QToolButton> slotPrevButtons_{};
    SlotArray<QToolButton> slotNextButtons_{};
    SlotArray<LoaderAnimation> slotLoaders_{};
    // The layout each loader was shown for: it may outlive a change of layout, and goes only
    // with the end of a download of that layout.
    std::array<int, kMaxSlotCount + 1> loaderLayouts_{};
    int previewLayout_ = 0;

    WindowErrors errors_;
    bool showsAtStart_ = true;
};

} // namespace orvenda
