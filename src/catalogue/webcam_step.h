#pragma once

namespace orvenda {

enum class StepDirection { Previous, Next };

// A stored webcam index as a row of the table: an index outside 0..102 (an edited settings
// file) counts as row 0, the row the download of such a slot fetches.
int SafeWebcamIndex(int index);

// The slot arrows' step: from `index` one row in `direction`, wrapping round the table, and on
// until a row of `category` (All matches every row). Always moves at least once and comes back
// to the starting row only when it is the category's only row. When no row holds the category
// (a value above 15 from an edited file), the index stays where it was. Always ends, always
// returns a row of the table.
int StepWebcam(int index, int category, StepDirection direction);

} // namespace orvenda
