#include "catalogue/stand_ins.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace orvenda {
namespace {

// No camera below lists this category. A slot that asks for it is expected to accept any camera,
// not to find none.
constexpr int kAll = 0;
constexpr int kCity = 1;
constexpr int kBeach = 2;
constexpr int kMountains = 3;

// Row numbers tell the cameras apart and are not positions in the list: Salzburg is row 10 but
// comes first there. 99 is left free for the case of an unknown camera.
constexpr int kSalzburg = 10; // city, mountains
constexpr int kVienna = 11;   // city
constexpr int kCancun = 20;   // beach
constexpr int kBondi = 21;    // beach, city
constexpr int kDenver = 30;   // mountains
constexpr int kTokyo = 40;    // city

constexpr auto kOwn = ShownBecause::Own;
constexpr auto kNight = ShownBecause::Night;
constexpr auto kFailing = ShownBecause::Failing;

// `expected` holds one entry for each slot, in the order of `slots`. Cameras in neither set are in
// daylight and unmarked, so a case names just what differs from that.
struct StandInCase {
    const char* name;
    std::set<int> night;  // the cameras in the night; every other is in daylight
    std::set<int> marked; // the cameras marked as failing
    std::vector<StandInSlot> slots;
    std::vector<SlotShows> expected;
    // Stands last with a default, so that the cases can leave it out of their braces; one of them
    // gives false.
    bool enabled = true;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StandInCase. Without it a failure would print the bytes of the struct.
void PrintTo(const StandInCase& c, std::ostream* out) {
    *out << c.name;
}

// The candidates in the order of preference; Cancún comes before the city cameras, so that a
// pick that ignored the category would take it.
StandInInput InputOf(const StandInCase& c) {
    StandInInput input;
    input.Enabled = c.enabled;
    input.Slots = c.slots;
    const std::vector<std::pair<int, std::vector<int>>> rows = {
        {kSalzburg, {kCity, kMountains}}, {kVienna, {kCity}},      {kCancun, {kBeach}},
        {kBondi, {kBeach, kCity}},        {kDenver, {kMountains}}, {kTokyo, {kCity}},
    };
    // The sets are turned into two flags, daylight first and the mark second. With kEurope as the
    // night, Vienna gets false and false, while Bondi gets true and false.
    for (const auto& [row, categories] : rows)
        input.Cameras.push_back({row, categories, !c.night.count(row), c.marked.count(row) > 0});
    return input;
}

StandInSlot Slot(int own, int category, std::optional<int> previous = std::nullopt) {
    return StandInSlot{own, category, previous};
}

class StandIns : public testing::TestWithParam<StandInCase> {};

TEST_P(StandIns, ShowTheExpectedCameras) {
    const StandInCase& c = GetParam();
    const std::vector<SlotShows> shows = ChooseStandIns(InputOf(c));
    // Fatal, because the loop indexes both lists by the same number.
    ASSERT_EQ(shows.size(), c.expected.size());
    for (std::size_t i = 0; i < shows.size(); ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        EXPECT_EQ(shows[i].Row, c.expected[i].Row);
        // Compared as int, so that a mismatch prints plain numbers.
        EXPECT_EQ(int(shows[i].Because), int(c.expected[i].Because));
    }
}

const std::set<int> kEurope = {kSalzburg, kVienna};
const std::set<int> kAllDark = {kSalzburg, kVienna, kCancun, kBondi, kDenver, kTokyo};

INSTANTIATE_TEST_SUITE_P(
    Table, StandIns,
    testing::Values(
        StandInCase{"OwnInDaylight", {}, {}, {Slot(kSalzburg, kCity)}, {{kSalzburg, kOwn}}},
        StandInCase{"OwnAtNightTakesADaylitCameraOfTheCategory",
                    kEurope,
                    {},
                    {Slot(kSalzburg, kCity)},
                    {{kBondi, kNight}}},
        StandInCase{"AllCategoryTakesTheFirstDaylitCamera",
                    kEurope,
                    {},
                    {Slot(kSalzburg, kAll)},
                    {{kCancun, kNight}}},
        // No daylit city camera: Salzburg's other category, mountains, before Cancún.
        StandInCase{"NoneInTheCategoryButInAnotherOfTheOwnCamera",
                    {kSalzburg, kVienna, kBondi, kTokyo},
                    {},
                    {Slot(kSalzburg, kCity)},
                    {{kDenver, kNight}}},
        StandInCase{"NoneInTheOwnCamerasCategoriesTakesAny",
                    {kSalzburg, kVienna, kBondi, kTokyo, kDenver},
                    {},
                    {Slot(kSalzburg, kCity)},
                    {{kCancun, kNight}}},
        StandInCase{"NoneInDaylightAnywhereKeepsTheOwn",
                    kAllDark,
                    {},
                    {Slot(kSalzburg, kCity), Slot(kCancun, kBeach)},
                    {{kSalzburg, kOwn}, {kCancun, kOwn}}},
        StandInCase{"MarkedOwnInDaylightIsStoodInFor",
                    {},
                    {kCancun},
                    {Slot(kCancun, kBeach)},
                    {{kBondi, kFailing}}},
        StandInCase{"MarkedOwnAtNightSaysFailing",
                    kEurope,
                    {kSalzburg},
                    {Slot(kSalzburg, kCity)},
                    {{kBondi, kFailing}}},
        StandInCase{"MarkedCameraNeverStandsIn",
                    kEurope,
                    {kBondi},
                    {Slot(kSalzburg, kCity)},
                    {{kTokyo, kNight}}},
        StandInCase{"MarkedOwnWithNothingToStandInKeepsTheOwn",
                    kAllDark,
                    {kCancun},
                    {Slot(kCancun, kBeach)},
                    {{kCancun, kOwn}}},
        StandInCase{"TwoSlotsThatWouldTakeTheSameStandIn",
                    kEurope,
                    {},
                    {Slot(kSalzburg, kCity), Slot(kVienna, kCity)},
                    {{kBondi, kNight}, {kTokyo, kNight}}},
        // Bondi is the only daylit city camera: Vienna's slot takes an unshown one of any
        // category rather than a second Bondi.
        StandInCase{"AnUnshownCameraBeatsTheCategory",
                    {kSalzburg, kVienna, kTokyo},
                    {},
                    {Slot(kSalzburg, kCity), Slot(kVienna, kCity)},
                    {{kBondi, kNight}, {kCancun, kNight}}},
        StandInCase{"ACameraShownAsItsSlotsOwnIsNotTaken",
                    kEurope,
                    {},
                    {Slot(kBondi, kBeach), Slot(kSalzburg, kCity)},
                    {{kBondi, kOwn}, {kTokyo, kNight}}},
        StandInCase{"SharedOnlyWhenEveryDaylitCameraIsShown",
                    {kSalzburg, kVienna, kCancun, kBondi, kDenver},
                    {},
                    {Slot(kSalzburg, kCity), Slot(kVienna, kCity)},
                    {{kTokyo, kNight}, {kTokyo, kNight}}},
        StandInCase{"TheStandInIsKeptWhileItQualifies",
                    kEurope,
                    {},
                    {Slot(kSalzburg, kCity, kTokyo)},
                    {{kTokyo, kNight}}},
        StandInCase{"AKeptStandInIsNotTakenByALaterSlotsFreshPick",
                    kEurope,
                    {},
                    {Slot(kSalzburg, kCity), Slot(kVienna, kCity, kBondi)},
                    {{kTokyo, kNight}, {kBondi, kNight}}},
        StandInCase{"AStandInThatGoesDarkIsReplaced",
                    {kSalzburg, kVienna, kTokyo},
                    {},
                    {Slot(kSalzburg, kCity, kTokyo)},
                    {{kBondi, kNight}}},
        StandInCase{"AStandInThatFailsIsReplaced",
                    kEurope,
                    {kTokyo},
                    {Slot(kSalzburg, kCity, kTokyo)},
                    {{kBondi, kNight}}},
        StandInCase{"AStandInThatAnotherSlotNowShowsIsReplaced",
                    kEurope,
                    {},
                    {Slot(kTokyo, kCity), Slot(kSalzburg, kCity, kTokyo)},
                    {{kTokyo, kOwn}, {kBondi, kNight}}},
        StandInCase{
            "TheOwnCamerasDawn", {}, {}, {Slot(kSalzburg, kCity, kBondi)}, {{kSalzburg, kOwn}}},
        StandInCase{"TheOwnCameraBackAfterItsMark",
                    {},
                    {},
                    {Slot(kCancun, kBeach, kBondi)},
                    {{kCancun, kOwn}}},
        StandInCase{"SwitchedOffEverySlotShowsItsOwn",
                    kEurope,
                    {kCancun},
                    {Slot(kSalzburg, kCity, kBondi), Slot(kVienna, kCity), Slot(kCancun, kBeach)},
                    {{kSalzburg, kOwn}, {kVienna, kOwn}, {kCancun, kOwn}},
                    false},
        StandInCase{"AnUnknownOwnCameraIsShown", kAllDark, {}, {Slot(99, kCity)}, {{99, kOwn}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A default input has neither slots nor cameras, and the result must be empty, not an error.
TEST(StandIns, NoSlotsNoChoices) {
    EXPECT_TRUE(ChooseStandIns(StandInInput{}).empty());
}

TEST(StandIns, TheSameInputGivesTheSameChoiceRoundAfterRound) {
    // Each round feeds the choice back as the previous stand-in: nothing moves while the
    // daylight does not.
    StandInCase c{"Rounds", kEurope, {}, {Slot(kSalzburg, kCity), Slot(kVienna, kAll)}, {}};
    // By the rules of the table, Salzburg's slot gets Bondi, the first daylit city camera, and
    // Vienna's slot, open to any category, gets Cancún.
    std::vector<SlotShows> first = ChooseStandIns(InputOf(c));
    // `first` is not updated between rounds, so a slow drift would show as well as a sudden
    // change.
    for (int round = 0; round < 3; ++round) {
        // Hands over the row alone; the reason has to be worked out anew in each round.
        for (std::size_t i = 0; i < c.slots.size(); ++i)
            c.slots[i].Previous = first[i].Row;
        EXPECT_EQ(ChooseStandIns(InputOf(c)), first);
    }
}

} // namespace
} // namespace orvenda
