#include "catalogue/webcam_step.h"

#include "catalogue/webcam_table.h"

namespace orvenda {

int SafeWebcamIndex(int index) {
    return (index >= 0 && index < WebcamCount) ? index : 0;
}

int StepWebcam(int index, int category, StepDirection direction) {
    const int start = SafeWebcamIndex(index);
    const int delta = direction == StepDirection::Next ? 1 : WebcamCount - 1;
    int i = start;
    // One full turn visits every row once, the start last.
    for (int n = 0; n < WebcamCount; ++n) {
        i = (i + delta) % WebcamCount;
        if (WebcamInCategory(i, category))
            return i;
    }
    return start;
}

} // namespace orvenda
