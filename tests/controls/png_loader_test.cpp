/*
 * Steps TPngLoader through its pictures LOADER1 to LOADER18, by hand or with its 50 ms timer, and
 * compares names and pixels with the program's resources. A tick shows the picture numbered
 * Frame() and moves the number on only if that picture could be read. The last two tests delete
 * loaders, one before any tick and many after one, and check that the parent panel keeps nothing
 * of them.
 */
#include "controls/png_loader.h"
#include "controls/widget_test_app.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace orvenda;

namespace {

// Both compared premultiplied, as a pixmap holds them: straight alpha does not survive that
// round trip exactly in semi-transparent pixels.
QImage Pixels(const QPixmap& p) {
    // The comparison needs equal formats on both sides, so this one and the one in Resource() have
    // to be changed together.
    return p.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
QImage Resource(const QString& name) {
    return QImage(QStringLiteral(":/") + name).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

TEST(PngLoader, ShowsNothingUntilTheFirstTick) {
    test::WidgetApp();
    // The timer is running, but its ticks arrive only through an event loop and this test runs
    // none, so the state cannot change between the checks.
    TPngLoader loader;
    EXPECT_TRUE(loader.PictureName().isEmpty());
    EXPECT_TRUE(loader.Picture().isNull());
    EXPECT_EQ(loader.Frame(), 1);
    ASSERT_NE(loader.FrameTimer(), nullptr);
    EXPECT_TRUE(loader.FrameTimer()->isActive());
    EXPECT_EQ(loader.FrameTimer()->interval(), 50);
    EXPECT_FALSE(loader.FrameTimer()->isSingleShot());
}

TEST(PngLoader, TicksCycleThroughTheEighteenFramesAndTheNineteenthShowsTheFirst) {
    test::WidgetApp();
    TPngLoader loader;
    loader.FrameTimer()->stop(); // the test drives the ticks
    for (int tick = 1; tick <= 18; ++tick) {
        loader.NextFrame();
        // The number is not padded with zeros: tick 7 must show LOADER7.
        EXPECT_EQ(loader.PictureName(), QStringLiteral("LOADER%1").arg(tick));
        EXPECT_EQ(loader.Frame(), tick % 18 + 1);
    }
    EXPECT_EQ(Pixels(loader.Picture()), Resource(QStringLiteral("LOADER18")));
    loader.NextFrame(); // 19th tick
    EXPECT_EQ(loader.PictureName(), "LOADER1");
    EXPECT_EQ(Pixels(loader.Picture()), Resource(QStringLiteral("LOADER1")));
    EXPECT_EQ(loader.size(), QSize(64, 64));
}

TEST(PngLoader, AMissingFrameKeepsTheLastGoodPictureAndIsTriedAgain) {
    test::WidgetApp();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Ends in a slash because the picture names are appended to it directly.
    const QString dir = tmp.path() + QStringLiteral("/");
    for (int frame = 1; frame <= 18; ++frame) {
        if (frame != 3) {
            const QString name = QStringLiteral("LOADER%1").arg(frame);
            ASSERT_TRUE(QFile::copy(QStringLiteral(":/") + name, dir + name));
        }
    }
    TPngLoader loader(nullptr, dir);
    loader.FrameTimer()->stop();
    loader.NextFrame();
    loader.NextFrame();
    ASSERT_EQ(loader.PictureName(), "LOADER2");
    loader.NextFrame(); // LOADER3 is missing
    // The same frame is tried again and fails again; a counter that skipped it would bring up
    // LOADER4 here.
    loader.NextFrame();
    EXPECT_EQ(loader.PictureName(), "LOADER2");
    EXPECT_EQ(Pixels(loader.Picture()), Resource(QStringLiteral("LOADER2")));
    EXPECT_EQ(loader.Frame(), 3);
    // Once the frame is back, the reused decoder reads it at the next tick.
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/LOADER3"), dir + QStringLiteral("LOADER3")));
    loader.NextFrame();
    EXPECT_EQ(loader.PictureName(), "LOADER3");
    EXPECT_EQ(loader.Frame(), 4);
}

TEST(PngLoader, RealTimerShowsTheFirstFrameAtItsFirstTick) {
    test::WidgetApp();
    QWidget panel;
    auto* loader = new TPngLoader(&panel);
    QString first;
    // Catch the picture of the very first tick, before the second one replaces it.
    QObject::connect(loader->FrameTimer(), &QTimer::timeout, loader, [&] {
        // Later ticks find the name already set and leave it alone.
        if (first.isEmpty()) {
            first = loader->PictureName();
        }
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !first.isEmpty(); }, 5000));
    EXPECT_EQ(first, "LOADER1");
}

TEST(PngLoader, DestroyedBeforeItsFirstTickShowsNothingAndLeavesNothing) {
    test::WidgetApp();
    QWidget panel;
    panel.resize(200, 200);
    auto* loader = new TPngLoader(&panel);
    loader->move(10, 10);
    // Both pointers clear themselves when their object dies, which shows that the timer goes
    // together with the loader.
    QPointer<QTimer> timer = loader->FrameTimer();
    QPointer<TPngLoader> alive = loader;
    EXPECT_TRUE(loader->PictureName().isEmpty());
    delete loader; // straight after construction, long before 50 ms
    EXPECT_TRUE(timer.isNull());
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(panel.findChildren<QWidget*>().isEmpty());
    // A later time with a running event loop brings no tick and no frame.
    QTest::qWait(120);
    QImage shot(panel.size(), QImage::Format_ARGB32);
    // The image starts with undefined contents, and the render call paints children only, so the
    // white has to be put in beforehand.
    shot.fill(Qt::white);
    panel.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    // Every fourth pixel is enough: a 64 by 64 picture at (10, 10) would cover 16 by 16 of these
    // samples.
    for (int y = 0; y < shot.height(); y += 4) {
        for (int x = 0; x < shot.width(); x += 4) {
            // Stops at the first coloured pixel instead of reporting hundreds of them.
            ASSERT_EQ(shot.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
        }
    }
}

TEST(PngLoader, ManyLoadersComeAndGoWithoutLeftovers) {
    test::WidgetApp();
    QWidget panel;
    for (int i = 0; i < 200; ++i) {
        auto* loader = new TPngLoader(&panel);
        // Loads a picture into each loader, so that deletion is also tried after a frame has been
        // read.
        loader->NextFrame();
        delete loader;
    }
    EXPECT_TRUE(panel.children().isEmpty());
}
