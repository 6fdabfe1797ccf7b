// Renders every look of the skinned controls (through the real widgets) and every picture of
// the window's artwork onto one sheet: docs/controls_contact_sheet.png.
// Run with QT_QPA_PLATFORM=offscreen; see redraw.sh.

#include "controls/loader_animation.h"
#include "controls/orvenda_resources.h"
#include "controls/picture_button.h"
#include "controls/picture_radio.h"
#include "controls/picture_switch.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace orvenda;

namespace {

// Fills the whole sheet and is painted again over its right margin beside the layout 1 card, so
// both places must keep using the same colour.
const QColor kPanel(0xF2, 0xF4, 0xF8);
const QColor kLabel(0x73, 0x7A, 0x87);

QFont LabelFont(int px, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(px);
    font.setBold(bold);
    return font;
}

// Keeps one painter open on the caller's image from construction on. The image must outlive the
// sheet, and the painter has to be ended before the image is saved. Widget and Picture return the
// rectangle they covered, ready to be handed to Caption.
class Sheet {
public:
    explicit Sheet(QImage& image) : painter_(&image) {
        painter_.setRenderHint(QPainter::Antialiasing);
        painter_.setRenderHint(QPainter::TextAntialiasing);
    }
    // This is the same painter the other methods use, so a font, pen or clip set through it stays
    // in force. Title and Caption choose their own font and pen on each call and leave them set.
    QPainter& Painter() { return painter_; }

    // y is the baseline of the text, not its top; the rule runs 6 pixels below it.
    void Title(int y, const QString& text) {
        painter_.setFont(LabelFont(16, true));
        painter_.setPen(QColor(0x49, 0x49, 0x49));
        painter_.drawText(QPoint(20, y), text);
        painter_.setPen(QColor(0xC9, 0xCF, 0xD8));
        painter_.drawLine(20, y + 6, 1300, y + 6);
    }
    // The text is centred under the rectangle in a box at least 140 pixels wide, so a long name
    // fits below a small picture. A rectangle 32 wide at x 920 has its centre at 935, and its
    // caption box starts at 865.
    void Caption(QRect under, const QString& text) {
        painter_.setFont(LabelFont(10, false));
        painter_.setPen(kLabel);
        const int width = std::max(under.width(), 140);
        painter_.drawText(QRect(under.center().x() - width / 2, under.bottom() + 4, width, 14),
                          Qt::AlignHCenter | Qt::AlignTop, text);
    }
    // Draws a widget as it paints itself (transparent margins stay transparent).
    QRect Widget(QWidget& widget, QPoint at) {
        // Passing DrawChildren alone leaves out DrawWindowBackground, which is among the default
        // flags and would fill the margins.
        widget.render(&painter_, at, QRegion(), QWidget::DrawChildren);
        return QRect(at, widget.size());
    }
    // Smoothing is switched off so that a zoomed picture shows its pixels as plain blocks; save
    // and restore keep that from reaching later drawing. The returned box has the zoomed size. A
    // name without a resource gives a null image, which draws nothing and reports no error.
    QRect Picture(const QString& name, QPoint at, int zoom = 1) {
        const QImage image(QStringLiteral(":/") + name);
        const QRect box(at, image.size() * zoom);
        painter_.save();
        painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter_.drawImage(box, image);
        painter_.restore();
        return box;
    }

private:
    QPainter painter_;
};

// sendEvent delivers at once and does not take ownership, so the event can live on the caller's
// stack and the widget has handled it by the time this returns.
void Send(QWidget& widget, QEvent& event) {
    QApplication::sendEvent(&widget, &event);
}

void Enter(QWidget& widget) {
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    Send(widget, event);
}

// No release follows, so the button is still held down when it is rendered.
void Press(QWidget& widget) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(50, 30), QPointF(50, 30), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    Send(widget, event);
}

} // namespace

