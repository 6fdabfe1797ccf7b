#pragma once

#include "catalogue/webcam_catalogue.h"

#include <set>

namespace orvenda {

enum class StepDirection { Previous, Next };

// A stored webcam index as a row of the catalogue: an index that is no row (an edited
// settings file, a row the user took out of webcams.ini) counts as row 0, the row the
// download of such a slot fetches.
int SafeWebcamIndex(const WebcamCatalogue& catalogue, int index);

// The slot arrows' step: from `index` one row in `direction`, wrapping round the catalogue,
// and on until a row of `category` (All matches every row) that is not in `marked` (cameras
// that have given no picture for long). When every row of the category is marked, marked
// rows count like any other. Always moves at least once and comes back to the starting row
// only when it is the category's only row to go to. When no row holds the category (a value
// above 15 from an edited file), the index stays where it was. Always ends, always returns a
// row of the catalogue.
int StepWebcam(const WebcamCatalogue& catalogue, int index, int category, StepDirection direction,
               const std::set<int>& marked = {});

} // namespace orvenda
