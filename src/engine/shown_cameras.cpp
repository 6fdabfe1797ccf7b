/*
 * Decides, round by round, which camera each slot of a layout shows and which one it fetches.
 * PlanLayout turns settings, health marks and daylight into the input of ChooseStandIns, then
 * adjusts the answer by what the slot's cache holds and leaves the result in kept_. The next
 * round, Of and OwnIsBack work on that same state. NoteBrightness fills darkSince_, which
 * InDaylight reads before the sun's position, so a picture's brightness counts from the next plan
 * on.
 */
#include "engine/shown_cameras.h"

#include "catalogue/sun_position.h"
#include "catalogue/wallpaper_layouts.h"
#include "catalogue/webcam_table.h"
#include "settings/settings.h"

#include <QCoreApplication>

#include <ctime>

namespace orvenda {

namespace {

// Bit c of the mask stands for category c and bit 0 is passed over: with CategoryCount above 2, a
// mask of 6 gives 1 and 2.
std::vector<int> CategoriesOf(const WebcamRecord& row) {
    std::vector<int> categories;
    for (int c = 1; c < CategoryCount; ++c)
        if (row.Categories & (1u << c))
            categories.push_back(c);
    return categories;
}

// "07:41" in local time.
std::string ClockText(std::int64_t when) {
    const std::time_t t = static_cast<std::time_t>(when);
    std::tm local{};
    char text[16] = {};
    if (!::localtime_r(&t, &local) || std::strftime(text, sizeof text, "%H:%M", &local) == 0)
        return {};
    return text;
}

} // namespace

std::array<SlotPlan, kMaxSlotCount + 1>
ShownCameras::PlanLayout(const Settings& settings, int layout, const std::set<int>& marked,
                         const std::array<int, StoredSlotCount>& cached, int onlySlot) {
    std::array<SlotPlan, kMaxSlotCount + 1> plans{};
    const int count = SlotCountOf(layout);
    const std::int64_t now = Now();
    StandInInput input;
    input.Enabled = settings.DaylightCameras;
    if (input.Enabled)
        for (const WebcamRecord& row : catalogue_.Rows())
            input.Cameras.push_back(
                {row.Index, CategoriesOf(row), InDaylight(row.Index), marked.count(row.Index) > 0});
    for (int slot = 1; slot <= count; ++slot) {
        const auto storedSlot = std::size_t(StoredSlot(layout, slot));
        const int own = catalogue_.Row(settings.SlotWebcam[storedSlot]).Index;
        const int category = settings.SlotCategory[storedSlot];
        Kept& kept = kept_[storedSlot];
        // The user's new choice for the slot starts afresh.
        if (kept.Own != own || kept.Category != category)
            kept = {own, category, {own, own, ShownBecause::Own}};
        StandInSlot entry{own, category, {}};
        if (kept.Shown.Row != own)
            entry.Previous = kept.Shown.Row;
        input.Slots.push_back(entry);
    }
    // The choice is made over all slots together, even when onlySlot names one; the loop below
    // then leaves the other slots' plans at their defaults.
    const std::vector<SlotShows> chosen = ChooseStandIns(input);
    for (int slot = 1; slot <= count; ++slot) {
        if (onlySlot != 0 && slot != onlySlot)
            continue;
        const auto storedSlot = std::size_t(StoredSlot(layout, slot));
        Kept& kept = kept_[storedSlot];
        const SlotShows& choice = chosen[std::size_t(slot - 1)];
        SlotPlan& plan = plans[std::size_t(slot)];
        plan.Shown = {kept.Own, choice.Row, choice.Because};
        plan.Fetch = choice.Row;
        const int inCache = cached[storedSlot];
        const bool standInOnScreen =
            inCache >= 0 && inCache != kept.Own && kept.Shown.Row == inCache;
        if (choice.Row == kept.Own) {
            // The own camera is back (its dawn, its dark picture forgotten): the stand-in stays
            // on screen until the own camera gives a picture that is not dark.
            if (input.Enabled && standInOnScreen) {
                plan.Shown = kept.Shown;
                plan.Probe = true;
            }
        } else if (choice.Because == ShownBecause::Failing) {
            // A failing camera is tried again about once an hour, so that it can come back.
            const auto [tried, first] = triedAt_.emplace(kept.Own, now);
            // The first round a camera fails only records the time, so a failure first seen at
            // 1000 is tried again from 4600 on. The time is kept by camera, so slots that share it
            // share one try an hour.
            if (!first && standInOnScreen && inCache == choice.Row &&
                now - tried->second >= kRetryFailingSeconds) {
                tried->second = now;
                plan.Fetch = kept.Own;
                plan.Probe = true;
            }
        }
        kept.Shown = plan.Shown;
    }
    return plans;
}

const ShownCamera* ShownCameras::Of(int storedSlot) const {
    // The range check must come first, as it guards the index; an Own below 0 marks a slot not
    // planned yet.
    if (storedSlot < 0 || storedSlot >= StoredSlotCount || kept_[std::size_t(storedSlot)].Own < 0)
        return nullptr;
    return &kept_[std::size_t(storedSlot)].Shown;
}

void ShownCameras::OwnIsBack(int storedSlot) {
    if (storedSlot < 0 || storedSlot >= StoredSlotCount)
        return;
    Kept& kept = kept_[std::size_t(storedSlot)];
    kept.Shown = {kept.Own, kept.Own, ShownBecause::Own};
    // Forgetting the last try makes a later failure start a full new hour.
    triedAt_.erase(kept.Own);
}

// An unknown brightness changes nothing. Each dark picture restarts the hour, and one of exactly
// 24.0 already counts as bright and ends it.
void ShownCameras::NoteBrightness(int row, std::optional<double> brightness) {
    if (brightness && *brightness < kDarkPictureBrightness)
        darkSince_[row] = Now();
    else if (brightness)
        darkSince_.erase(row);
}

bool ShownCameras::InDaylight(int row) const {
    const std::int64_t now = Now();
    // A dark picture noted at 1000 keeps the camera out up to 4599; from 4600 the sun decides
    // again.
    const auto dark = darkSince_.find(row);
    // A clock set back counts from its new time.
    if (dark != darkSince_.end() && now - dark->second < kDarkPictureSeconds && now >= dark->second)
        return false;
    const WebcamRecord& record = catalogue_.Row(row);
    if (record.Latitude && record.Longitude)
        return IsDaylight(*record.Latitude, *record.Longitude, now);
    return true;
}

std::string ShownCameras::Caption(const ShownCamera& shown, const WebcamHealth* health) const {
    const WebcamRecord& own = catalogue_.Row(shown.Own);
    if (shown.Row == shown.Own)
        return CaptionOf(own);
    // All three texts go in with a single arg call, so a "%1" inside a camera's name is not taken
    // for a placeholder.
    const auto words = [&](const QString& why) {
        //: A stand-in's caption: the camera on screen, the slot's own camera, why it stands aside.
        return QCoreApplication::translate("StandIn", "%1: for %2, %3")
            .arg(QString::fromStdString(CaptionOf(catalogue_.Row(shown.Row))),
                 QString::fromStdString(own.Name), why)
            .toStdString();
    };
    if (shown.Because == ShownBecause::Failing) {
        // Without health data, or without a mark for this address, the caption gives no time.
        const auto since = health ? health->MarkedSince(own.Index, own.PictureUrl) : std::nullopt;
        return words(since ? QString::fromStdString(NoPictureSinceText(*since))
                           : QCoreApplication::translate("StandIn", "no picture"));
    }
    if (own.Latitude && own.Longitude && IsDaylight(*own.Latitude, *own.Longitude, Now()) == false)
        if (const auto dawn = NextDaylightChange(*own.Latitude, *own.Longitude, Now()))
            return words(QCoreApplication::translate("StandIn", "night until %1")
                             .arg(QString::fromStdString(ClockText(*dawn))));
    // Reached when the sun gives no hour to name. Without a latitude the sun cannot have ruled the
    // camera out, which leaves its dark picture as the reason.
    return words(own.Latitude ? QCoreApplication::translate("StandIn", "night")
                              : QCoreApplication::translate("StandIn", "dark picture"));
}

} // namespace orvenda
