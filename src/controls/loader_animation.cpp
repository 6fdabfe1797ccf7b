#include "controls/loader_animation.h"

#include "controls/controls_log.h"
#include "controls/orvenda_resources.h"

#include <QTimer>
#include <QtDebug>

#include <exception>

namespace orvenda {

LoaderAnimation::LoaderAnimation(QWidget* parent, QString pictureRoot)
    : PictureWidget(parent, std::move(pictureRoot)), timer_(new QTimer(this)) {
    // Nothing is shown until the first tick; the frames are 64 x 64.
    resize(64, 64);
    connect(timer_, &QTimer::timeout, this, &LoaderAnimation::NextFrame);
    timer_->setInterval(FrameIntervalMs);
    timer_->start();
}

// The timer is a child and dies with the loader, so no tick can arrive afterwards.
LoaderAnimation::~LoaderAnimation() {
    timer_->stop();
}

void LoaderAnimation::NextFrame() {
    try {
        ShowPicture(LoaderFrameName(frame_), png_);
    } catch (const std::exception& error) {
        // Same frame again at the next tick; the last good picture stays.
        qCWarning(lcControls, "%s", error.what());
        return;
    }
    frame_ = frame_ % FrameCount + 1;
}

} // namespace orvenda
