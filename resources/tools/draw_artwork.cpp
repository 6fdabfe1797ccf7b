// Draws every picture of the controls and the options window into resources/artwork/.
// Run it again after changing the artwork:  resources/tools/redraw.sh
// One light theme: blue-grey panel tones, soft grey raised surfaces, green/red status dots.

#include <QColor>
#include <QConicalGradient>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Theme colours shared by every picture.
const QColor kInk(0x3E, 0x47, 0x58); // text on raised surfaces
const QColor kBlueGreyTop(0x8C, 0x9C, 0xB4);
const QColor kBlueGreyBottom(0x62, 0x72, 0x8C);
const QColor kSurfaceTop(0xFD, 0xFD, 0xFE);
const QColor kSurfaceBottom(0xDF, 0xE4, 0xEB);
const QColor kBorder(0xA3, 0xAC, 0xBA);
const QColor kHoverBorder(0x6F, 0x88, 0xAE);
const QColor kGreenLight(0x9C, 0xE8, 0x8F);
const QColor kGreenDark(0x23, 0x93, 0x3C);
const QColor kRedLight(0xFF, 0xA0, 0x92);
const QColor kRedDark(0xC8, 0x2E, 0x2A);

// A transparent picture of w x h device-independent pixels drawn at `scale` device pixels each
// (2 for the @2x pictures of high-density screens); painters draw on it in w x h units.
QImage NewImage(qreal scale, int w, int h) {
    // The pixel size is rounded, and the ratio then lets painters keep to the unscaled units: an
    // 118 x 63 button at scale 2 has 236 x 126 pixels, yet is still drawn as 118 x 63.
    QImage image(qRound(w * scale), qRound(h * scale), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // A new QImage of a given size holds uninitialised memory, so without this fill the untouched
    // margins would show garbage.
    image.fill(Qt::transparent);
    return image;
}

// Render hints belong to the painter and not to the image, so each new painter needs this call,
// including the one for the shadow mask.
void Prepare(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// The size is in pixels, not points, so the screen's DPI has no influence and the text keeps its
// place in the fixed boxes. Without hinting the glyphs keep the same proportions at both
// densities.
QFont Font(int pixelSize, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Separable box blur of a premultiplied image, three passes (close to a Gaussian).
QImage Blur(const QImage& source, int radius) {
    // The radius counts device pixels here, so callers scale it first. Converting and copying keep
    // the device pixel ratio, which lets the result be drawn back in the same units as the source.
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    std::vector<int> acc(4);
    auto pass = [&](bool horizontal) {
        // Each pass reads from image and writes to this copy. Writing in place would feed pixels
        // that are already averaged into their neighbours' sums and smear the result to one side.
        QImage out = image;
        const int lines = horizontal ? h : w;
        const int length = horizontal ? w : h;
        for (int line = 0; line < lines; ++line) {
            for (int i = 0; i < length; ++i) {
                int sum[4] = {0, 0, 0, 0};
                int count = 0;
                for (int k = -radius; k <= radius; ++k) {
                    const int j = i + k;
                    if (j < 0 || j >= length) {
                        // Samples beyond the edge add nothing to the sums but still count, so the
                        // divisor is always 2 * radius + 1 and the blur fades towards the border.
                        // With radius 2, the first pixel of an opaque row gets alpha 3 * 255 / 5 =
                        // 153.
                        ++count; // transparent outside
                        continue;
                    }
                    const QRgb px = horizontal ? image.pixel(j, line) : image.pixel(line, j);
                    sum[0] += qAlpha(px);
                    sum[1] += qRed(px);
                    sum[2] += qGreen(px);
                    sum[3] += qBlue(px);
                    ++count;
                }
                // The channels are averaged in premultiplied form. No colour sum can exceed the
                // alpha sum, so the quotients remain a valid premultiplied pixel, and transparent
                // neighbours don't tint the edge.
                const QRgb px =
                    qRgba(sum[1] / count, sum[2] / count, sum[3] / count, sum[0] / count);
                // In a horizontal pass the line is the row and i the column; in a vertical pass
                // they swap.
                reinterpret_cast<QRgb*>(
                    out.scanLine(horizontal ? line : i))[horizontal ? i : line] = px;
            }
        }
        image = out;
    };
    // A horizontal pass followed by a vertical one equals a square box. Three rounds let a pixel
    // spread up to 3 * radius in each direction, which is what the margins around shapes have to
    // allow for.
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
    return image;
}

// Paints a soft shadow of the given path under whatever is drawn next.
void DrawShadow(QPainter& p, const QSize& size, const QPainterPath& shape, QPointF offset,
                int radius, int alpha) {
    // The mask takes the target's density so that its pixels match those of the target one to one.
    // The size passed in is therefore in drawing units, not in device pixels.
    const qreal scale = p.device()->devicePixelRatioF();
    QImage mask = NewImage(scale, size.width(), size.height());
    {
        // The inner block ends this painter, so the mask is finished and released before Blur
        // reads it.
        QPainter m(&mask);
        Prepare(m);
        // Only the shadow moves; the caller draws the shape itself later at its own place.
        m.translate(offset);
        m.fillPath(shape, QColor(0x1E, 0x28, 0x3A, alpha));
    }
    // Scaling the radius keeps the softness equal at both densities: 3 units become 6 pixels at
    // scale 2. The mask covers the whole picture and goes to the origin, so p must not be
    // translated or rotated yet.
    p.drawImage(0, 0, Blur(mask, qRound(radius * scale)));
}

QPainterPath Rounded(const QRectF& r, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QPainterPath Circle(QPointF c, qreal r) {
    QPainterPath path;
    path.addEllipse(c, r, r);
    return path;
}

// A raised, lightly glossy surface filling `shape` within `bounds`.
void DrawRaised(QPainter& p, const QPainterPath& shape, const QRectF& bounds, QColor top,
                QColor bottom, QColor border) {
    // The two stops close to the middle make the sharp break that reads as gloss. For the button
    // body, 36 high from y = 16.5, it lies between y = 33.78 and 35.22.
    QLinearGradient g(bounds.topLeft(), bounds.bottomLeft());
    g.setColorAt(0.0, top);
    g.setColorAt(0.48, top.darker(103));
    g.setColorAt(0.52, bottom.lighter(104));
    g.setColorAt(1.0, bottom);
    p.fillPath(shape, g);
    p.setPen(QPen(border, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    // Inner highlight along the top edge.
    p.save();
    // The clip is set before the translation and so stays on the unmoved shape. At the top the
    // shifted line shows just below the border; at the bottom it falls outside the clip and
    // vanishes.
    p.setClipPath(shape);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.0));
    p.translate(0, 1);
    p.drawPath(shape);
    p.restore();
}

// A recessed well: darker at the top, as if lit from above.
void DrawSunken(QPainter& p, const QPainterPath& shape, const QRectF& bounds) {
    // The reverse of DrawRaised: the dark end is on top, and the inner shadow is painted before
    // the outline so that the outline stays crisp.
    QLinearGradient g(bounds.topLeft(), bounds.bottomLeft());
    g.setColorAt(0.0, QColor(0xC4, 0xCB, 0xD5));
    g.setColorAt(0.45, QColor(0xDD, 0xE2, 0xE9));
    g.setColorAt(1.0, QColor(0xF3, 0xF5, 0xF8));
    p.fillPath(shape, g);
    p.save();
    p.setClipPath(shape);
    // Half of a 2 wide line moved down by 1 would otherwise lie outside; instead it covers the
    // first 2 units below the top edge, while the clip removes it at the bottom.
    p.setPen(QPen(QColor(0x1E, 0x28, 0x3A, 50), 2.0));
    p.translate(0, 1);
    // The path is drawn before the brush is cleared below, so p must come in without a brush or
    // the moved shape would be filled. A new painter and one just used by DrawRaised both meet
    // this.
    p.drawPath(shape);
    p.restore();
    p.setPen(QPen(QColor(0x8F, 0x99, 0xA8), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

void DrawEmbossedText(QPainter& p, const QRectF& r, const QString& text, const QFont& font,
                      QColor colour) {
    p.setFont(font);
    // The light copy goes first and one unit lower, so the real text covers all but its lower rim
    // and the letters look engraved.
    p.setPen(QColor(255, 255, 255, 190));
    p.drawText(r.translated(0, 1), Qt::AlignCenter, text);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

// A glossy status dot (green or red).
void DrawDot(QPainter& p, QPointF c, qreal r, QColor light, QColor dark) {
    // Three layers, from back to front: a halo of twice the radius, the body, and a small shine.
    // The halo spills over whatever surrounds the dot, so draw that first. The painter is left
    // with no pen and the shine as its brush.
    QRadialGradient glow(c, r * 2.0);
    QColor halo = dark;
    halo.setAlpha(70);
    glow.setColorAt(0.0, halo);
    glow.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, r * 2.0, r * 2.0);
    // The bright centre sits up and to the left, about 0.57 r from the middle. The far rim is thus
    // about 1.57 r away, just past the gradient's 1.5 r, so the full dark colour is reached only
    // at the lower right.
    QRadialGradient body(c + QPointF(-r * 0.35, -r * 0.45), r * 1.5);
    body.setColorAt(0.0, light);
    body.setColorAt(1.0, dark);
    p.setBrush(body);
    p.setPen(QPen(dark.darker(130), 0.8));
    p.drawEllipse(c, r, r);
    QRadialGradient shine(c + QPointF(-r * 0.3, -r * 0.45), r * 0.6);
    shine.setColorAt(0.0, QColor(255, 255, 255, 210));
    shine.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(c + QPointF(-r * 0.3, -r * 0.45), r * 0.6, r * 0.5);
}

// Up and Hover share the raised drawing with other colours; Press has its own sunken one.
enum class Look { Up, Hover, Press };

QImage DrawButton(const QString& word, Look look, qreal scale) {
    QImage image = NewImage(scale, 118, 63);
    QPainter p(&image);
    Prepare(p);
    // All looks use the same picture size and body, so swapping one for another doesn't move the
    // button. The margins hold the shadow and the hover ring. The half-unit origin centres 1 wide
    // outlines on whole pixels at scale 1.
    const QRectF body(11.5, 16.5, 95, 36);
    const QPainterPath shape = Rounded(body, 10);
    if (look == Look::Press) {
        // A pressed button lies closer to the panel, so its shadow is smaller, fainter and less
        // offset.
        DrawShadow(p, image.deviceIndependentSize().toSize(), shape, {0, 0.5}, 1, 70);
    } else {
        DrawShadow(p, image.deviceIndependentSize().toSize(), shape, {0, 2}, 3,
                   look == Look::Hover ? 120 : 95);
    }
    if (look == Look::Hover) {
        // The ring's path lies 1.5 outside the body and its line is 3 wide, so it covers 0 to 3
        // units beyond the edge. The corner radius grows by the same 1.5, from 10 to 11.5, to stay
        // parallel. It is drawn before the surface, whose border then covers the seam.
        p.setPen(QPen(QColor(0x8F, 0xB0, 0xE0, 110), 3.0));
        p.setBrush(Qt::NoBrush);
        p.drawPath(Rounded(body.adjusted(-1.5, -1.5, 1.5, 1.5), 11.5));
    }
    switch (look) {
    case Look::Up:
        DrawRaised(p, shape, body, kSurfaceTop, kSurfaceBottom, kBorder);
        break;
    case Look::Hover:
        DrawRaised(p, shape, body, QColor(0xFF, 0xFF, 0xFF), QColor(0xE4, 0xEB, 0xF5),
                   kHoverBorder);
        break;
    case Look::Press: {
        QLinearGradient g(body.topLeft(), body.bottomLeft());
        g.setColorAt(0.0, QColor(0xCC, 0xD3, 0xDD));
        g.setColorAt(1.0, QColor(0xE8, 0xEC, 0xF1));
        p.fillPath(shape, g);
        p.save();
        p.setClipPath(shape);
        p.setPen(QPen(QColor(0x1E, 0x28, 0x3A, 60), 3.0));
        // Moved by half its width, the 3 wide line shades the top 3 units inside the shape and is
        // clipped away at the bottom, as in DrawSunken.
        p.translate(0, 1.5);
        p.drawPath(shape);
        p.restore();
        p.setPen(QPen(QColor(0x86, 0x90, 0xA0), 1.0));
        p.drawPath(shape);
        break;
    }
    }
    // The word sinks by one unit along with the surface when pressed.
    const QRectF textBox = body.translated(0, look == Look::Press ? 1 : 0);
    const QColor ink = look == Look::Hover ? QColor(0x2B, 0x3A, 0x55) : kInk;
    DrawEmbossedText(p, textBox, word, Font(16, true), ink);
    return image;
}

QImage DrawRadio(bool checked, qreal scale) {
    QImage image = NewImage(scale, 49, 47);
    QPainter p(&image);
    Prepare(p);
    // Everything is concentric: a raised disc of 14, a well of 8.5 and a dot of 5.5. The dot's
    // halo reaches 11, so it tints part of the raised ring too.
    const QPointF c(24.5, 21.5);
    const QPainterPath outer = Circle(c, 14);
    DrawShadow(p, image.deviceIndependentSize().toSize(), outer, {0, 1.5}, 2, 95);
    DrawRaised(p, outer, outer.boundingRect(), kSurfaceTop, kSurfaceBottom, kBorder);
    const QPainterPath well = Circle(c, 8.5);
    DrawSunken(p, well, well.boundingRect());
    if (checked) {
        DrawDot(p, c, 5.5, kGreenLight, kGreenDark);
    }
    return image;
}

QImage DrawSwitch(bool on, qreal scale) {
    QImage image = NewImage(scale, 92, 36);
    QPainter p(&image);
    Prepare(p);
    const QRectF track(2.5, 4.5, 87, 27);
    const QPainterPath trackShape = Rounded(track, 13.5);
    DrawShadow(p, image.deviceIndependentSize().toSize(), trackShape, {0, 1}, 1, 40);
    DrawSunken(p, trackShape, track);
    // Both words are painted into the track; the knob covers one of them.
    const QFont font = Font(11, true);
    const QRectF left(track.left() + 4, track.top(), 40, track.height());
    const QRectF right(track.right() - 44, track.top(), 40, track.height());
    DrawEmbossedText(p, left, QStringLiteral("Off"), font, QColor(0x9A, 0x4A, 0x46));
    DrawEmbossedText(p, right, QStringLiteral("On"), font, QColor(0x3C, 0x7A, 0x47));
    // When on, the knob sits left over "Off" (3.5 to 45.5) and leaves "On" readable; when off, it
    // sits right (46.5 to 88.5) and leaves "Off". The word boxes run from 6.5 to 46.5 and from
    // 45.5 to 85.5, so a change to the knob or the track has to be carried over to them.
    const QRectF knob = on ? QRectF(3.5, 5.5, 42, 25) : QRectF(46.5, 5.5, 42, 25);
    const QPainterPath knobShape = Rounded(knob, 12.5);
    DrawShadow(p, image.deviceIndependentSize().toSize(), knobShape, {0, 1.5}, 2, 110);
    DrawRaised(p, knobShape, knob, kSurfaceTop, kSurfaceBottom, kBorder);
    // Grip lines either side of the dot.
    p.setPen(QPen(QColor(0xA9, 0xB1, 0xBE), 1.0));
    // The knob's centre is at x = 24.5 or 67.5, so whole-number offsets put each line in the
    // middle of a pixel column and it stays sharp at scale 1.
    for (const qreal dx : {-12.0, -9.0, 9.0, 12.0}) {
        const qreal x = knob.center().x() + dx;
        p.drawLine(QPointF(x, knob.center().y() - 4), QPointF(x, knob.center().y() + 4));
    }
    if (on) {
        DrawDot(p, knob.center(), 4.5, kGreenLight, kGreenDark);
    } else {
        DrawDot(p, knob.center(), 4.5, kRedLight, kRedDark);
    }
    return image;
}

// Frame n (1..18): the arc's head starts at 12 o'clock and turns 20 degrees clockwise per frame.
QImage DrawLoaderFrame(int frame, qreal scale) {
    QImage image = NewImage(scale, 64, 64);
    QPainter p(&image);
    Prepare(p);
    // With the origin in the middle of the ring, the rotation below turns the arc about that
    // centre.
    p.translate(32, 32);
    const qreal r = 22;
    // The grey ring, slightly sunken.
    QPen ring(QColor(0xD2, 0xD7, 0xDF), 7.0);
    p.setPen(ring);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0, 0), r, r);
    // The two thin outlines run at 25.5 and 18.5, exactly along the edges of the 7 wide ring.
    p.setPen(QPen(QColor(0xB9, 0xC0, 0xCB), 1.0));
    p.drawEllipse(QPointF(0, 0), r + 3.5, r + 3.5);
    p.drawEllipse(QPointF(0, 0), r - 3.5, r - 3.5);
    // Screen y grows downwards, so a positive rotation turns clockwise.
    p.rotate(20.0 * (frame - 1));
    const qreal span = 120.0; // degrees of arc behind the head
    // Head at 12 o'clock; the tail trails anticlockwise and fades out.
    QConicalGradient tail(QPointF(0, 0), 90.0);
    tail.setColorAt(0.0, QColor(0x3A, 0x45, 0x58, 255));
    tail.setColorAt(span / 360.0, QColor(0x3A, 0x45, 0x58, 0));
    tail.setColorAt(1.0, QColor(0x3A, 0x45, 0x58, 0));
    QPainterPath arc;
    const QRectF box(-r, -r, 2 * r, 2 * r);
    // Without this move, arcTo would first draw a straight line from the origin to the start of
    // the arc.
    arc.arcMoveTo(box, 90.0);
    arc.arcTo(box, 90.0, span); // Qt arcs run anticlockwise on screen
    // A round cap would stick out past the head, where the gradient is already transparent. Hence
    // the flat cap, with the head added below as a circle of half the line width.
    p.setPen(QPen(QBrush(tail), 7.0, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3A, 0x45, 0x58));
    p.drawEllipse(QPointF(0, -r), 3.5, 3.5); // round head
    return image;
}

// Deterministic noise so that redrawing gives the same files.
struct Noise {
    // The state must not be 0, because shifting and xoring 0 gives 0 for ever. A seed given at
    // construction replaces this default.
    std::uint32_t state = 0x2545F491u;
    // Gives a number from -range to range: for 5, the remainder by 11 is 0 to 10, and subtracting
    // 5 makes it -5 to 5. The range must not be negative.
    int Next(int range) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<int>(state % static_cast<std::uint32_t>(2 * range + 1)) - range;
    }
};

QImage AddGrain(QImage image, int amount, std::uint32_t seed) {
    Noise noise{seed};
    // Straight alpha is needed here: in premultiplied form a brightened channel could exceed its
    // alpha and make the pixel invalid.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // One shift for all three channels changes the brightness but not the tint. It is
            // drawn per device pixel, so the @2x picture gets finer grain and not an enlarged
            // copy.
            const int d = noise.Next(amount);
            const QRgb px = line[x];
            line[x] = qRgba(std::clamp(qRed(px) + d, 0, 255), std::clamp(qGreen(px) + d, 0, 255),
                            std::clamp(qBlue(px) + d, 0, 255), qAlpha(px));
        }
    }
    return image;
}

QImage DrawHeader(qreal scale) {
    QImage image = NewImage(scale, 327, 30);
    QPainter p(&image);
    Prepare(p);
    QLinearGradient g(0, 0, 0, 30);
    g.setColorAt(0.0, kBlueGreyTop);
    g.setColorAt(1.0, kBlueGreyBottom);
    // rect() counts device pixels, so at scale 2 it reaches past the picture and is clipped. The
    // gradient is set in drawing units and still ends at 30.
    p.fillRect(image.rect(), g);
    // Fine diagonal hatching for a brushed look.
    p.setPen(QPen(QColor(255, 255, 255, 14), 1.0));
    // Each line moves 30 to the right on its way up, so the first ones start 30 left of the
    // picture to cover its upper left corner.
    for (int x = -30; x < 327; x += 4) {
        p.drawLine(QPointF(x, 30), QPointF(x + 30, 0));
    }
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.0));
    p.drawLine(QPointF(0, 0.5), QPointF(327, 0.5));
    p.setPen(QPen(QColor(0x4C, 0x59, 0x6E), 1.0));
    p.drawLine(QPointF(0, 29.5), QPointF(327, 29.5));
    return image;
}

