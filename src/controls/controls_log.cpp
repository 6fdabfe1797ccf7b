/*
 * Defines the controls' logging category, with messages below warning level off by default.
 */
#include "controls/controls_log.h"

namespace orvenda {

Q_LOGGING_CATEGORY(lcControls, "orvenda.controls", QtWarningMsg)

} // namespace orvenda
