#include "controls/png_loader.h"

#include <QTimer>
#include <QtDebug>

#include <exception>

namespace orvenda {

TPngLoader::TPngLoader(QWidget* parent, QString pictureRoot)
    : PngPicture(parent, std::move(pictureRoot)), timer_(new QTimer(this)) {
    // Nothing is shown until the first tick; the frames are 64 x 64.
    resize(64, 64);
    connect(timer_, &QTimer::timeout, this, &TPngLoader::NextFrame);
    timer_->setInterval(FrameIntervalMs);
    timer_->start();
}

// The timer is a child and dies with the loader, so no tick can arrive afterwards.
TPngLoader::~TPngLoader() {
    timer_->stop();
}

void TPngLoader::NextFrame() {
    try {
        ShowPicture(QStringLiteral("LOADER") + QString::number(frame_), png_);
    } catch (const std::exception& error) {
        // Same frame again at the next tick; the last good picture stays.
        qWarning("%s", error.what());
        return;
    }
    frame_ = frame_ % FrameCount + 1;
}

} // namespace orvenda
