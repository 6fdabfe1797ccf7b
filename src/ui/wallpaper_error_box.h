#pragma once

#include "wallpaper/wallpaper_error_port.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace orvenda {

// The wallpaper error as a modal message box owned by a window: caption "Error", the error
// icon and a single OK button.
class WallpaperErrorBox : public WallpaperErrorReporter {
public:
    explicit WallpaperErrorBox(QWidget* owner) : owner_(owner) {}
    void ReportWallpaperError(const std::string& detail) override;

private:
    QPointer<QWidget> owner_;
};

} // namespace orvenda
