// Reading bitmaps row by row: what the program's own writer makes, the usual 24-bit forms, and
// a clear refusal of everything else.
#include "composer/bmp_reader.h"

#include "fakes/test_support.h"
#include "composer/bmp_writer.h"
#include "wallpaper/hand_made_bmp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

namespace orvenda {
namespace {

// Red follows the column, green the row and blue both, so a swapped row, column or channel changes
// the value: (2, 1) gives 83, 57 and 43. At the sizes used here, up to 5 by 5, red ends at 163 and
// green at 207, so neither leaves its byte.
std::vector<Pixel> Colours(int width, int height) {
    std::vector<Pixel> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(MakePixel(x * 40 + 3, y * 50 + 7, (x * 13 + y * 17) & 0xFF));
    return pixels;
}

// Every row, asked for in a scattered order, against the pixels given from the top.
void ExpectRows(BmpFile& bmp, const std::vector<Pixel>& topFirst, int width, int height) {
    // The sizes are asserted before the loop because the index into topFirst is computed from
    // them.
    ASSERT_EQ(bmp.Width(), width);
    ASSERT_EQ(bmp.Height(), height);
    // Row counts from the bottom while topFirst starts at the top, hence height - 1 - r: with 4
    // rows, row 0 is compared with the last one, from index 15 at width 5. The bottom and top rows
    // are asked for again after others, so a reader that can only go forward, or keeps a stale
    // row, is caught. Row 1 needs a height of at least 2.
    for (int r : {0, height - 1, 1, height / 2, 0, height - 1})
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(bmp.Row(r)[x], topFirst[std::size_t(height - 1 - r) * width + x])
                << "row " << r << " column " << x;
}

TEST(BmpFile, ReadsOwnAndCommonBitmaps) {
    test::TempDir dir;
    constexpr int w = 5, h = 4; // 15 bytes a row at 24 bits: padding
    const std::vector<Pixel> topFirst = Colours(w, h);
    {
        // The writer takes its rows from the bottom, so the rows are copied in reverse order, each
        // still running left to right.
        std::vector<Pixel> bottomFirst;
        for (int r = h - 1; r >= 0; --r)
            bottomFirst.insert(bottomFirst.end(), topFirst.begin() + r * w,
                               topFirst.begin() + (r + 1) * w);
        WriteBmpReplacing(dir.str() + "own.bmp", w, h, bottomFirst.data());
        BmpFile own(dir.str() + "own.bmp");
        ExpectRows(own, topFirst, w, h);
    }
    const struct {
        const char* name;
        test::BmpShape shape;
    } shapes[] = {{"24 bits", {24, false, 0}},
                  {"24 bits top-down", {24, true, 0}},
                  {"32 bits with masks", {32, false, 3}},
                  {"32 bits top-down", {32, true, 0}}};
    // The same pixels are expected from every shape, whichever way its rows are stored. Each turn
    // overwrites f.bmp after the reader of the turn before has gone out of scope.
    for (const auto& c : shapes) {
        SCOPED_TRACE(c.name);
        test::WriteFile(dir.path() / "f.bmp", test::HandMadeBmp(w, h, topFirst, c.shape));
        BmpFile bmp(dir.str() + "f.bmp");
        ExpectRows(bmp, topFirst, w, h);
    }
}

TEST(BmpFile, RefusesOtherFilesWithAClearMessage) {
    test::TempDir dir;
    const std::vector<Pixel> pixels = Colours(4, 4);
    std::string truncated = test::HandMadeBmp(4, 4, pixels);
    // One missing byte at the end is enough to be refused; the header still states the full size.
    truncated.resize(truncated.size() - 1);
    std::string zeroHeight = test::HandMadeBmp(4, 4, pixels);
    // Byte 22 is the lowest byte of the little-endian height in a BMP header. The height of 4 fits
    // in it, so clearing it makes the height 0 and leaves the rest of the file intact.
    zeroHeight[22] = 0;
    // The first two cases separate the reasons for one message: the PNG has length but the wrong
    // signature, the short file has the right signature and nothing after it.
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"png", "\x89PNG\r\n\x1a\n0000000000000000000000000000000000000000000000000000000000",
         "not a BMP file"},
        {"short", "BM", "not a BMP file"},
        {"16 bits", test::HandMadeBmp(4, 4, pixels, {16, false, 0}), "24 or 32 bits"},
        {"8 bits", test::HandMadeBmp(4, 4, pixels, {8, false, 0}), "24 or 32 bits"},
        {"run-length", test::HandMadeBmp(4, 4, pixels, {24, false, 1}), "24 or 32 bits"},
        {"24 bits with masks", test::HandMadeBmp(4, 4, pixels, {24, false, 3}), "24 or 32 bits"},
        {"truncated", truncated, "shorter than its header"},
        {"no rows", zeroHeight, "unusable size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteFile(dir.path() / "f.bmp", c.bytes);
        // The exception is caught by hand because its text matters too: it must name both the file
        // and the reason.
        try {
            BmpFile bmp(dir.str() + "f.bmp");
            ADD_FAILURE() << "taken";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(dir.str() + "f.bmp"), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
    EXPECT_THROW(BmpFile(dir.str() + "missing.bmp"), std::runtime_error);
}

// A bitmap written a band at a time is the same file as one written whole; bands that do not
// cover the rows once each, or a band that fails, leave the old file as it was.
TEST(BmpFile, WrittenInBandsItIsTheSameFileAndFailsWhole) {
    test::TempDir dir;
    constexpr int w = 3, h = 5;
    const std::vector<Pixel> bottomFirst = Colours(w, h); // taken as rows from the bottom
    WriteBmpReplacing(dir.str() + "whole.bmp", w, h, bottomFirst.data());
    // Keeps the bands in the order they are asked for, since the pixels alone would not show a
    // band drawn twice.
    std::vector<std::pair<int, int>> asked;
    // The cuts are screen rows from the top, and neighbours form a band: 0 to 1, 1 to 3, 3 to 5.
    // For the middle one the callback returns the pixels from row 5 - 3 = 2 counted from the
    // bottom, index 6.
    WriteBmpInBandsReplacing(dir.str() + "bands.bmp", w, h, {0, 1, 3, 5}, [&](int top, int bottom) {
        asked.emplace_back(top, bottom);
        // Rows from the bottom: screen row bottom - 1 comes first.
        return bottomFirst.data() + std::ptrdiff_t(h - bottom) * w;
    });
    EXPECT_EQ(test::ReadFile(dir.path() / "bands.bmp"), test::ReadFile(dir.path() / "whole.bmp"));
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 1}, {1, 3}, {3, 5}}));

    const std::string before = test::ReadFile(dir.path() / "bands.bmp");
    const auto rows = [&](int, int) { return bottomFirst.data(); };
    // Each list breaks one rule for 5 rows: it ends early, starts late, holds an empty band, runs
    // backwards, or has a single cut and so no band.
    for (const std::vector<int>& cuts :
         std::vector<std::vector<int>>{{0, 3}, {1, 5}, {0, 3, 3, 5}, {0, 4, 2, 5}, {5}}) {
        EXPECT_THROW(WriteBmpInBandsReplacing(dir.str() + "bands.bmp", w, h, cuts, rows),
                     std::invalid_argument);
    }
    // These cuts are valid, so the failure can come only from the callback. Its own exception must
    // get through: a refusal of the cuts would be an invalid_argument, which is not a
    // runtime_error.
    EXPECT_THROW(WriteBmpInBandsReplacing(dir.str() + "bands.bmp", w, h, {0, 2, 5},
                                          [&](int top, int) -> const Pixel* {
                                              if (top == 0)
                                                  throw std::runtime_error("no picture");
                                              return bottomFirst.data();
                                          }),
                 std::runtime_error);
    EXPECT_EQ(test::ReadFile(dir.path() / "bands.bmp"), before);
    // Two entries are whole.bmp and bands.bmp; a leftover temporary file would be a third.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              2)
        << "a half-written file is left behind";
}

} // namespace
} // namespace orvenda
