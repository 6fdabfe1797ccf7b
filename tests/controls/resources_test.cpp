/*
 * Checks the embedded pictures against the list that OrvendaResourcePictures returns: first the
 * raw PNG header and the decoded image, then that the list and the resource root name the same
 * files. Further tests sample pixels of the loader frames to follow the turn of the arc, and ask
 * PictureWidget which density variant it takes. Each test calls WidgetApp first, because that
 * registers the pictures on first use and the paths under :/ depend on it.
 */
#include "controls/orvenda_resources.h"
#include "controls/picture_widget.h"
#include "fakes/widget_test_app.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QSet>

#include <cmath>

#include <gtest/gtest.h>

using namespace orvenda;

namespace {

// The casts through quint8 keep a byte of 0x80 or more from being sign-extended where char is
// signed. Bytes 00 00 01 02 give 258. The caller must see that b reaches at least to at + 3.
quint32 BigEndian32(const QByteArray& b, int at) {
    return (quint32(quint8(b[at])) << 24) | (quint32(quint8(b[at + 1])) << 16) |
           (quint32(quint8(b[at + 2])) << 8) | quint32(quint8(b[at + 3]));
}

} // namespace

TEST(Resources, EveryPictureIsAnRgbaPngOfItsSize) {
    test::WidgetApp();
    const auto& pictures = OrvendaResourcePictures();
    ASSERT_EQ(pictures.size(), 2 * (13u + 18u + 13u) + 4u); // the last: larger tray pictures
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.Name.toStdString());
        QFile file(QStringLiteral(":/") + picture.Name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // 33 bytes are the 8-byte signature and the whole IHDR chunk: length 4, type 4, data 13,
        // checksum 4. That puts the width at 16, the height at 20, the bit depth at 24 and the
        // colour type at 25. A shorter read stops the test before these are indexed.
        const QByteArray head = file.read(33);
        ASSERT_EQ(head.size(), 33);
        EXPECT_EQ(head.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
        EXPECT_EQ(head.mid(12, 4), "IHDR");
        EXPECT_EQ(BigEndian32(head, 16), quint32(picture.Size.width()));
        EXPECT_EQ(BigEndian32(head, 20), quint32(picture.Size.height()));
        EXPECT_EQ(int(head[24]), 8) << "bit depth";
        EXPECT_EQ(int(head[25]), 6) << "colour type RGBA";
        const QImage image(QStringLiteral(":/") + picture.Name);
        EXPECT_EQ(image.size(), picture.Size);
        EXPECT_TRUE(image.hasAlphaChannel());
    }
}

TEST(Resources, TheListNamesEveryEmbeddedPicture) {
    test::WidgetApp();
    QSet<QString> listed;
    for (const auto& picture : OrvendaResourcePictures()) {
        listed.insert(picture.Name);
    }
    QSet<QString> embedded;
    QDirIterator it(QStringLiteral(":/"), QDir::Files);
    while (it.hasNext()) {
        // The paths start with :/, which the listed names lack.
        embedded.insert(it.next().mid(2));
    }
    EXPECT_EQ(embedded, listed);
}

TEST(Resources, LoaderFramesTurnClockwise) {
    test::WidgetApp();
    // The darkest point of the arc's head sits on the ring; from frame to frame it moves
    // 20 degrees clockwise, starting at 12 o'clock.
    for (int frame = 1; frame <= 18; ++frame) {
        SCOPED_TRACE(frame);
        const QImage image = QImage(QStringLiteral(":/") + LoaderFrameName(frame))
                                 .convertToFormat(QImage::Format_ARGB32);
        const double angle = (frame - 1) * 20.0 * M_PI / 180.0; // clockwise from 12 o'clock
        // The ring is centred on (32, 32) with radius 22. Image y grows downwards, so the cosine
        // is subtracted: frame 1 gives (32, 10), frame 10 at 180 degrees gives (32, 54).
        const QPoint head(qRound(32 + 22 * std::sin(angle)), qRound(32 - 22 * std::cos(angle)));
        const double before = angle + 30.0 * M_PI / 180.0; // ahead of the head
        const QPoint ahead(qRound(32 + 22 * std::sin(before)), qRound(32 - 22 * std::cos(before)));
        const QRgb atHead = image.pixel(head);
        const QRgb atAhead = image.pixel(ahead);
        EXPECT_LT(qGray(atHead), 100) << "the head is dark";
        EXPECT_GT(qGray(atAhead), 180) << "ahead of the head lies the light ring";
        const double after = angle - 30.0 * M_PI / 180.0; // on the tail
        const QPoint behind(qRound(32 + 22 * std::sin(after)), qRound(32 - 22 * std::cos(after)));
        EXPECT_LT(qGray(image.pixel(behind)), qGray(atAhead) - 40) << "the tail trails behind";
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "transparent ground";
    }
}

TEST(Resources, TheDoubleDensityVariantIsChosenAboveARatioOfOneWhenItExists) {
    test::WidgetApp();
    // A ratio of 1.25 already takes the @2x picture; a path without such a variant comes back
    // unchanged.
    const struct {
        const char* path;
        qreal ratio;
        const char* chosen;
    } cases[] = {
        {":/ok_up", 1.0, ":/ok_up"},
        {":/ok_up", 2.0, ":/ok_up@2x"},
        {":/ok_up", 1.25, ":/ok_up@2x"},
        {":/loader_07", 2.0, ":/loader_07@2x"},
        {":/NOSUCHPICTURE", 2.0, ":/NOSUCHPICTURE"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PictureWidget::DensityVariant(QLatin1String(c.path), c.ratio),
                  QLatin1String(c.chosen))
            << c.path << " at " << c.ratio;
    }
}
