#pragma once

#include "catalogue/wallpaper_layouts.h"
#include "engine/refresh_ports.h"
#include "settings/refresh_choices.h"
#include "ui/web_links.h"
#include "ui/window_errors.h"
#include "ui/window_preview.h"

#include <QWidget>

#include <array>
#include <functional>

class QFrame;
class QLabel;
class QToolButton;

namespace orvenda {

class WebcamCatalogue;
class WebcamHealth;
struct Settings;
struct SlotStatus;
struct ShownCamera;
class LinkPicture;
class PictureButton;
class PictureRadio;
class PictureSwitch;
class WebcamMenus;
struct WebcamMenuHooks;

// What the window asks of the rest of the program.
struct WindowHooks {
    std::function<void()> StartRefreshRound;
    // The user picked catalogue row `row` for a slot of layout; returns the row kept, or -1.
    std::function<int(int layout, int slot, int row)> PickWebcam;
    // always: compose even when the pictures are those of the wallpaper already shown.
    std::function<void(int layout, bool always)> ComposeWallpaper;
    // What the latest download of a slot did, or null when unknown.
    std::function<const SlotStatus*(int layout, int slot)> StatusOf;
    // The slot's caption as the engine names what it shows (a stand-in and why).
    std::function<std::string(int layout, int slot)> ShownCaption;
    // The camera the slot shows, or null when it shows its own.
    std::function<const ShownCamera*(int layout, int slot)> ShownOf;
    // Writes the settings file and the autostart entry; throws when it cannot.
    std::function<void()> SaveSettings;
};

// The options window: the option controls at the left, the preview of the current layout at
// the right, the OK button and the two links at the bottom. It changes Settings in memory only.
class OptionsWindow final : public QWidget, public RefreshView {
    Q_OBJECT
public:
    template <class T> using SlotArray = WindowPreview::SlotArray<T>;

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
    int PreviewLayout() const { return preview_->Layout(); }

    // Captions written by the menus and the arrows. The webcam caption also names the slot's
    // picture (its accessible name), in every layout.
    void SetWebcamCaption(int slot, const QString& caption);
    void SetCategoryCaption(int slot, const QString& caption);
    // The caption of what the slot shows (ShownCaption), else ownCaption.
    void ShowShownCaption(int slot, const QString& ownCaption);
    // Points the menus' caption hooks at this window's caption labels.
    void AddCaptionHooks(WebcamMenuHooks& hooks);

    // Handlers of the option controls, the arrows and the links.
    void ChooseLayout(int layout);
    void ChooseRefresh(int refresh);
    void ToggleStartup();
    // "Cameras in daylight": the next round chooses the cameras shown anew.
    void ToggleDaylight();
    void ToggleSaveData();
    void SaveAndHide();
    void ShowPreviousWebcam(int slot);
    void ShowNextWebcam(int slot);
    void OpenHomePage();
    void OpenLikePage();

    // The slot picture's tooltip: webcam, its operator, time of the cached picture, latest
    // failure, and since when it has given no picture while it is marked.
    QString SlotToolTip(int slot) const;

    // RefreshView: each slot event as the preview shows it; those of a layout not shown leave
    // the preview alone.
    bool IsWindowVisible() const override { return isVisible(); }
    bool IsWindowOnScreen() const override;
    void SlotDownloadStarted(int layout, int slot, DownloadReason reason) override;
    void SlotPictureArrived(int layout, int slot, const std::string& file) override;
    void SlotDownloadFailed(int layout, int slot, bool olderPictureKept) override;
    void SlotCameraShown(int layout, int slot) override;

    // The preview's parts of a slot of the layout shown; a slot it has not is ignored.
    void ShowSlotLoader(int slot) { preview_->ShowLoader(slot); }
    void FreeSlotLoader(int slot) { preview_->FreeLoader(slot); }
    void SetSlotArrowsEnabled(int slot, bool enabled) { preview_->SetArrowsEnabled(slot, enabled); }
    bool HasSlotPicture(int slot) const { return preview_->HasPicture(slot); }
    // Shows file in the slot's preview; false when it cannot be decoded.
    bool LoadSlotPicture(int slot, const std::string& file) {
        return preview_->LoadPicture(slot, file);
    }
    // Shows the "picture unavailable" placeholder in the slot's preview.
    void ShowWebPlaceholder(int slot) { preview_->ShowPlaceholder(slot); }

    // Controls, for the program and for tests.
    QWidget* OptionsPanel() const { return optionsPanel_; }
    QWidget* BottomBar() const { return bottomBar_; }
    QFrame* PreviewPanel() const { return previewPanel_; }
    QLabel* PreviewBackground() const { return previewBackground_; }
    PictureRadio* LayoutRadio(int layout) const;
    PictureRadio* RefreshRadio(int refresh) const;
    PictureSwitch* StartupSwitch() const { return startupSwitch_; }
    PictureSwitch* DaylightSwitch() const { return daylightSwitch_; }
    PictureSwitch* MeteredSwitch() const { return meteredSwitch_; }
    PictureButton* OkButton() const { return okButton_; }
    LinkPicture* HomePageLink() const { return homePageLink_; }
    LinkPicture* LikeLink() const { return likeLink_; }
    const QPixmap& PlaceholderPicture() const { return preview_->Placeholder(); }

    const SlotArray<QLabel>& SlotFrames() const { return preview_->Frames(); }
    const SlotArray<SlotPicture>& SlotPictures() const { return preview_->Pictures(); }
    const SlotArray<QLabel>& SlotCategoryLabels() const { return preview_->CategoryLabels(); }
    const SlotArray<QLabel>& SlotCaptionLabels() const { return preview_->CaptionLabels(); }
    const SlotArray<QToolButton>& SlotPrevButtons() const { return preview_->PrevButtons(); }
    const SlotArray<QToolButton>& SlotNextButtons() const { return preview_->NextButtons(); }
    const SlotArray<LoaderAnimation>& SlotLoaders() const { return preview_->Loaders(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Decodes the background while the window is shown, and frees it while it is hidden.
    void ShowArtwork(bool shown);
    void BuildLeftPanel();
    void BuildBottomBar();
    void PlaceCentred();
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
    PictureSwitch* daylightSwitch_ = nullptr;
    PictureSwitch* meteredSwitch_ = nullptr;
    PictureButton* okButton_ = nullptr;
    LinkPicture* homePageLink_ = nullptr;
    LinkPicture* likeLink_ = nullptr;
    WindowPreview* preview_ = nullptr; // a child of previewPanel_

    WindowErrors errors_;
    bool showsAtStart_ = true;
};

} // namespace orvenda
