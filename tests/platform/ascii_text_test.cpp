#include "platform/ascii_text.h"

#include <gtest/gtest.h>

#include <string>

namespace orvenda {
namespace {

// The one place the formats' words are compared, trimmed and checked: only ASCII bytes count,
// whatever the locale, and UTF-8 text passes through untouched.
TEST(AsciiText, ComparesTrimsAndChecksOnlyAsciiBytes) {
    EXPECT_EQ(AsciiLower("Cache-Control: MAX-age=5 Ä"), "cache-control: max-age=5 Ä");
    EXPECT_TRUE(AsciiSameIgnoringCase("ETag", "etag"));
    EXPECT_FALSE(AsciiSameIgnoringCase("ETag", "etags"));
    EXPECT_FALSE(AsciiSameIgnoringCase("Ä", "ä")) << "UTF-8 letters are bytes, not letters";

    const struct {
        std::string text, blanks, trimmed;
    } trims[] = {
        {" \tvalue \r\n", std::string(kBlanks), "value"},
        {"\tvalue\t", " ", "\tvalue\t"},
        {"  ", std::string(kBlanks), ""},
        {"", std::string(kBlanks), ""},
        {"a b", std::string(kBlanks), "a b"},
        {"\r key = v \r", " \t", "\r key = v \r"},
    };
    for (const auto& c : trims)
        EXPECT_EQ(AsciiTrimmed(c.text, c.blanks), c.trimmed) << '"' << c.text << '"';

    EXPECT_FALSE(HasControlByte("Zürich, Bahnhofstraße"));
    EXPECT_FALSE(HasControlByte(""));
    for (const char* bad : {"a\nb", "\x1b[2J", "tab\there", "del\x7f"})
        EXPECT_TRUE(HasControlByte(bad)) << bad;
    EXPECT_TRUE(HasControlByte(std::string("nul\0", 4)));
}

} // namespace
} // namespace orvenda
