#pragma once

#include <QLoggingCategory>

namespace orvenda {

// The wallpaper setter and its desktop backends: "orvenda.wallpaper".
Q_DECLARE_LOGGING_CATEGORY(lcWallpaper)

} // namespace orvenda
