#include "catalogue/stand_ins.h"

#include <algorithm>
#include <map>
#include <set>

namespace orvenda {
namespace {

bool Shares(const std::vector<int>& a, const std::vector<int>& b) {
    return std::any_of(a.begin(), a.end(),
                       [&b](int c) { return std::find(b.begin(), b.end(), c) != b.end(); });
}

bool Qualifies(const StandInCamera& camera) {
    return camera.Daylight && !camera.Marked;
}

} // namespace

std::vector<SlotShows> ChooseStandIns(const StandInInput& input) {
    std::map<int, const StandInCamera*> byRow;
    for (const StandInCamera& camera : input.Cameras)
        byRow.emplace(camera.Row, &camera);
    const auto find = [&byRow](int row) -> const StandInCamera* {
        const auto it = byRow.find(row);
        return it == byRow.end() ? nullptr : it->second;
    };

    const std::size_t count = input.Slots.size();
    std::vector<SlotShows> shows(count);
    std::vector<bool> settled(count, false);
    std::multiset<int> shown; // the rows other slots show so far

    // Own cameras first: whatever shows its own camera is on screen whatever the others do.
    for (std::size_t i = 0; i < count; ++i) {
        const StandInSlot& slot = input.Slots[i];
        const StandInCamera* own = find(slot.Own);
        shows[i].Row = slot.Own;
        if (!input.Enabled || !own || Qualifies(*own)) {
            settled[i] = true;
            shown.insert(slot.Own);
        } else {
            shows[i].Because = own->Marked ? ShownBecause::Failing : ShownBecause::Night;
        }
    }

    // Then the stand-ins kept from the previous round, so that a fresh pick never takes one.
    for (std::size_t i = 0; i < count; ++i) {
        const StandInSlot& slot = input.Slots[i];
        if (settled[i] || !slot.Previous || *slot.Previous == slot.Own)
            continue;
        const StandInCamera* previous = find(*slot.Previous);
        if (previous && Qualifies(*previous) && !shown.count(previous->Row)) {
            shows[i].Row = previous->Row;
            settled[i] = true;
            shown.insert(previous->Row);
        }
    }

    // Fresh picks, in slot order.
    for (std::size_t i = 0; i < count; ++i) {
        if (settled[i])
            continue;
        const StandInSlot& slot = input.Slots[i];
        const StandInCamera* own = find(slot.Own);
        // 0: the slot's category, 1: another category of the own camera, 2: any.
        const auto group = [&](const StandInCamera& camera) {
            const auto& categories = camera.Categories;
            if (slot.Category == 0 ||
                std::find(categories.begin(), categories.end(), slot.Category) != categories.end())
                return 0;
            return Shares(categories, own->Categories) ? 1 : 2;
        };
        const StandInCamera* best = nullptr;
        int bestRank = 0;
        for (const StandInCamera& camera : input.Cameras) {
            if (!Qualifies(camera) || camera.Row == slot.Own)
                continue;
            // A camera no other slot shows beats any that one does; then the group decides,
            // then the order of the list.
            const int rank = (shown.count(camera.Row) ? 3 : 0) + group(camera);
            if (!best || rank < bestRank) {
                best = &camera;
                bestRank = rank;
            }
        }
        if (best) {
            shows[i].Row = best->Row;
            shown.insert(best->Row);
        } else {
            shows[i].Because = ShownBecause::Own;
            shown.insert(slot.Own);
        }
    }
    return shows;
}

} // namespace orvenda
