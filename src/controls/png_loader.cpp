#include "controls/png_loader.h"

#include <QTimer>
#include <QtDebug>

#include <exception>

namespace orvenda {

TPngLoader::TPngLoader(QWidget* parent, QString pictureRoot)
    : PngPicture(parent, std::move(pictureRoot)), FTimer(new QTimer(this)) {
    // Nothing is shown until the first tick; the frames are 64 x 64.
    resize(64, 64);
    connect(FTimer, &QTimer::timeout, this, &TPngLoader::NextFrame);
    FTimer->setInterval(FrameIntervalMs);
    FTimer->start();
}

// The timer is a child and dies with the loader, so no tick can arrive afterwards.
TPngLoader::~TPngLoader() {
    FTimer->stop();
}

void TPngLoader::NextFrame() {
    try {
        ShowPicture(QStringLiteral("LOADER") + QString::number(FFrame), FPng);
    } catch (const std::exception& error) {
        // Same frame again at the next tick; the last good picture stays.
        qWarning("%s", error.what());
        return;
    }
    FFrame = FFrame % FrameCount + 1;
}

} // namespace orvenda
