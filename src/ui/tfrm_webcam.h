#pragma once

#include "engine/refresh_ports.h"

#include <QTimer>
#include <QWidget>
#include <functional>

class QFrame;

namespace orvenda {

// The options window. It owns the refresh timer and stands for the window in the refresh
// cycle; the preview's per-slot items are built by ApplySettingsToWindow once the window's
// controls exist, and until then the cycle finds no slot items to update.
class TfrmWebcam final : public QWidget, public RefreshView {
    Q_OBJECT
public:
    explicit TfrmWebcam(QWidget* parent = nullptr);

    // Start-up work of the window: whether it stays hidden when the event loop starts.
    void FormCreate(bool hide);
    bool ShowMainForm() const { return showMainForm_; }

    // The top-level handler for exceptions that escape event handlers: dropped, except that
    // the picture decoder's error 61 repaints the preview.
    void AppException(const std::exception& e);

    // Called every second by TimerWallpaper.
    void SetTimerHandler(std::function<void()> onTick) { onTick_ = std::move(onTick); }
    QTimer& TimerWallpaper() { return timerWallpaper_; }
    QFrame* pnWallpaper() const { return pnWallpaper_; }

    // RefreshView
    bool IsWindowVisible() const override { return isVisible(); }
    void ShowSlotLoader(int slot) override;
    void FreeSlotLoader(int slot) override;
    void SetSlotArrowsEnabled(int slot, bool enabled) override;
    bool HasSlotPicture(int slot) const override;
    bool LoadSlotPicture(int slot, const std::string& file) override;
    void ShowWebPlaceholder(int slot) override;

private:
    void TimerWallpaperTimer();

    QFrame* pnWallpaper_ = nullptr;
    QTimer timerWallpaper_;
    std::function<void()> onTick_;
    bool showMainForm_ = true;
};

} // namespace orvenda
