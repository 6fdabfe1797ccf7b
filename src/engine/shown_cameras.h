// Which camera each slot shows this round: its own, or a stand-in in daylight while its own is
// in the night or failing. What is kept from round to round (the stand-ins, dark pictures, the
// hourly retry of a failing camera) lives here, so that the window, the tray and --once choose
// alike.
#pragma once

#include "catalogue/stand_ins.h"
#include "catalogue/wallpaper_layouts.h"
#include "catalogue/webcam_catalogue.h"
#include "catalogue/webcam_health.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace orvenda {

struct Settings;

// A picture darker than this (mean luma of 255) counts as night: a camera in the dark, or one
// that shows black while it is out of order.
inline constexpr double kDarkPictureBrightness = 24.0;
// How long a dark picture keeps its camera out, and how often a failing camera standing aside
// is tried again.
inline constexpr std::int64_t kDarkPictureSeconds = 60 * 60;
inline constexpr std::int64_t kRetryFailingSeconds = 60 * 60;

// What a slot shows, and why.
struct ShownCamera {
    int Own = 0; // the slot's own camera
    int Row = 0; // the camera on screen (or to be)
    ShownBecause Because = ShownBecause::Own;
};

// A slot's download this round: the camera fetched, and whether it is the own camera tried
// while a stand-in stays on screen (its picture replaces the stand-in's only when it is bright).
struct SlotPlan {
    ShownCamera Shown;
    int Fetch = 0;
    bool Probe = false;
};

class ShownCameras {
public:
    ShownCameras(const WebcamCatalogue& catalogue, WallClock clock)
        : catalogue_(catalogue), clock_(std::move(clock)) {}

    std::int64_t Now() const { return clock_(); }

    // The plan of every slot 1..n of layout this round (entry 0 unused). marked: the rows with
    // the health mark. cached: by stored slot, the camera whose picture the slot's cache holds
    // (-1: none known). With "Cameras in daylight" off every slot fetches its own camera.
    // onlySlot (1..n): only that slot's choice is kept, the others stay as they were.
    std::array<SlotPlan, kMaxSlotCount + 1>
    PlanLayout(const Settings& settings, int layout, const std::set<int>& marked,
               const std::array<int, StoredSlotCount>& cached, int onlySlot = 0);

    // What is on screen in a stored slot, as last planned; null before.
    const ShownCamera* Of(int storedSlot) const;
    // The stand-in has given way: the slot shows its own camera again.
    void OwnIsBack(int storedSlot);

    // A picture of row arrived with this brightness.
    void NoteBrightness(int row, std::optional<double> brightness);
    // Whether the camera counts as in daylight now: the sun is up where it stands (or its place
    // is unknown) and its latest picture was not dark within kDarkPictureSeconds.
    bool InDaylight(int row) const;

    // "Mexico, Cancún: for Austria, Salzburg, night until 07:41", or the own caption alone.
    std::string Caption(const ShownCamera& shown, const WebcamHealth* health) const;

private:
    struct Kept {
        int Own = -1, Category = -1;
        ShownCamera Shown;
        bool Planned = false;
    };
    const WebcamCatalogue& catalogue_;
    WallClock clock_;
    std::array<Kept, StoredSlotCount> kept_{};
    std::map<int, std::int64_t> darkSince_; // by row: when its latest dark picture came
    std::map<int, std::int64_t> triedAt_;   // by row: when a failing own camera was last tried
};

} // namespace orvenda
