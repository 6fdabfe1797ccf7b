// Which camera each slot of a layout shows when its own is in the night or failing: the choice
// of stand-ins, from facts the caller gathers (daylight, health marks), so that the window, the
// tray rounds and --once choose alike.
#pragma once

#include <optional>
#include <vector>

namespace orvenda {

// A camera that may stand in, and what is known of it now.
struct StandInCamera {
    int Row = 0;
    std::vector<int> Categories; // the row's category numbers
    bool Daylight = true;        // the sun is up where it stands (or its picture is not dark)
    bool Marked = false;         // it has given no picture for long (the health mark)
};

struct StandInSlot {
    int Own = 0;      // the slot's own camera: the user's choice, stored in the settings
    int Category = 0; // the slot's category; 0 is All
    // The stand-in the slot showed in the previous round. The caller clears it when the user
    // picks another camera or category for the slot.
    std::optional<int> Previous;
};

struct StandInInput {
    bool Enabled = true; // "Cameras in daylight"; off, every slot shows its own camera
    std::vector<StandInSlot> Slots;
    // Every camera, the slots' own ones included, in the order of preference: of the
    // cameras that qualify equally, the first in this list is taken (the catalogue order, or
    // another the caller sorts them in). A slot whose own camera is not in the list shows it.
    std::vector<StandInCamera> Cameras;
};

enum class ShownBecause {
    Own,     // the slot's own camera: in daylight and not marked, or nothing could stand in
    Night,   // a stand-in, because the own camera is in the night
    Failing, // a stand-in, because the own camera is marked (whether or not it is night there)
};

struct SlotShows {
    int Row = 0; // the camera to download and show
    ShownBecause Because = ShownBecause::Own;

    bool operator==(const SlotShows&) const = default;
};

// One SlotShows per slot of input.Slots, in the same order.
//
// A slot whose own camera is in the night or marked gets a camera that is in daylight and not
// marked, not the own camera, taken from the first of these that has one: the cameras of the
// slot's category, those sharing another category with the own camera, any camera. Among them
// it takes one that no other slot shows (own cameras shown and other stand-ins) as long as any
// qualifying camera anywhere is not shown, even from a later group; only when all are shown
// does it share one. The previous stand-in is kept while it qualifies and no other slot shows
// it, so that cells do not flicker; kept ones are settled before fresh picks, in slot order.
// When no camera qualifies the slot shows its own.
std::vector<SlotShows> ChooseStandIns(const StandInInput& input);

} // namespace orvenda
