// Draws the options window in layouts 1, 4 and 9 with real photos in the picture cache and
// saves each as a PNG: preview_screenshots OUTPUT_FOLDER PHOTO.jpg...
#include "catalogue/webcam_health.h"
#include "controls/orvenda_resources.h"
#include "platform/data_files.h"
#include "settings/settings.h"
#include "ui/options_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    using namespace orvenda;
    QApplication app(argc, argv);
    InitOrvendaResources();
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER PHOTO.jpg...\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir data;
    Settings settings = FirstRunDefaults();
    settings.DataFolder = data.path().toStdString() + "/";
    int photo = 2;
    for (const WallpaperLayout& layout : kWallpaperLayouts) {
        QDir(data.path()).mkpath(QString::number(layout.id));
        for (int slot = 1; slot <= layout.SlotCount(); ++slot) {
            const QString target =
                QString::fromStdString(SlotPictureFile(settings.DataFolder, layout.id, slot));
            QFile::copy(QString::fromLocal8Bit(argv[photo]), target);
            photo = photo + 1 < argc ? photo + 1 : 2;
        }
    }
    // A few categories other than All, so that captions of several lengths show.
    settings.SlotCategory[StoredSlot(4, 2)] = 1; // Mountains
    settings.SlotCategory[StoredSlot(9, 5)] = 2; // Landscape
    settings.SlotCategory[StoredSlot(9, 9)] = 8; // Tech
    int failures = 0;
    for (const WallpaperLayout& layout : kWallpaperLayouts) {
        settings.Layout = layout.id;
        // A reserved example address, only so that the Like badge shows as a packaged build has it.
        const WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
        const WebcamHealth health;
        OptionsWindow window(settings, catalogue, health, nullptr,
                             WebLinks{{}, QStringLiteral("https://example.org")});
        window.ApplySettingsToWindow();
        window.show();
        QApplication::processEvents();
        const QString file =
            out.filePath(QStringLiteral("options_window_layout_%1.png").arg(layout.id));
        if (!window.grab().save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
