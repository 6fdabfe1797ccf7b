#pragma once

#include "engine/refresh_ports.h"
#include "ui/web_links.h"

#include <QLabel>
#include <QPixmap>
#include <QTimer>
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
class TPngButton;
class TPngLoader;
class TPngRadio;
class TPngSwitch;
class WebcamMenus;
struct WebcamMenuHooks;

// A slot's picture in the preview: whatever it holds, stretched to its box.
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
    std::function<void(int slot, int webcam)> DownloadSlot;
    // always: compose even when the pictures are those of the wallpaper already shown.
    std::function<void(int layout, bool always)> ComposeWallpaper;
    // What the latest download of a slot did, or null when unknown.
    std::function<const SlotStatus*(int layout, int slot)> StatusOf;
};

// The options window: the option controls at the left, the preview of the current layout at
// the right, the OK button and the two links at the bottom. It changes Settings in memory only.
class TfrmWebcam final : public QWidget, public RefreshView {
    Q_OBJECT
public:
    // Preview arrays are indexed by slot number 1..9; entry 0 stays empty.
    template <class T> using SlotArray = std::array<T*, 10>;

    // catalogue and health must outlive the window.
    TfrmWebcam(Settings& settings, const WebcamCatalogue& catalogue, const WebcamHealth& health,
               QWidget* parent = nullptr, WebLinks links = BuiltWebLinks());
    ~TfrmWebcam() override;

    void SetHooks(WindowHooks hooks) { hooks_ = std::move(hooks); }
    // The menus open from the slot pictures and category captions built from now on.
    void SetMenus(WebcamMenus* menus) { menus_ = menus; }

    // Start-up work of the window: whether it stays hidden when the event loop starts.
    void FormCreate(bool hide);
    bool ShowMainForm() const { return showMainForm_; }

    // The top-level handler for exceptions that escape event handlers: dropped, except that
    // the picture decoder's error 61 repaints the preview.
    void AppException(const std::exception& e);

    // Called every second by TimerWallpaper.
    void SetTimerHandler(std::function<void()> onTick) { onTick_ = std::move(onTick); }
    QTimer& TimerWallpaper() { return timerWallpaper_; }

    // Shows Settings in the option controls and builds the preview of its layout; once at
    // start-up. Loads no pictures, starts no download.
    void ApplySettingsToWindow();
    void ShowLayoutPreview(int layout);
    void LoadPreviewPictures();
    // The layout the preview was last built for; 0 before the first build.
    int PreviewLayout() const { return previewLayout_; }

    // Captions written by the menus.
    void SetWebcamCaption(int slot, const QString& caption);
    void SetCategoryCaption(int slot, const QString& caption);
    // Points the menus' caption hooks at this window's caption labels.
    void AddCaptionHooks(WebcamMenuHooks& hooks);

    // Handlers of the option controls, the arrows and the links.
    void radPicClick(int layout);
    void radRefreshClick(int refreshTime);
    void radStartupClick();
    void bOKClick();
    void SlotPrevClick(int slot);
    void SlotNextClick(int slot);
    void imgHomePageClick();
    void imgLikeClick();

    // The slot picture's tooltip: webcam, its operator, time of the cached picture, latest
    // failure, and since when it has given no picture while it is marked.
    QString SlotToolTip(int slot) const;

    // RefreshView
    bool IsWindowVisible() const override { return isVisible(); }
    void ShowSlotLoader(int slot) override;
    void FreeSlotLoader(int slot) override;
    void SetSlotArrowsEnabled(int slot, bool enabled) override;
    bool HasSlotPicture(int slot) const override;
    bool LoadSlotPicture(int slot, const std::string& file) override;
    void ShowWebPlaceholder(int slot) override;

    // Controls, for the program and for tests.
    QWidget* pnLeft() const { return pnLeft_; }
    QWidget* pnBottom() const { return pnBottom_; }
    QFrame* pnWallpaper() const { return pnWallpaper_; }
    QLabel* Image2() const { return image2_; }
    TPngRadio* radPic(int layout) const;
    TPngRadio* radRefresh(int refreshTime) const;
    TPngSwitch* radStartup() const { return radStartup_; }
    TPngButton* bOK() const { return bOK_; }
    LinkPicture* imgHomePage() const { return imgHomePage_; }
    LinkPicture* imgLike() const { return imgLike_; }
    const QPixmap& imgWeb() const { return imgWeb_; }

    const SlotArray<QLabel>& SlotFrames() const { return slotFrames_; }
    const SlotArray<SlotPicture>& SlotPictures() const { return slotPictures_; }
    const SlotArray<QLabel>& SlotCategoryLabels() const { return slotCategoryLabels_; }
    const SlotArray<QLabel>& SlotCaptionLabels() const { return slotCaptionLabels_; }
    const SlotArray<QToolButton>& SlotPrevButtons() const { return slotPrevButtons_; }
    const SlotArray<QToolButton>& SlotNextButtons() const { return slotNextButtons_; }
    const SlotArray<TPngLoader>& SlotLoaders() const { return slotLoaders_; }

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
    void TimerWallpaperTimer();

    Settings& settings_;
    const WebcamCatalogue& catalogue_;
    const WebcamHealth& health_;
    WebLinks links_;
    WindowHooks hooks_;
    WebcamMenus* menus_ = nullptr;

    QWidget* pnLeft_ = nullptr;
    QWidget* pnBottom_ = nullptr;
    QFrame* pnWallpaper_ = nullptr;
    QLabel* image2_ = nullptr;
    std::array<TPngRadio*, 3> radPics_{};      // 1, 4, 9
    std::array<TPngRadio*, 4> radRefreshes_{}; // 1, 3, 10, 30
    TPngSwitch* radStartup_ = nullptr;
    TPngButton* bOK_ = nullptr;
    LinkPicture* imgHomePage_ = nullptr;
    LinkPicture* imgLike_ = nullptr;

    // Pictures only the code uses (frames, placeholder, arrow glyphs).
    QPixmap imgFrame1_, imgFrame4_, imgFrame9_, imgWeb_, imgLeft_, imgRight_;

    SlotArray<QLabel> slotFrames_{};
    SlotArray<SlotPicture> slotPictures_{};
    SlotArray<QLabel> slotCategoryLabels_{};
    SlotArray<QLabel> slotCaptionLabels_{};
    SlotArray<QToolButton> slotPrevButtons_{};
    SlotArray<QToolButton> slotNextButtons_{};
    SlotArray<TPngLoader> slotLoaders_{};
    int previewLayout_ = 0;

    QTimer timerWallpaper_;
    std::function<void()> onTick_;
    bool showMainForm_ = true;
};

} // namespace orvenda
