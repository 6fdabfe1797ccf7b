/*
 * Checks how the program moves from one webcam to the next or previous one within a category. A
 * table of cases gives a start row, a category, a direction and a set of marked cameras, and names
 * the row the step must end on. Further tests add a row through the user's text, walk every
 * category full circle in both directions, and check how an index outside the table is mapped to a
 * row. The expected numbers rest on the shipped catalogue, so changing its rows or categories can
 * change them.
 */
#include "catalogue/webcam_addresses.h"
#include "catalogue/webcam_step.h"

#include <gtest/gtest.h>

#include <set>

namespace orvenda {
namespace {

constexpr int kAll = 0;
constexpr int kMountains = static_cast<int>(Category::Mountains);
constexpr int kTech = static_cast<int>(Category::Tech);
constexpr int kLake = static_cast<int>(Category::Lake);

struct StepCase {
    const char* name;
    int index;
    int category;
    StepDirection direction;
    int expected;
    // The default lets the cases without marked cameras leave the set out.
    std::set<int> marked = {}; // cameras that have given no picture for long
};

// Shared by all tests here and const; the test that adds a row takes a copy.
const WebcamCatalogue& Shipped() {
    static const WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    return catalogue;
}

class WebcamStep : public testing::TestWithParam<StepCase> {};

TEST_P(WebcamStep, EndsOnTheExpectedRow) {
    const StepCase& c = GetParam();
    EXPECT_EQ(StepWebcam(Shipped(), c.index, c.category, c.direction, c.marked), c.expected);
}

constexpr auto kPrev = StepDirection::Previous;
constexpr auto kNext = StepDirection::Next;

// A step looks from row to row in its direction and takes the first one that is in the category
// and not marked. From 40 with 41 and 42 marked it lands on 43. If 88 and 101, all of Tech, are
// marked, the marks are ignored and 88 leads to 101; if only 101 is marked, the search comes round
// and stays on 88.
INSTANTIATE_TEST_SUITE_P(
    Table, WebcamStep,
    testing::Values(
        StepCase{"AllFromFirstBackWrapsToLast", 0, kAll, kPrev, 102},
        StepCase{"AllFromLastOnWrapsToFirst", 102, kAll, kNext, 0},
        StepCase{"AllMovesOneRow", 40, kAll, kNext, 41},
        // Tech holds rows 88 and 101 only.
        StepCase{"TechNextFrom88", 88, kTech, kNext, 101},
        StepCase{"TechNextFrom101WrapsTo88", 101, kTech, kNext, 88},
        StepCase{"TechPreviousFrom88WrapsTo101", 88, kTech, kPrev, 101},
        StepCase{"TechFromARowOutsideIt", 0, kTech, kNext, 88},
        // The category was changed to one the current row does not hold: the next row of the
        // new category in the direction of the step, wrapping past the end of the table.
        StepCase{"LakeNextFromTechRow", 88, kLake, kNext, 89},
        StepCase{"LakePreviousFromTechRow", 88, kLake, kPrev, 47},
        StepCase{"LakeNextWrapsPastTheEnd", 100, kLake, kNext, 6},
        StepCase{"MountainsPreviousWrapsPastTheStart", 1, kMountains, kPrev, 99},
        // No row holds a category above 15: the index stays.
        StepCase{"Category99Next", 40, 99, kNext, 40},
        StepCase{"Category99Previous", 40, 99, kPrev, 40}, StepCase{"Category16", 7, 16, kNext, 7},
        StepCase{"Category255", 7, 255, kPrev, 7},
        // An index outside the table counts as row 0 first.
        StepCase{"Index500Next", 500, kAll, kNext, 1},
        StepCase{"Index500Previous", 500, kAll, kPrev, 102},
        StepCase{"IndexMinus1Tech", -1, kTech, kNext, 88},
        StepCase{"Index500Category99", 500, 99, kNext, 0},
        StepCase{"Index103Category99", 103, 99, kPrev, 0},
        // Marked cameras are passed over...
        StepCase{"AllPassesOverMarkedRows", 40, kAll, kNext, 43, {41, 42}},
        StepCase{"AllPassesOverMarkedRowsBackwards", 1, kAll, kPrev, 101, {0, 102}},
        StepCase{"MarksOutsideTheCategoryChangeNothing", 88, kTech, kNext, 101, {89, 100}},
        StepCase{"AMarkedStartIsLeft", 88, kTech, kNext, 101, {88}},
        // ...unless they are all the category has, or the only other row is marked.
        StepCase{"EveryTechRowMarked", 88, kTech, kNext, 101, {88, 101}},
        StepCase{"EveryTechRowMarkedBackwards", 101, kTech, kPrev, 88, {88, 101}},
        StepCase{"TheOnlyOtherTechRowMarkedStays", 88, kTech, kNext, 88, {101}},
        StepCase{"MarkedRowsAndNoSuchCategory", 40, 99, kNext, 40, {41}}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

// Guards the table above: if the shipped Tech rows change, this fails and names the row, instead
// of leaving several step cases to fail without a clear reason.
TEST(WebcamStep, TechHoldsOnlyTheRowsTheTableCasesAssume) {
    // The loop counter can serve as the row number because the shipped rows run from 0 to 102
    // without a gap.
    for (int i = 0; i < Shipped().Count(); ++i)
        EXPECT_EQ(Shipped().InCategory(i, kTech), i == 88 || i == 101) << i;
}

// Rows the user added in webcams.ini join the turn, numbered gaps and all.
TEST(WebcamStep, AddedRowsJoinTheTurn) {
    WebcamCatalogue catalogue = Shipped();
    // Row 110 leaves 103 to 109 empty and makes Tech the rows 88, 101 and 110. The steps below
    // mean nothing without it, so a warning ends the test.
    ASSERT_TRUE(ApplyUserWebcams(catalogue, "[110]\nPlace=Pier\nCountry=Wales\nCategories=Tech\n"
                                            "PictureUrl=http://127.0.0.1/pier.jpg\n")
                    .empty());
    EXPECT_EQ(StepWebcam(catalogue, 101, kTech, kNext), 110);
    EXPECT_EQ(StepWebcam(catalogue, 110, kTech, kNext), 88);
    EXPECT_EQ(StepWebcam(catalogue, 88, kTech, kPrev), 110);
    // The step goes to the next existing row, not to the next number: 102 leads to 110, and 110
    // wraps to 0.
    EXPECT_EQ(StepWebcam(catalogue, 102, kAll, kNext), 110);
    EXPECT_EQ(StepWebcam(catalogue, 110, kAll, kNext), 0);
    EXPECT_EQ(StepWebcam(catalogue, 0, kAll, kPrev), 110);
    EXPECT_EQ(StepWebcam(catalogue, 105, kAll, kNext), 1) << "no row 105: counts as row 0";
}

TEST(WebcamStep, EveryRowOfEveryCategoryIsReachedAndTheTurnClosesInBothDirections) {
    for (int category = 0; category < CategoryCount; ++category) {
        for (const StepDirection direction : {kNext, kPrev}) {
            int rows = 0;
            for (int i = 0; i < Shipped().Count(); ++i)
                rows += Shipped().InCategory(i, category) ? 1 : 0;
            // Row 0 may lie outside the category, so the first step only finds a row within it:
            // for Tech that is 88 going on and 101 going back.
            const int start = StepWebcam(Shipped(), 0, category, direction);
            int i = start;
            int steps = 0;
            // Since a step depends only on its arguments, a walk that comes back to its start has
            // met no row twice. As many steps as the category has rows therefore means each was
            // reached once: for Tech 88, 101, 88 is two steps for two rows.
            do {
                ASSERT_TRUE(Shipped().InCategory(i, category));
                i = StepWebcam(Shipped(), i, category, direction);
                ++steps;
            } while (i != start && steps <= Shipped().Count());
            EXPECT_EQ(steps, rows) << "category " << category;
        }
    }
}

TEST(WebcamStep, SafeIndexKeepsRowsAndMapsTheRestToRowZero) {
    EXPECT_EQ(SafeWebcamIndex(Shipped(), 0), 0);
    EXPECT_EQ(SafeWebcamIndex(Shipped(), 102), 102);
    // 103 is the first number past the shipped table, and like -1 it goes to row 0, not to the
    // nearest row.
    EXPECT_EQ(SafeWebcamIndex(Shipped(), 103), 0);
    EXPECT_EQ(SafeWebcamIndex(Shipped(), -1), 0);
    EXPECT_EQ(SafeWebcamIndex(Shipped(), 500), 0);
}

} // namespace
} // namespace orvenda