QImage DrawFrameCard(int w, int h, qreal scale) {
    QImage image = NewImage(scale, w, h);
    QPainter p(&image);
    Prepare(p);
    // The card leaves 4 units at each side, 3 above and 5 below, since the shadow falls downwards.
    // A 605 x 435 picture holds a card from (4, 3) to (601, 430).
    const QRectF card(4, 3, w - 8, h - 8);
    const QPainterPath shape = Rounded(card, 7);
    DrawShadow(p, image.deviceIndependentSize().toSize(), shape, {0, 1.5}, 2, 110);
    QLinearGradient g(card.topLeft(), card.bottomLeft());
    g.setColorAt(0.0, QColor(0xFF, 0xFF, 0xFF));
    g.setColorAt(1.0, QColor(0xF6, 0xF8, 0xFB));
    p.fillPath(shape, g);
    p.setPen(QPen(QColor(0xCF, 0xD5, 0xDE), 1.0));
    // Pulled in by half a line width, the outline lies wholly inside the card; its radius shrinks
    // by the same 0.5.
    p.drawPath(Rounded(card.adjusted(0.5, 0.5, -0.5, -0.5), 6.5));
    return image;
}

QImage DrawBackground(qreal scale) {
    QImage image = NewImage(scale, 630, 456);
    {
        // The block ends the painter before the image is handed to AddGrain, which comes last so
        // that the grain lies over the texture and the light.
        QPainter p(&image);
        Prepare(p);
        QLinearGradient g(0, 0, 630, 456);
        g.setColorAt(0.0, QColor(0xC6, 0xCF, 0xDB));
        g.setColorAt(1.0, QColor(0xA9, 0xB5, 0xC6));
        p.fillRect(image.rect(), g);
        // A faint woven texture of crossing diagonals.
        p.setPen(QPen(QColor(255, 255, 255, 16), 1.0));
        for (int x = -456; x < 630; x += 6) {
            p.drawLine(QPointF(x, 456), QPointF(x + 456, 0));
        }
        p.setPen(QPen(QColor(0x1E, 0x28, 0x3A, 10), 1.0));
        // These lines lean to the left on their way up, so they must start as far out as 630 + 456
        // for their upper ends to reach the right edge.
        for (int x = 0; x < 630 + 456; x += 6) {
            p.drawLine(QPointF(x, 456), QPointF(x - 456, 0));
        }
        // Soft light from the top left.
        QRadialGradient light(QPointF(120, 60), 520);
        light.setColorAt(0.0, QColor(255, 255, 255, 60));
        light.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.fillRect(image.rect(), light);
    }
    return AddGrain(image, 5, 0x9E3779B9u);
}

