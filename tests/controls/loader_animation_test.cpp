/*
 * Tests a widget that steps through eighteen loader pictures on its own timer, which runs from
 * construction on. Frame() is the frame the next tick will try and PictureName() the one now
 * shown, so after a good tick they are one step apart. Two tests stop the timer and call
 * NextFrame() themselves, so that timing cannot affect them, while two others run the event loop
 * and watch real ticks. The rest concerns deletion, which must take the timer and the picture
 * along.
 */
#include "controls/loader_animation.h"
#include "controls/orvenda_resources.h"
#include "fakes/widget_test_app.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace orvenda;

namespace {

// QImage treats images of different formats as unequal, so the picture is brought to a fixed
// format before it is compared.
QImage Pixels(const QPixmap& p) {
    return p.toImage().convertToFormat(QImage::Format_ARGB32);
}
QImage Resource(const QString& name) {
    return test::ShownPixels(QStringLiteral(":/") + name);
}

} // namespace

TEST(PngLoader, ShowsNothingUntilTheFirstTick) {
    // Comes before any widget, because Qt cannot construct a QWidget without a QApplication.
    test::WidgetApp();
    LoaderAnimation loader;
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
    LoaderAnimation loader;
    loader.FrameTimer()->stop(); // the test drives the ticks
    for (int tick = 1; tick <= 18; ++tick) {
        loader.NextFrame();
        EXPECT_EQ(loader.PictureName(), LoaderFrameName(tick));
        // Wraps after the last frame: tick 17 leads to 18, and tick 18 gives 18 % 18 + 1 = 1.
        EXPECT_EQ(loader.Frame(), tick % 18 + 1);
    }
    EXPECT_EQ(Pixels(loader.Picture()), Resource(QStringLiteral("loader_18")));
    loader.NextFrame(); // 19th tick
    EXPECT_EQ(loader.PictureName(), "loader_01");
    EXPECT_EQ(Pixels(loader.Picture()), Resource(QStringLiteral("loader_01")));
    EXPECT_EQ(loader.size(), QSize(64, 64));
}

TEST(PngLoader, AMissingFrameKeepsTheLastGoodPictureAndIsTriedAgain) {
    test::WidgetApp();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString dir = tmp.path() + QStringLiteral("/");
    for (int frame = 1; frame <= 18; ++frame) {
        // Leaves frame 3 out of the folder, so that the third tick finds no file.
        if (frame != 3) {
            const QString name = LoaderFrameName(frame);
            ASSERT_TRUE(QFile::copy(QStringLiteral(":/") + name, dir + name));
        }
    }
    LoaderAnimation loader(nullptr, dir);
    loader.FrameTimer()->stop();
    loader.NextFrame();
    loader.NextFrame();
    ASSERT_EQ(loader.PictureName(), "loader_02");
    loader.NextFrame(); // loader_03 is missing
    // A second failed tick: had the counter moved on after the first, this one would show
    // loader_04.
    loader.NextFrame();
    EXPECT_EQ(loader.PictureName(), "loader_02");
    EXPECT_EQ(Pixels(loader.Picture()), Resource(QStringLiteral("loader_02")));
    EXPECT_EQ(loader.Frame(), 3);
    // Once the frame is back, the reused decoder reads it at the next tick.
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/loader_03"), dir + QStringLiteral("loader_03")));
    loader.NextFrame();
    EXPECT_EQ(loader.PictureName(), "loader_03");
    EXPECT_EQ(loader.Frame(), 4);
}

TEST(PngLoader, RealTimerShowsTheFirstFrameAtItsFirstTick) {
    test::WidgetApp();
    QWidget panel;
    // The panel is the parent and deletes the loader when the test ends.
    auto* loader = new LoaderAnimation(&panel);
    QString first;
    // Catch the picture of the very first tick, before the second one replaces it.
    QObject::connect(loader->FrameTimer(), &QTimer::timeout, loader, [&] {
        // Qt calls slots in the order they were connected, so what the loader's constructor
        // connected has already run and the new picture's name can be read.
        if (first.isEmpty()) {
            first = loader->PictureName();
        }
    });
    // Returns as soon as a name has been caught; the 5000 ms only limit the wait on a slow
    // machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !first.isEmpty(); }, 5000));
    EXPECT_EQ(first, "loader_01");
}

TEST(PngLoader, BeforeItsFirstTickItShowsNothingAndWhenDestroyedLeavesNothing) {
    test::WidgetApp();
    QWidget panel;
    panel.resize(200, 200);
    auto* loader = new LoaderAnimation(&panel);
    loader->move(10, 10);
    int ticks = 0;
    QObject::connect(loader->FrameTimer(), &QTimer::timeout, loader, [&] { ++ticks; });
    auto render = [&] {
        QImage shot(panel.size(), QImage::Format_ARGB32);
        shot.fill(Qt::white);
        // DrawChildren alone leaves out the panel's own background, so any pixel that is not white
        // was painted by the loader.
        panel.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
        return shot;
    };
    auto blank = [](const QImage& shot) {
        // Looks at every second pixel in both directions, which for 200 by 200 is 10,000 samples.
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2)
                if (shot.pixel(x, y) != qRgb(255, 255, 255))
                    return false;
        return true;
    };

    // Alive, with events running, for less than one frame interval.
    QTest::qWait(20);
    const QImage alive = render();
    // The 20 ms wait can overrun the 50 ms interval, so the tick count decides which of the two
    // valid states to expect.
    if (ticks == 0) {
        EXPECT_TRUE(loader->PictureName().isEmpty());
        EXPECT_TRUE(blank(alive)) << "nothing is drawn before the first tick";
    } else { // a loaded machine let the first tick through: then it shows its first frame
        EXPECT_EQ(loader->PictureName(), "loader_01");
        EXPECT_FALSE(blank(alive));
    }

    // A QPointer turns null when its object is destroyed, so both can be checked after the delete
    // without touching freed memory.
    QPointer<QTimer> timer = loader->FrameTimer();
    QPointer<LoaderAnimation> watched = loader;
    delete loader;
    EXPECT_TRUE(timer.isNull());
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(panel.findChildren<QWidget*>().isEmpty());
    // A later time with a running event loop brings no tick and no frame.
    QTest::qWait(120);
    // The 120 ms cover two full intervals, time enough for a surviving timer to show itself.
    EXPECT_TRUE(blank(render()));
}

TEST(PngLoader, ManyLoadersComeAndGoWithoutLeftovers) {
    test::WidgetApp();
    QWidget panel;
    for (int i = 0; i < 200; ++i) {
        auto* loader = new LoaderAnimation(&panel);
        // Makes each loader show a picture before it goes, so the cleanup is tested with a decoded
        // frame in use.
        loader->NextFrame();
        delete loader;
    }
    // children() lists every child object, not just widgets, so a timer left on the panel would
    // show up too.
    EXPECT_TRUE(panel.children().isEmpty());
}
