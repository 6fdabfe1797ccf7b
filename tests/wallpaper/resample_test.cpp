// Scaling against pixels worked out by hand from the fixed-point rules.
#include "composer/resample.h"
#include "composer_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvenda {
namespace {

using test::Blank;
using test::TestPicture;

// What the resampler finds in a cell before it writes: any pixel left like this was skipped.
constexpr Pixel kUnwritten = 0xDEADBEEF;

// Every source pixel different: red from the column, green from the row.
TestPicture Numbered(int w, int h) {
    TestPicture p = Blank(w, h);
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x)
            p.At(x, r) = MakePixel(10 + 20 * x, 10 + 20 * r, 77);
    return p;
}

TestPicture Scale(const TestPicture& source, int cw, int ch, bool bilinear) {
    return test::Stretched(source, cw, ch, bilinear, kUnwritten);
}

struct NearestCase {
    int sw, sh, cw, ch;
    std::vector<int> columns; // source column of each destination column, by hand
    std::vector<int> rows;    // source row of each destination row (from the bottom)
};

class NearestTest : public testing::TestWithParam<NearestCase> {};

TEST_P(NearestTest, TakesTheHandComputedSourcePixels) {
    const NearestCase& c = GetParam();
    TestPicture source = Numbered(c.sw, c.sh);
    TestPicture out = Scale(source, c.cw, c.ch, false);
    for (int j = 0; j < c.ch; ++j)
        for (int i = 0; i < c.cw; ++i)
            EXPECT_EQ(out.At(i, j), source.At(c.columns[i], c.rows[j])) << i << "," << j;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NearestTest,
    testing::Values(
        // step 32768: positions 16384, 49152, 81920, 114688
        NearestCase{2, 2, 4, 4, {0, 0, 1, 1}, {0, 0, 1, 1}},
        // step 98304: positions 49152, 147456
        NearestCase{3, 3, 2, 2, {0, 2}, {0, 2}},
        // step 43690: positions 21845, 65535 (still column 0), 109225
        NearestCase{2, 2, 3, 3, {0, 0, 1}, {0, 0, 1}},
        // x step 109226: 54613, 163839, 273065; y step 87381: 43690, 131071, 218452
        NearestCase{5, 4, 3, 3, {0, 2, 4}, {0, 1, 3}},
        // x step 40960: 20480, 61440, 102400, 143360, 184320, 225280, 266240, 307200
        // y step 65536: whole rows
        NearestCase{5, 4, 8, 4, {0, 0, 1, 2, 2, 3, 4, 4}, {0, 1, 2, 3}},
        NearestCase{1, 1, 3, 2, {0, 0, 0}, {0, 0}}),
    [](const testing::TestParamInfo<NearestCase>& info) {
        const NearestCase& c = info.param;
        return std::to_string(c.sw) + "x" + std::to_string(c.sh) + "_to_" + std::to_string(c.cw) +
               "x" + std::to_string(c.ch);
    });

TEST(BilinearTest, WidensOneRowWithRoundedWeights) {
    // 2 x 1 into 4 x 1: step 32768, positions -16384 (clamped), 16384, 49152, 81920 (last
    // column, its own neighbour); the one row has fraction 0.
    TestPicture source = Blank(2, 1);
    source.At(0, 0) = MakePixel(0, 100, 255);
    source.At(1, 0) = MakePixel(200, 50, 0);
    TestPicture out = Scale(source, 4, 1, true);
    EXPECT_EQ(out.At(0, 0), MakePixel(0, 100, 255));
    // weights 49152 / 16384: red 3309568 / 65536 = 50.5 -> 50, green 88, blue 191.75 -> 191
    EXPECT_EQ(out.At(1, 0), MakePixel(50, 88, 191));
    // weights 16384 / 49152: red 150.5 -> 150, green 63, blue 64.25 -> 64
    EXPECT_EQ(out.At(2, 0), MakePixel(150, 63, 64));
    EXPECT_EQ(out.At(3, 0), MakePixel(200, 50, 0));
}

TEST(BilinearTest, BlendsFourNeighboursWithWeightsThatAddUpTo65536) {
    // 2 x 2 into 3 x 3: step 43690, positions -10923 (clamped), 32767, 76457 (column 1,
    // fraction 10921, its own neighbour); rows the same.
    TestPicture source = Blank(2, 2);
    const Pixel a = MakePixel(0, 255, 10), b = MakePixel(100, 0, 20);
    const Pixel c = MakePixel(200, 0, 30), d = MakePixel(40, 0, 40);
    source.At(0, 0) = a;
    source.At(1, 0) = b;
    source.At(0, 1) = c;
    source.At(1, 1) = d;
    TestPicture out = Scale(source, 3, 3, true);
    // Corners and edges that fall on whole pixels.
    EXPECT_EQ(out.At(0, 0), a);
    EXPECT_EQ(out.At(2, 0), b);
    EXPECT_EQ(out.At(0, 2), c);
    EXPECT_EQ(out.At(2, 2), d);
    // Bottom row middle: weights 32769 (a) and 32767 (b).
    EXPECT_EQ(out.At(1, 0), MakePixel(50, 128, 15));
    // Centre: fx = fy = 32767, gy = 32769, a = 16383, b = 16383: weights 16386, 16383,
    // 16384, 16383. Red 5603188 / 65536 -> 85, green 4211198 -> 64, blue 1671128 -> 25.
    EXPECT_EQ(out.At(1, 1), MakePixel(85, 64, 25));
}

