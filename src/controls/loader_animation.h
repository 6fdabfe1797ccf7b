#pragma once

#include "controls/picture_widget.h"

#include <QImageReader>

class QTimer;

namespace orvenda {

// The turning ring shown over a slot picture while it downloads. It animates from
// construction until destruction: frames "loader_01".."loader_18", one every 50 ms, the first at
// the first tick. Showing it means creating it; hiding it means destroying it.
class LoaderAnimation : public PictureWidget {
    Q_OBJECT
public:
    static constexpr int FrameCount = 18;
    static constexpr int FrameIntervalMs = 50;

    explicit LoaderAnimation(QWidget* parent = nullptr,
                             QString pictureRoot = QString::fromLatin1(DefaultPictureRoot));
    ~LoaderAnimation() override;

    // Number of the next frame to show, 1..18.
    int Frame() const { return frame_; }
    // The frame timer, so that tests can drive the ticks themselves.
    QTimer* FrameTimer() const { return timer_; }

public Q_SLOTS:
    // The timer's tick: shows the next frame. A frame that cannot be decoded leaves the last
    // good picture and is tried again at the next tick.
    void NextFrame();

private:
    QTimer* timer_;
    int frame_ = 1;
    QImageReader png_; // one decoder, reused for every frame
};

} // namespace orvenda