QImage DrawNoPicture(qreal scale) {
    QImage image = NewImage(scale, 327, 233);
    QPainter p(&image);
    Prepare(p);
    p.fillRect(image.rect(), Qt::white);
    // A faint landscape-in-a-frame sign above the words.
    const QColor sign(0xD6, 0xDB, 0xE3);
    // Centred across the picture: 133.5 + 30 = 163.5, half of 327. The hills and the sun are
    // placed relative to this frame and move with it.
    const QRectF frame(133.5, 62.5, 60, 46);
    p.setPen(QPen(sign, 3.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame, 5, 5);
    QPainterPath hills;
    // The 3 unit inset clears the frame's line, which reaches 1.5 inwards, and leaves a gap of
    // 1.5.
    hills.moveTo(frame.left() + 3, frame.bottom() - 3);
    hills.lineTo(frame.left() + 21, frame.top() + 22);
    hills.lineTo(frame.left() + 33, frame.top() + 33);
    hills.lineTo(frame.left() + 42, frame.top() + 26);
    hills.lineTo(frame.right() - 3, frame.bottom() - 3);
    hills.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(sign);
    p.drawPath(hills);
    p.drawEllipse(QPointF(frame.right() - 14, frame.top() + 13), 5, 5);
    p.setFont(Font(17, false));
    p.setPen(QColor(0x9A, 0xA1, 0xAC));
    p.drawText(QRectF(0, 122, 327, 30), Qt::AlignCenter, QStringLiteral("No Image Available"));
    return image;
}

QImage DrawArrow(bool right, qreal scale) {
    QImage image = NewImage(scale, 7, 12);
    QPainter p(&image);
    Prepare(p);
    QPainterPath arrow;
    // Both arrows are mirror images about x = 3.5, with the tip at half height.
    if (right) {
        arrow.moveTo(0.5, 0.5);
        arrow.lineTo(6.5, 6.0);
        arrow.lineTo(0.5, 11.5);
    } else {
        arrow.moveTo(6.5, 0.5);
        arrow.lineTo(0.5, 6.0);
        arrow.lineTo(6.5, 11.5);
    }
    arrow.closeSubpath();
    p.fillPath(arrow, QColor(0x55, 0x60, 0x73));
    return image;
}

// The program's mark: a rounded blue-grey tile with a camera lens.
QImage DrawMark(int size, qreal scale) {
    QImage image = NewImage(scale, size, size);
    QPainter p(&image);
    Prepare(p);
    const qreal s = size;
    // All measures follow the size, except at 16 and below, where a line of 16 / 64 = 0.25 would
    // only blur. There the outline is dropped and the tile gets a fixed small inset. At 128 the
    // line is 2 wide.
    const qreal inset = size <= 16 ? 0.5 : s * 0.06;
    const QRectF tile(inset, inset, s - 2 * inset, s - 2 * inset);
    QLinearGradient g(tile.topLeft(), tile.bottomLeft());
    g.setColorAt(0.0, kBlueGreyTop.lighter(108));
    g.setColorAt(1.0, kBlueGreyBottom.darker(108));
    p.setPen(size <= 16 ? Qt::NoPen : QPen(QColor(0x4C, 0x59, 0x6E), s / 64.0));
    p.setBrush(g);
    p.drawRoundedRect(tile, s * 0.2, s * 0.2);
    const QPointF c(s / 2, s / 2 + s * 0.02);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF4, 0xF6, 0xFA));
    p.drawEllipse(c, s * 0.32, s * 0.32);
    QRadialGradient lens(c + QPointF(-s * 0.06, -s * 0.07), s * 0.26);
    lens.setColorAt(0.0, QColor(0x5B, 0x7E, 0xB0));
    lens.setColorAt(1.0, QColor(0x1F, 0x29, 0x3A));
    p.setBrush(lens);
    p.drawEllipse(c, s * 0.22, s * 0.22);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(c + QPointF(-s * 0.07, -s * 0.08), s * 0.06, s * 0.06);
    // Recording light.
    p.setBrush(QColor(0x5F, 0xD0, 0x6A));
    p.drawEllipse(QPointF(s * 0.8, s * 0.2), s * 0.07, s * 0.07);
    return image;
}

