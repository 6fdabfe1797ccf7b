// What the screen of several monitors must show: each monitor's part the wallpaper of layout 4
// that one screen of its size alone gets from the cached pictures, black where no monitor is.
#pragma once

#include "composer/wallpaper_composer.h"
#include "fakes/test_support.h"
#include "fakes/wallpaper_fakes.h"
#include "platform/data_files.h"
#include "settings/settings.h"

#include <QImage>
#include <QRect>

#include <filesystem>
#include <vector>

namespace orvenda::test {

// dataFolder: the program's data folder, whose "4" folder holds the cached pictures.
inline QImage MonitorsComposedApart(const std::filesystem::path& dataFolder, QSize box,
                                    const std::vector<QRect>& monitors) {
    QImage want(box, QImage::Format_RGB32);
    want.fill(Qt::black);
    for (const QRect& area : monitors) {
        TempDir folder;
        Settings settings = FirstRunDefaults();
        settings.DataFolder = folder.str();
        std::filesystem::copy(dataFolder / "4", folder.path() / "4");
        FixedScreen screen(area.width(), area.height());
        RecordingSetter setter;
        WallpaperComposer(settings, screen, setter).ComposeWallpaper(4);
        const QImage alone = QImage(QString::fromStdString(folder.str() + kReadyBitmapName))
                                 .convertToFormat(QImage::Format_RGB32);
        if (alone.size() != area.size())
            return {}; // nothing composed: no test can match it
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                want.setPixel(area.x() + x, area.y() + y, alone.pixel(x, y));
    }
    return want;
}

} // namespace orvenda::test
