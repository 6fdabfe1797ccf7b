/*
 * Joins the options window to the refresh engine through callbacks, so that the window's handlers
 * and menus reach it without calling it directly. The menus are made and handed over first, then
 * the window's hooks, and the timer starts last.
 */
#include "ui/window_wiring.h"

#include "engine/refresh_engine.h"
#include "ui/options_window.h"
#include "ui/webcam_menus.h"

namespace orvenda {

WebcamMenus* WireOptionsWindow(OptionsWindow& window, RefreshEngine& engine, Settings& settings,
                               const WebcamCatalogue& catalogue, const WebcamHealth& health,
                               std::function<void()> saveSettings,
                               std::function<void(QMenu&)> popup) {
    // Holds the engine by reference, as the hooks below do, so the engine must outlive their last
    // call. Menus and arrows share this one way to start a slot's download.
    auto pickWebcam = [&engine](int layout, int slot, int row) {
        return engine.PickWebcam(layout, slot, row);
    };

    WebcamMenuHooks menuHooks;
    menuHooks.PickWebcam = pickWebcam;
    menuHooks.Popup = std::move(popup);
    // Must come before menuHooks is moved into the menus, or they would lack the caption hooks.
    window.AddCaptionHooks(menuHooks);
    auto* menus = new WebcamMenus(settings, catalogue, health, std::move(menuHooks), &window);
    window.SetMenus(menus);

    WindowHooks hooks;
    hooks.StartRefreshRound = [&engine] { engine.StartRefreshRound(); };
    hooks.PickWebcam = pickWebcam;
    hooks.ComposeWallpaper = [&engine](int layout, bool always) {
        engine.ComposeIfReady(layout, always);
    };
    hooks.StatusOf = [&engine](int layout, int slot) { return engine.StatusOf(layout, slot); };
    hooks.ShownCaption = [&engine](int layout, int slot) {
        return engine.ShownCaption(layout, slot);
    };
    hooks.ShownOf = [&engine](int layout, int slot) { return engine.ShownOf(layout, slot); };
    hooks.SaveSettings = std::move(saveSettings);
    window.SetHooks(std::move(hooks));

    engine.StartTimer();
    return menus;
}

} // namespace orvenda
