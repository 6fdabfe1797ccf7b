#include "controls/picture_widget.h"

#include "controls/controls_log.h"

#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QtDebug>

#include <exception>
#include <stdexcept>

namespace orvenda {

PictureWidget::PictureWidget(QWidget* parent, QString pictureRoot)
    : QWidget(parent), pictureRoot_(std::move(pictureRoot)) {
    // Transparent margins of the artwork must show what lies underneath.
    setAttribute(Qt::WA_TranslucentBackground);
}

void PictureWidget::ShowPicture(const QString& name) {
    QImageReader decoder;
    ShowPicture(name, decoder);
}

QString PictureWidget::DensityVariant(const QString& path, qreal devicePixelRatio) {
    const QString twice = path + QStringLiteral("@2x");
    return devicePixelRatio > 1 && QFile::exists(twice) ? twice : path;
}

void PictureWidget::ShowPicture(const QString& name, QImageReader& decoder) {
    const QString path = pictureRoot_ + name;
    const QString chosen = DensityVariant(path, devicePixelRatioF());
    decoder.setFileName(chosen);
    QImage image = decoder.read();
    if (chosen != path) {
        image.setDevicePixelRatio(2);
    }
    if (image.isNull()) {
        throw std::runtime_error("picture \"" + name.toStdString() +
                                 "\" cannot be loaded: " + decoder.errorString().toStdString());
    }
    picture_ = QPixmap::fromImage(image);
    pictureName_ = name;
    // Auto-size: the control always takes the size of its picture.
    setFixedSize(picture_.deviceIndependentSize().toSize());
    update();
}

bool PictureWidget::TryShowPicture(const QString& name) {
    try {
        ShowPicture(name);
        return true;
    } catch (const std::exception& error) {
        qCWarning(lcControls, "%s", error.what());
        return false;
    }
}

void PictureWidget::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
    if (focusShown_ && hasFocus()) {
        // The artwork has no focused look; a dotted outline shows where the keyboard is.
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.drawRect(FocusOutline());
    }
}

QRect PictureWidget::FocusOutline() const {
    // Clipped by every parent up to the window, as Qt clips the painting itself.
    QRect shown = rect();
    QPoint offset;
    for (const QWidget* w = this; w && !w->isWindow(); w = w->parentWidget()) {
        offset += w->pos();
        shown &= w->parentWidget()->rect().translated(-offset);
    }
    return shown.adjusted(1, 1, -2, -2);
}

void PictureWidget::focusInEvent(QFocusEvent* event) {
    // Outlined only when the keyboard brought the focus; a window's first focus is not shown.
    const Qt::FocusReason reason = event->reason();
    focusShown_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                  reason == Qt::ShortcutFocusReason;
    QWidget::focusInEvent(event);
    update();
}

void PictureWidget::focusOutEvent(QFocusEvent* event) {
    focusShown_ = false;
    QWidget::focusOutEvent(event);
    update();
}

bool PictureWidget::IsActivationKey(const QKeyEvent* event) {
    const int key = event->key();
    return !event->isAutoRepeat() &&
           (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter);
}

} // namespace orvenda
