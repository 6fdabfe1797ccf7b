/*
 * Loads a picture by name, sizes the widget to it and paints it from the top left corner. Both
 * ShowPicture forms end in the one taking a decoder, which throws on failure. TryShowPicture turns
 * that exception into a log line and a false result.
 */
#include "controls/png_picture.h"

#include <QImageReader>
#include <QPainter>
#include <QtDebug>

#include <exception>
#include <stdexcept>

namespace orvenda {

PngPicture::PngPicture(QWidget* parent, QString pictureRoot)
    : QWidget(parent), m_pictureRoot(std::move(pictureRoot)) {
    // Transparent margins of the artwork must show what lies underneath.
    setAttribute(Qt::WA_TranslucentBackground);
}

void PngPicture::ShowPicture(const QString& name) {
    QImageReader decoder;
    ShowPicture(name, decoder);
}

void PngPicture::ShowPicture(const QString& name, QImageReader& decoder) {
    decoder.setFileName(m_pictureRoot + name);
    const QImage image = decoder.read();
    // Checked before any member changes, so a failed load leaves the old picture, name and size in
    // place.
    if (image.isNull()) {
        throw std::runtime_error("picture \"" + name.toStdString() +
                                 "\" cannot be loaded: " + decoder.errorString().toStdString());
    }
    m_picture = QPixmap::fromImage(image);
    m_pictureName = name;
    // Auto-size: the control always takes the size of its picture.
    setFixedSize(m_picture.deviceIndependentSize().toSize());
    update();
}

bool PngPicture::TryShowPicture(const QString& name) {
    try {
        ShowPicture(name);
        return true;
    } catch (const std::exception& error) {
        qWarning("%s", error.what());
        return false;
    }
}

void PngPicture::paintEvent(QPaintEvent*) {
    // Nothing has been loaded yet, so the widget stays transparent.
    if (m_picture.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

} // namespace orvenda
