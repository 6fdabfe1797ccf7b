/*
 * Checks how the text of an INI value becomes a 32-bit integer or a yes/no value. One table pairs
 * texts with results and runs through ParseIniInteger with the same default for each row, and the
 * second test does the like for ParseIniBool with defaults picked for each call.
 */
#include "settings/ini_integer.h"

#include <gtest/gtest.h>

#include <climits>

namespace orvenda {
namespace {

// No readable text in the table stands for 77, so a row that expects kDef shows that the text was
// refused.
constexpr std::int32_t kDef = 77;

struct IntegerCase {
    const char* text;
    std::int32_t expected;
};

// Decimal text must fit the signed range, so 2147483648 gives the default. Hexadecimal text may
// use all 32 bits and is taken as two's complement: $80000000 is INT_MIN and $FFFFFFFF is -1,
// while a ninth significant digit gives the default. A sign goes with "$" and "x" but not with
// "0x", so "-$10" is -16 and "-0x10" is refused.
TEST(IniInteger, ParsesTextByTheFileRules) {
    const IntegerCase cases[] = {
        // Decimal, blanks and signs.
        {"10", 10},
        {"0", 0},
        {"0010", 10},
        {" 12", 12},
        {"\t12", 12},
        {"+5", 5},
        {"-5", -5},
        {" -7", -7},
        // "0x" prefix: only on text longer than two characters, at the very start.
        {"0x0A", 10},
        {"0X0a", 10},
        {"0x1", 1},
        {"0x0", 0},
        {"0x", kDef},
        {"0X", kDef},
        {"-0x10", kDef},
        {"0x-1", kDef},
        {"0x0000000000000010", 16},
        // "$", "x" and "X" after optional blanks and sign.
        {"$1F", 31},
        {"x1f", 31},
        {"X1F", 31},
        {" $10", 16},
        {"-$10", -16},
        {"-x10", -16},
        {"+X10", 16},
        {"$", kDef},
        {"x", kDef},
        {"-$", kDef},
        {"$G", kDef},
        // Not a number.
        {"", kDef},
        {" ", kDef},
        {"+", kDef},
        {"-", kDef},
        {"abc", kDef},
        {"12a", kDef},
        {"12 ", kDef},
        {"1 2", kDef},
        {"1.5", kDef},
        {"- 5", kDef},
        {"0$10", kDef},
        {"1e3", kDef},
        // The 32-bit range.
        {"2147483647", INT_MAX},
        {"2147483648", kDef},
        {"-2147483648", INT_MIN},
        {"-2147483649", kDef},
        {"99999999999999999999", kDef},
        {"$7FFFFFFF", INT_MAX},
        {"$80000000", INT_MIN},
        {"$FFFFFFFF", -1},
        {"0xFFFFFFFF", -1},
        {"$100000000", kDef},
        {"0x100000000", kDef},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseIniInteger(c.text, kDef), c.expected) << "text \"" << c.text << "\"";
}

TEST(IniInteger, BooleansAreIntegersWhereOnlyZeroIsFalse) {
    // The default is the opposite of the expected answer in this group and the next, so the answer
    // can only come from the text.
    EXPECT_TRUE(ParseIniBool("1", false));
    EXPECT_TRUE(ParseIniBool("2", false));
    EXPECT_TRUE(ParseIniBool("-1", false));
    EXPECT_TRUE(ParseIniBool("0x10", false));
    EXPECT_FALSE(ParseIniBool("0", true));
    EXPECT_FALSE(ParseIniBool("0x0", true));
    EXPECT_FALSE(ParseIniBool("$0", true));
    // Not a number: the default.
    EXPECT_TRUE(ParseIniBool("yes", true));
    // The word "true" is no number, so it gives the default, here false.
    EXPECT_FALSE(ParseIniBool("true", false));
    EXPECT_TRUE(ParseIniBool("", true));
}

} // namespace
} // namespace orvenda
