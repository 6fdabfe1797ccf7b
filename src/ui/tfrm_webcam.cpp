#include "ui/tfrm_webcam.h"

#include <QFrame>
#include <QIcon>
#include <cstring>

namespace orvenda {

namespace {
constexpr const char* kJpegError61 = "JPEG error #61";
}

TfrmWebcam::TfrmWebcam(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Orvenda 1.01"));
    setFixedSize(784, 512);
    setWindowIcon(QIcon(QStringLiteral(":/ICON")));
    pnWallpaper_ = new QFrame(this);
    pnWallpaper_->setObjectName(QStringLiteral("pnWallpaper"));
    pnWallpaper_->setGeometry(161, 0, 623, 456);

    timerWallpaper_.setInterval(1000);
    connect(&timerWallpaper_, &QTimer::timeout, this, &TfrmWebcam::TimerWallpaperTimer);
    timerWallpaper_.start();
}

void TfrmWebcam::FormCreate(bool hide) {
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

void TfrmWebcam::ShowSlotLoader(int) {}
void TfrmWebcam::FreeSlotLoader(int) {}
void TfrmWebcam::SetSlotArrowsEnabled(int, bool) {}
bool TfrmWebcam::HasSlotPicture(int) const {
    return false;
}
bool TfrmWebcam::LoadSlotPicture(int, const std::string&) {
    return false;
}
void TfrmWebcam::ShowWebPlaceholder(int) {}

} // namespace orvenda
