#include "ui/window_style.h"

#include "controls/picture_widget.h"

#include <QImage>
#include <QLoggingCategory>
#include <QWidget>

namespace orvenda {

namespace {

Q_LOGGING_CATEGORY(lcWindow, "orvenda.window", QtWarningMsg)

} // namespace

QFont UiFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QPixmap Resource(const char* name, qreal devicePixelRatio) {
    const QString path = QStringLiteral(":/") + QLatin1String(name);
    const QString chosen = PictureWidget::DensityVariant(path, devicePixelRatio);
    // Not through QPixmap's own loading, whose cache would keep every picture for good: the
    // artwork goes with the widgets that show it, and a hidden window keeps little of it.
    QPixmap pixmap = QPixmap::fromImage(QImage(chosen));
    if (pixmap.isNull())
        qCWarning(lcWindow, "embedded picture %s is missing", name);
    else if (chosen != path)
        pixmap.setDevicePixelRatio(2);
    return pixmap;
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void SetBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace orvenda
