/*
 * Feeds a table of single lines to ReadIniLine and compares the reported kind, section name, key
 * and value with those expected, so blanks, a trailing carriage return, comments and malformed
 * lines are all pinned down by one loop.
 */
#include "platform/ini_line.h"

#include <gtest/gtest.h>

#include <string>

namespace orvenda {
namespace {

// Every INI file the program reads splits its lines alike: the settings and the catalogue, on
// Linux and as written on Windows.
TEST(ReadIniLine, SectionsEntriesCommentsAndTheRest) {
    using Kind = IniLineView::Kind;
    const struct {
        std::string line;
        Kind type;
        std::string name, key, value;
    } cases[] = {
        {"[Settings]", Kind::Section, "Settings", "", ""},
        {"  [ 42 ]\r", Kind::Section, "42", "", ""},
        {"CurrentFrames=4", Kind::Entry, "", "CurrentFrames", "4"},
        {"\tPictureUrl = http://a/b?c=d \r", Kind::Entry, "", "PictureUrl", "http://a/b?c=d"},
        {"Referer=", Kind::Entry, "", "Referer", ""},
        {"", Kind::Blank, "", "", ""},
        {" \t\r", Kind::Blank, "", "", ""},
        {"; a comment=with an equals sign", Kind::Blank, "", "", ""},
        {"# another", Kind::Blank, "", "", ""},
        {"[not closed", Kind::Other, "", "", ""},
        {"[a=b", Kind::Other, "", "", ""},
        {"no equals sign", Kind::Other, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE('"' + c.line + '"');
        const IniLineView read = ReadIniLine(c.line);
        // Fields that do not belong to the kind must come back empty too, so all four are compared
        // for each case. The PictureUrl line shows that the first equals sign splits: the one in
        // "?c=d" stays in the value.
        EXPECT_EQ(read.type, c.type);
        EXPECT_EQ(read.name, c.name);
        EXPECT_EQ(read.key, c.key);
        EXPECT_EQ(read.value, c.value);
    }
}

} // namespace
} // namespace orvenda
