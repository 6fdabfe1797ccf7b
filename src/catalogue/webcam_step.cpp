/*
 * Resolves a stored index to a row and walks the rows as a ring from there to the next one that
 * fits.
 */
#include "catalogue/webcam_step.h"

#include <algorithm>

namespace orvenda {

int SafeWebcamIndex(const WebcamCatalogue& catalogue, int index) {
    return catalogue.Has(index) ? index : catalogue.Row(0).Index;
}

int StepWebcam(const WebcamCatalogue& catalogue, int index, int category, StepDirection direction,
               const std::set<int>& marked) {
    const auto& rows = catalogue.Rows();
    const int start = SafeWebcamIndex(catalogue, index);
    const int count = int(rows.size());
    const int from = int(std::find_if(rows.begin(), rows.end(),
                                      [start](const WebcamRecord& r) { return r.Index == start; }) -
                         rows.begin());
    // Also true when no row holds the category; the walk then finds nothing and gives back the
    // start.
    const bool allMarked = std::none_of(rows.begin(), rows.end(), [&](const WebcamRecord& r) {
        return RowInCategory(r, category) && !marked.count(r.Index);
    });
    // Going back adds count - 1, which keeps the dividend from turning negative: with 5 rows,
    // position 0 goes to (0 + 4) % 5 = 4.
    const int delta = direction == StepDirection::Next ? 1 : count - 1;
    int i = from;
    // One full turn visits every row once, the start last.
    for (int n = 0; n < count; ++n) {
        i = (i + delta) % count;
        const WebcamRecord& row = rows[std::size_t(i)];
        if (RowInCategory(row, category) && (allMarked || !marked.count(row.Index)))
            return row.Index;
    }
    return start;
}

} // namespace orvenda
