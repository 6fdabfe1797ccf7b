// The one place where the options window meets the refresh engine and the composer.
#pragma once

#include <functional>

class QMenu;

namespace orvenda {

class OptionsWindow;
class RefreshEngine;
class WebcamCatalogue;
class WebcamHealth;
class WebcamMenus;
struct Settings;

// Connects the window's handlers to the engine (refresh rounds, one-slot downloads, composing
// once the layout may be composed, download status for the tooltips), gives the window its webcam
// and category menus (which write its captions and start one-slot downloads), and starts the
// engine's refresh timer. Call it before ApplySettingsToWindow builds the preview. saveSettings
// writes the settings (OK does, besides the end of the program). popup opens a menu (empty: at the
// mouse cursor, or under its control from the keyboard). Returns the menus, which the window
// owns. catalogue and health must outlive the window.
WebcamMenus* WireOptionsWindow(OptionsWindow& window, RefreshEngine& engine, Settings& settings,
                               const WebcamCatalogue& catalogue, const WebcamHealth& health,
                               std::function<void()> saveSettings,
                               std::function<void(QMenu&)> popup = {});

} // namespace orvenda