TEST(BilinearTest, HalvesByBlendingPairs) {
    // 4 x 1 into 2 x 1: step 131072, positions 32768 and 163840, fraction one half each.
    TestPicture source = Blank(4, 1);
    const unsigned reds[] = {0, 100, 200, 255};
    for (int x = 0; x < 4; ++x)
        source.At(x, 0) = MakePixel(reds[x], 0, 0);
    TestPicture out = Scale(source, 2, 1, true);
    EXPECT_EQ(out.At(0, 0), MakePixel(50, 0, 0));  // 50.5 rounds down by the +32768 rule
    EXPECT_EQ(out.At(1, 0), MakePixel(228, 0, 0)); // 227.5 + 0.5
}

// The rule of the header worked through for one pixel, in 64-bit arithmetic with nothing
// shared with the resampler: wide rows run through its vector code (AVX-512 or AVX2 on machines
// that have them), whose every lane and leftover column must give exactly this.
Pixel BilinearByTheRule(const TestPicture& source, int cw, int ch, int x, int y) {
    const auto at = [](std::int64_t step, int i) {
        const std::int64_t p = step / 2 - 32768 + i * step;
        return p < 0 ? std::pair<std::int64_t, std::int64_t>{0, 0}
                     : std::pair<std::int64_t, std::int64_t>{p >> 16, p & 0xFFFF};
    };
    const auto [sx, fx] = at((std::int64_t(source.width) << 16) / cw, x);
    const auto [sy, fy] = at((std::int64_t(source.height) << 16) / ch, y);
    const int x2 = sx < source.width - 1 ? int(sx) + 1 : int(sx);
    const int y2 = sy < source.height - 1 ? int(sy) + 1 : int(sy);
    const std::int64_t gy = 65536 - fy, a = (gy * fx) >> 16, b = (fy * fx) >> 16;
    const Pixel p00 = source.At(int(sx), int(sy)), p10 = source.At(x2, int(sy));
    const Pixel p01 = source.At(int(sx), y2), p11 = source.At(x2, y2);
    unsigned channels[3];
    const int shifts[3] = {16, 8, 0};
    for (int c = 0; c < 3; ++c) {
        const auto v = [&](Pixel p) { return std::int64_t((p >> shifts[c]) & 0xFF); };
        channels[c] = unsigned(
            ((gy - a) * v(p00) + a * v(p10) + (fy - b) * v(p01) + b * v(p11) + 32768) >> 16);
    }
    return MakePixel(channels[0], channels[1], channels[2]);
}

TEST(BilinearTest, WideRowsGiveWhatTheRuleGivesInEveryColumn) {
    TestPicture source = Blank(53, 17);
    std::uint32_t seed = 12345;
    for (Pixel& p : source.pixels) {
        seed = seed * 1664525u + 1013904223u;
        p = 0xFF000000u | (seed >> 8);
    }
    // Enlarged, shrunk and both at once; widths that no vector width divides.
    for (const auto& [cw, ch] :
         {std::pair{1001, 37}, std::pair{31, 7}, std::pair{203, 5}, std::pair{47, 40}}) {
        const TestPicture out = Scale(source, cw, ch, true);
        int differing = 0;
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x)
                differing += out.At(x, y) != BilinearByTheRule(source, cw, ch, x, y);
        EXPECT_EQ(differing, 0) << cw << "x" << ch;
    }
}

TEST(ResampleTest, WritesOnlyInsideTheDestinationAndKeepsTheFourthByteOpaque) {
    // A cell inside a larger bitmap (stride wider than the cell) must not spill over.
    TestPicture source = Numbered(3, 3);
    for (bool bilinear : {false, true}) {
        std::vector<Pixel> bitmap(7 * 6, 0x12345678);
        const ImageView cell{bitmap.data() + 1 * 7 + 2, 4, 3, 7};
        BufferRowSource rows(source.View());
        Resampler resampler;
        if (bilinear)
            resampler.Bilinear(rows, cell);
        else
            resampler.Nearest(rows, cell);
        for (int r = 0; r < 6; ++r)
            for (int x = 0; x < 7; ++x) {
                const bool inside = r >= 1 && r < 4 && x >= 2 && x < 6;
                const Pixel p = bitmap[size_t(r) * 7 + x];
                if (inside)
                    EXPECT_EQ(p >> 24, 0xFFu) << x << "," << r;
                else
                    EXPECT_EQ(p, 0x12345678u) << x << "," << r;
            }
    }
}

} // namespace
} // namespace orvenda