QImage DrawHomePage(qreal scale) {
    QImage image = NewImage(scale, 178, 31);
    QPainter p(&image);
    Prepare(p);
    p.fillRect(image.rect(), QColor(0xF2, 0xF4, 0xF8)); // the bottom bar's colour
    // The mark is drawn at 64 and shrunk to 25, which depends on the smooth transform set by
    // Prepare.
    p.drawImage(QRectF(1, 3, 25, 25), DrawMark(64, scale));
    p.setFont(Font(17, true));
    p.setPen(QColor(0x4A, 0x55, 0x69));
    p.drawText(QRectF(31, 0, 84, 31), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Orvenda"));
    p.setFont(Font(9, false));
    p.setPen(QColor(0x73, 0x7A, 0x87));
    p.drawText(QRectF(116, 5, 62, 11), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("live webcam"));
    p.drawText(QRectF(116, 16, 62, 11), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("wallpaper"));
    return image;
}

QImage DrawLike(qreal scale) {
    QImage image = NewImage(scale, 44, 20);
    QPainter p(&image);
    Prepare(p);
    const QRectF badge(0.5, 0.5, 43, 19);
    QLinearGradient g(badge.topLeft(), badge.bottomLeft());
    g.setColorAt(0.0, QColor(0x7C, 0x91, 0xB3));
    g.setColorAt(1.0, QColor(0x56, 0x69, 0x8A));
    p.setPen(QPen(QColor(0x4A, 0x5A, 0x76), 1.0));
    p.setBrush(g);
    p.drawRoundedRect(badge, 5, 5);
    // Heart.
    QPainterPath heart;
    const QPointF h(9.5, 8.0);
    // The two curves mirror each other about x = 9.5, from the lower tip to the notch and back, so
    // a change to one half needs the same change with the sign of x reversed in the other.
    heart.moveTo(h + QPointF(0, 6));
    heart.cubicTo(h + QPointF(-7, 1), h + QPointF(-4, -5), h + QPointF(0, -1.5));
    heart.cubicTo(h + QPointF(4, -5), h + QPointF(7, 1), h + QPointF(0, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xE2, 0xE0));
    p.drawPath(heart);
    p.setFont(Font(11, true));
    // A dark copy one unit lower gives the white word its contrast; it has to be painted first.
    p.setPen(QColor(0x33, 0x40, 0x57, 160));
    p.drawText(QRectF(17, 1, 26, 19), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Like"));
    p.setPen(Qt::white);
    p.drawText(QRectF(17, 0, 26, 19), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Like"));
    return image;
}

bool Save(const QDir& dir, const QString& file, const QImage& image) {
    // Straight (not premultiplied) 8-bit RGBA, so the files are colour type 6.
    const QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QString path = dir.filePath(file);
    if (!out.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%-22s %dx%d\n", qPrintable(file), out.width(), out.height());
    return true;
}

// Saves a picture as `file` and, drawn at twice the density, as its "@2x" variant, which the
// program picks on screens with a device pixel ratio above 1.
bool SaveBoth(const QDir& dir, const QString& file, const std::function<QImage(qreal)>& draw) {
    QString twice = file;
    twice.insert(file.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
    const bool normal = Save(dir, file, draw(1));
    // The first result is tested last, so that a failure there doesn't stop the second file from
    // being written.
    return Save(dir, twice, draw(2)) && normal;
}

// The tray picture in the larger sizes tray hosts ask for; "tray.png" is the 16-pixel one.
bool SaveTraySizes(const QDir& dir) {
    bool ok = true;
    for (int size : {22, 24, 32, 48})
        ok &= Save(dir, QStringLiteral("tray_%1.png").arg(size), DrawMark(size));
    return ok;
}

} // namespace

// The program's icon at the sizes of the hicolor theme, as FOLDER/hicolor/NxN/apps/orvenda.png.
bool DrawThemeIcons(const QDir& folder) {
    bool ok = true;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // arg() replaces both markers, giving for example "hicolor/22x22/apps".
        const QString sub = QStringLiteral("hicolor/%1x%1/apps").arg(size);
        ok &= folder.mkpath(sub);
        ok &= Save(QDir(folder.filePath(sub)), QStringLiteral("orvenda.png"), DrawMark(size));
    }
    return ok;
}

int main(int argc, char** argv) {
    // Text drawing needs the application object. It also removes Qt's own options, such as
    // -platform, from argc and argv, so the arguments are counted only afterwards.
    QGuiApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--icons")
        return DrawThemeIcons(QDir(QString::fromLocal8Bit(argv[2]))) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER | --icons ICON_FOLDER\n", argv[0]);
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    // Creates the folder itself with any missing parents, and succeeds if it already exists.
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    // The results are gathered with &=, which still evaluates its right side after a failure. One
    // unwritable file therefore doesn't stop the others, but the exit code becomes 1.
    bool ok = true;
    const struct {
        const char* prefix;
        const char* word;
    } buttons[] = {{"ok", "OK"}, {"close", "Close"}, {"cancel", "Cancel"}};
    for (const auto& b : buttons) {
        const QString word = QString::fromLatin1(b.word);
        const QString prefix = QString::fromLatin1(b.prefix);
        // Capturing by reference is enough, because SaveBoth calls the function before it returns.
        ok &= SaveBoth(dir, prefix + QStringLiteral("_up.png"),
                       [&](qreal s) { return DrawButton(word, Look::Up, s); });
        ok &= SaveBoth(dir, prefix + QStringLiteral("_hover.png"),
                       [&](qreal s) { return DrawButton(word, Look::Hover, s); });
        ok &= SaveBoth(dir, prefix + QStringLiteral("_press.png"),
                       [&](qreal s) { return DrawButton(word, Look::Press, s); });
    }
    ok &= SaveBoth(dir, QStringLiteral("radio_checked.png"),
                   [&](qreal s) { return DrawRadio(true, s); });
    ok &= SaveBoth(dir, QStringLiteral("radio_unchecked.png"),
                   [&](qreal s) { return DrawRadio(false, s); });
    ok &= SaveBoth(dir, QStringLiteral("switch_on.png"),
                   [&](qreal s) { return DrawSwitch(true, s); });
    ok &= SaveBoth(dir, QStringLiteral("switch_off.png"),
                   [&](qreal s) { return DrawSwitch(false, s); });
    for (int frame = 1; frame <= 18; ++frame) {
        // Pads the number to two digits, from loader_01.png to loader_18.png.
        ok &= SaveBoth(dir, QStringLiteral("loader_%1.png").arg(frame, 2, 10, QLatin1Char('0')),
                       [&](qreal s) { return DrawLoaderFrame(frame, s); });
    }
    ok &= SaveBoth(dir, QStringLiteral("header.png"), [&](qreal s) { return DrawHeader(s); });
    ok &= SaveBoth(dir, QStringLiteral("frame_1.png"),
                   [&](qreal s) { return DrawFrameCard(605, 435, s); });
    ok &= SaveBoth(dir, QStringLiteral("frame_4.png"),
                   [&](qreal s) { return DrawFrameCard(295, 211, s); });
    ok &= SaveBoth(dir, QStringLiteral("frame_9.png"),
                   [&](qreal s) { return DrawFrameCard(204, 151, s); });
    ok &=
        SaveBoth(dir, QStringLiteral("background.png"), [&](qreal s) { return DrawBackground(s); });
    ok &=
        SaveBoth(dir, QStringLiteral("no_picture.png"), [&](qreal s) { return DrawNoPicture(s); });
    ok &= SaveBoth(dir, QStringLiteral("arrow_left.png"),
                   [&](qreal s) { return DrawArrow(false, s); });
    ok &= SaveBoth(dir, QStringLiteral("arrow_right.png"),
                   [&](qreal s) { return DrawArrow(true, s); });
    ok &= SaveBoth(dir, QStringLiteral("home_page.png"), [&](qreal s) { return DrawHomePage(s); });
    ok &= SaveBoth(dir, QStringLiteral("like.png"), [&](qreal s) { return DrawLike(s); });
    ok &= SaveBoth(dir, QStringLiteral("tray.png"), [&](qreal s) { return DrawMark(16, s); });
    ok &= SaveBoth(dir, QStringLiteral("icon_32.png"), [&](qreal s) { return DrawMark(32, s); });
    ok &= SaveBoth(dir, QStringLiteral("icon_128.png"), [&](qreal s) { return DrawMark(128, s); });
    ok &= SaveTraySizes(dir);
    return ok ? 0 : 1;
}
