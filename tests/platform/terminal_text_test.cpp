#include "platform/terminal_text.h"

#include <gtest/gtest.h>

namespace orvenda {
namespace {

TEST(TerminalText, ControlBytesAreWrittenOutAndPrintableTextStays) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"http://cams.example/a.jpg?x=1&y=2", "http://cams.example/a.jpg?x=1&y=2"},
        {"http://x/\x1b[2J\x1b]0;title\x07", "http://x/\\x1B[2J\\x1B]0;title\\x07"},
        {"line\r\nnext\ttab", "line\\x0D\\x0Anext\\x09tab"},
        {std::string("nul\0del\x7f", 8), "nul\\x00del\\x7F"},
        {"C:\\x1B", "C:\\\\x1B"}, // a backslash cannot pass for an escape
        {"Zürich, 東京 🌄", "Zürich, 東京 🌄"},
        {"csi \xc2\x9b"
         "2J",
         "csi \\xC2\\x9B2J"}, // U+009B, the one-character CSI
        {"raw \x9b"
         "2J",
         "raw \\x9B2J"},                    // the same as one byte: not UTF-8
        {"cut \xe6\x9d", "cut \\xE6\\x9D"}, // a sequence cut short
        {"overlong \xc0\xaf", "overlong \\xC0\\xAF"},
        {"surrogate \xed\xa0\x80", "surrogate \\xED\\xA0\\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapedForTerminal(c.in), c.out) << c.out;
}

} // namespace
} // namespace orvenda
