/*
 * Looks up a stored refresh value's timer interval in kRefreshChoices by linear search.
 */
#include "settings/refresh_choices.h"

namespace orvenda {

std::uint32_t RefreshIntervalMs(int refreshTime) {
    for (const RefreshChoice& choice : kRefreshChoices)
        if (choice.value == refreshTime)
            return choice.intervalMs;
    return 0;
}

} // namespace orvenda