int main(int argc, char** argv) {
    // Comes before the argument count is checked, because QApplication removes Qt's own options
    // from argc and argv.
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    InitOrvendaResources();
    QImage image(1320, 1560, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is filled before anything is drawn.
    image.fill(kPanel);
    // Declared after the image, so the painter is destroyed first.
    Sheet sheet(image);

    // Buttons: every set in its three looks, driven through the real control.
    sheet.Title(34, QStringLiteral("PictureButton: up, hover, pressed"));
    const ButtonKind types[] = {ButtonKind::Ok, ButtonKind::Close, ButtonKind::Cancel};
    for (int row = 0; row < 3; ++row) {
        for (int look = 0; look < 3; ++look) {
            // A fresh button for each look, so no hover or press carries over from the one before.
            PictureButton button;
            button.SetKind(types[row]);
            // The pressed look gets the enter event too, as a real pointer enters before it
            // presses.
            if (look >= 1) {
                Enter(button);
            }
            if (look == 2) {
                Press(button);
            }
            // The three sets stand side by side on one line: the last button, row 2 and look 2,
            // lands at x 20 + 280 + 880 = 1180.
            const QPoint at(20 + look * 140 + row * 440, 50);
            sheet.Caption(sheet.Widget(button, at), button.PictureName());
        }
    }

    // Radio and switch, both states, and how they sit on the option panel.
    sheet.Title(170, QStringLiteral("PictureRadio and PictureSwitch"));
    // Runs on through both loops: the radios take 20 and 140, the switches 260 and 380, each plus
    // its own small inset.
    int x = 20;
    for (const bool checked : {false, true}) {
        PictureRadio radio;
        radio.SetChecked(checked);
        sheet.Caption(sheet.Widget(radio, QPoint(x + 35, 190)), radio.PictureName());
        x += 120;
    }
    for (const bool on : {false, true}) {
        PictureSwitch sw;
        sw.SetChecked(on);
        sheet.Caption(sheet.Widget(sw, QPoint(x + 14, 196)), sw.PictureName());
        x += 120;
    }
    // The four refresh radios overlap by their transparent margins, as on the panel.
    for (int i = 0; i < 4; ++i) {
        PictureRadio radio;
        radio.SetChecked(i == 1);
        sheet.Widget(radio, QPoint(560 + 37 * i, 190));
    }
    sheet.Painter().setFont(LabelFont(11, false));
    sheet.Painter().setPen(Qt::black);
    const char* refresh[] = {"10sec", "1min", "3min", "10min"};
    const int labelX[] = {2, 46, 84, 121};
    for (int i = 0; i < 4; ++i) {
        sheet.Painter().drawText(QPoint(560 + labelX[i], 241 + 12),
                                 QString::fromLatin1(refresh[i]));
    }

    // Loader: its 18 frames as the ticks show them.
    sheet.Title(300, QStringLiteral("LoaderAnimation: 18 frames, 50 ms apart"));
    {
        LoaderAnimation loader;
        // With the timer stopped, only the NextFrame calls below move the animation.
        loader.FrameTimer()->stop();
        for (int frame = 1; frame <= 18; ++frame) {
            loader.NextFrame();
            const QPoint at(20 + (frame - 1) * 71, 318);
            sheet.Caption(sheet.Widget(loader, at), loader.PictureName());
        }
    }

    // Window artwork.
    sheet.Title(430, QStringLiteral("Window artwork"));
    sheet.Caption(sheet.Picture(QStringLiteral("header"), QPoint(20, 450)),
                  QStringLiteral("header"));
    {
        QPainter& p = sheet.Painter();
        p.setFont(LabelFont(15, true));
        p.setPen(QColor(0x49, 0x49, 0x49));
        // The dark text goes first, one pixel right and down, so the white text over it appears to
        // have a shadow.
        p.drawText(QPoint(29, 450 + 22), QStringLiteral("Options"));
        p.setPen(Qt::white);
        p.drawText(QPoint(28, 450 + 21), QStringLiteral("Options"));
    }
    sheet.Caption(sheet.Picture(QStringLiteral("home_page"), QPoint(380, 450)),
                  QStringLiteral("home_page"));
    sheet.Caption(sheet.Picture(QStringLiteral("like"), QPoint(580, 455)), QStringLiteral("like"));
    // Left without a caption because the next one names both arrows, and two captions this close
    // would overlap.
    sheet.Caption(sheet.Picture(QStringLiteral("arrow_left"), QPoint(660, 455)), QString());
    sheet.Caption(sheet.Picture(QStringLiteral("arrow_right"), QPoint(672, 455)),
                  QStringLiteral("arrow_left/right"));
    sheet.Picture(QStringLiteral("arrow_left"), QPoint(720, 445), 3);
    sheet.Picture(QStringLiteral("arrow_right"), QPoint(750, 445), 3);
    sheet.Caption(sheet.Picture(QStringLiteral("tray"), QPoint(810, 455)), QStringLiteral("tray"));
    sheet.Picture(QStringLiteral("tray"), QPoint(850, 440), 3);
    sheet.Caption(sheet.Picture(QStringLiteral("icon_32"), QPoint(920, 445)),
                  QStringLiteral("icon_32"));
    sheet.Caption(sheet.Picture(QStringLiteral("icon_128"), QPoint(990, 440)),
                  QStringLiteral("icon_128"));
    sheet.Caption(sheet.Picture(QStringLiteral("no_picture"), QPoint(680, 600)),
                  QStringLiteral("no_picture"));

    // A layout-4 preview assembled from the pieces: background, frame cards, placeholder
    // pictures, arrows and a loader, at the window's own positions.
    const QPoint preview(20, 600);
    {
        QPainter& p = sheet.Painter();
        p.save();
        // Keeps the assembled preview within 623 x 456; the restore after the loader lifts the
        // clip.
        p.setClipRect(QRect(preview, QSize(623, 456)));
        sheet.Picture(QStringLiteral("background"), preview);
        for (int slot = 0; slot < 4; ++slot) {
            // Slots fill row by row: slot 2 has c 0 and r 1, so its frame is at (13, 232) within
            // the preview.
            const int c = slot % 2;
            const int r = slot / 2;
            const QPoint frame = preview + QPoint(c ? 317 : 13, r ? 232 : 12);
            sheet.Picture(QStringLiteral("frame_4"), frame);
            // Inset 9 pixels from the frame's corner in both directions, in each slot; the
            // placeholder is scaled to this size.
            const QRect picture(preview + QPoint(c ? 326 : 22, r ? 241 : 21), QSize(277, 170));
            p.drawImage(picture, QImage(QStringLiteral(":/no_picture")));
            p.setFont(LabelFont(11, true));
            p.setPen(kLabel);
            p.drawText(preview + QPoint(c ? 327 : 23, (r ? 420 : 200) + 11),
                       QStringLiteral("All category"));
            sheet.Picture(QStringLiteral("arrow_left"),
                          preview + QPoint((c ? 555 : 250) + 8, (r ? 416 : 196) + 3));
            sheet.Picture(QStringLiteral("arrow_right"),
                          preview + QPoint((c ? 579 : 274) + 8, (r ? 416 : 196) + 3));
        }
        // Drawn last so that it lies over the picture of slot 3, whose corner is (326, 241).
        sheet.Picture(QStringLiteral("loader_07"), preview + QPoint(326 + 110, 241 + 60));
        p.restore();
    }
    sheet.Caption(QRect(preview, QSize(623, 456)),
                  QStringLiteral("background, frame_4, no_picture, arrows, loader_07"));

    // Layout 1 and layout 9 cards at their true sizes.
    const QPoint big(660, 1080 - 20);
    // Shifted so that the card sits at (10, 11) within the background.
    sheet.Picture(QStringLiteral("background"), big - QPoint(10, 11));
    {
        QPainter& p = sheet.Painter();
        // Clears x 1280 to 1319 of any background picture that reaches into the sheet's margin.
        p.fillRect(QRect(big - QPoint(10, 11) + QPoint(630, 0), QSize(40, 456)), kPanel);
    }
    sheet.Caption(sheet.Picture(QStringLiteral("frame_1"), big), QStringLiteral("frame_1"));
    sheet.Caption(sheet.Picture(QStringLiteral("frame_9"), QPoint(20 + 13, 1290)),
                  QStringLiteral("frame_9"));
    sheet.Painter().drawImage(QRect(QPoint(20 + 13 + 9, 1290 + 9), QSize(186, 114)),
                              QImage(QStringLiteral(":/no_picture")));
    // Painting must be finished before the image is converted and saved; nothing may be drawn
    // through the sheet after this.
    sheet.Painter().end();

    // save picks the file format from the suffix of the given name, and returns false if it cannot
    // write it.
    if (!image.convertToFormat(QImage::Format_ARGB32).save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
