#pragma once

#include <QString>

namespace orvenda {

class WebcamCatalogue;
class WebcamHealth;
struct Settings;
struct SlotStatus;

// The tooltip of a slot picture of the current layout: webcam, its operator, time of the
// cached picture, latest failure, and since when it has given no picture while it is marked.
// status is what the slot's latest download did, or null when unknown. Empty for a slot the
// layout does not have. shownRow: the stand-in on screen (-1: the slot's own camera), which
// the tooltip names first, with standIn saying whose place it takes and why.
QString SlotToolTipText(const Settings& settings, const WebcamCatalogue& catalogue,
                        const WebcamHealth& health, int slot, const SlotStatus* status,
                        int shownRow = -1, const QString& standIn = {});

} // namespace orvenda
