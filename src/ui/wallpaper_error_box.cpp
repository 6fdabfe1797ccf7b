/*
 * Blocks in a modal box with a fixed text until it is dismissed; the reported detail is not shown.
 */
#include "ui/wallpaper_error_box.h"

#include <QtWidgets/QMessageBox>

namespace orvenda {

void WallpaperErrorBox::ReportWallpaperError(const std::string& /*detail*/) {
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kWallpaperErrorCaption),
                    QString::fromUtf8(kWallpaperErrorText), QMessageBox::Ok, owner_.data());
    box.exec();
}

} // namespace orvenda
