/*
 * Defines the wallpaper log category, which prints warnings but not info by default.
 */
#include "desktops/wallpaper_log.h"

namespace orvenda {

Q_LOGGING_CATEGORY(lcWallpaper, "orvenda.wallpaper", QtWarningMsg)

} // namespace orvenda
