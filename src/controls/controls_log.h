#pragma once

#include <QLoggingCategory>

namespace orvenda {

// The picture controls: "orvenda.controls".
Q_DECLARE_LOGGING_CATEGORY(lcControls)

} // namespace orvenda
