#include "ui/options_window.h"

#include "catalogue/webcam_health.h"
#include "catalogue/webcam_step.h"
#include "controls/picture_radio.h"
#include "controls/picture_switch.h"
#include "settings/settings.h"
#include "ui/notice_box.h"

namespace orvenda {

void OptionsWindow::ChooseLayout(int layout) {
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

void OptionsWindow::ChooseRefresh(int refresh) {
    for (std::size_t i = 0; i < kRefreshChoices.size(); ++i)
        refreshRadios_[i]->SetChecked(kRefreshChoices[i].value == refresh);
    settings_.Refresh = refresh;
}

void OptionsWindow::ToggleStartup() {
    settings_.StartUp = startupSwitch_->Checked();
}

void OptionsWindow::ToggleDaylight() {
    settings_.DaylightCameras = daylightSwitch_->Checked();
    // The cells change at once, as a change of layout does.
    if (hooks_.StartRefreshRound)
        hooks_.StartRefreshRound();
}

void OptionsWindow::ToggleSaveData() {
    settings_.SaveDataOnMetered = meteredSwitch_->Checked();
}

void OptionsWindow::SaveAndHide() {
    hide();
    // The choices are kept at once: a crash, a kill or a power cut later loses none of them.
    if (hooks_.SaveSettings)
        Reporting(hooks_.SaveSettings);
    // The user asked for it: the wallpaper is set again even if nothing changed, which also
    // brings it back after another program replaced it.
    if (hooks_.ComposeWallpaper)
        Reporting([this] { hooks_.ComposeWallpaper(settings_.Layout, true); });
}

void OptionsWindow::ShowPreviousWebcam(int slot) {
    StepSlot(slot, false);
}

void OptionsWindow::ShowNextWebcam(int slot) {
    StepSlot(slot, true);
}

void OptionsWindow::StepSlot(int slot, bool next) {
    const int storedSlot = StoredSlot(settings_.Layout, slot);
    if (storedSlot < 0)
        return;
    // Enabled again by the completion of the slot's download.
    SetSlotArrowsEnabled(slot, false);
    // Cameras that have given no picture for long are passed over.
    const int index = StepWebcam(
        catalogue_, settings_.SlotWebcam[storedSlot], settings_.SlotCategory[storedSlot],
        next ? StepDirection::Next : StepDirection::Previous, health_.MarkedRows(catalogue_));
    // Also when the category holds no row and the index stayed: the download ends the step
    // and enables the arrows again.
    const int row = hooks_.PickWebcam ? hooks_.PickWebcam(settings_.Layout, slot, index) : -1;
    if (row >= 0)
        ShowShownCaption(slot, QString::fromStdString(catalogue_.Caption(row)));
}

void OptionsWindow::OpenHomePage() {
    if (links_.HomePageAddress.isEmpty())
        ShowAboutBox(this, QString::fromStdString(settings_.DataFolder));
    else
        OpenWebPage(links_.HomePageAddress, this);
}

void OptionsWindow::OpenLikePage() {
    OpenWebPage(links_.LikePageAddress, this);
}

} // namespace orvenda
