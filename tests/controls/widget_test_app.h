#pragma once

#include "controls/orvenda_resources.h"

#include <QApplication>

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
        return created;
    }();
    return *app;
}

} // namespace orvenda::test
