#pragma once

#include "controls/control_accessibility.h"
#include "controls/orvenda_resources.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

namespace orvenda::test {

// The process's QApplication (widget tests), created on first use with the embedded pictures
// registered.
inline QApplication& WidgetApp() {
    static int argc = 1;
    static char name[] = "orvenda-widget-tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's input devices must not outlive it during exit-time teardown.
    static QApplication* app = [] {
        auto* created = new QApplication(argc, argv);
        InitOrvendaResources();
        InstallControlAccessibility();
        return created;
    }();
    return *app;
}

// The pixels of a picture file as a control shows it: through a QPixmap, whose premultiplied
// form rounds semi-transparent pixels in ways that vary with the CPU's vector unit.
inline QImage ShownPixels(const QString& file) {
    return QPixmap::fromImage(QImage(file)).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace orvenda::test
