// The streaming decoder against plain whole-picture decoding, and hostile files.
#include "composer_test_support.h"

#include "composer/jpeg_decoder.h"
#include "composer/resample.h"
#include "fakes/test_support.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace orvenda {
namespace {

using test::TestPicture;

const std::uint8_t* Bytes(const std::string& s) {
    return reinterpret_cast<const std::uint8_t*>(s.data());
}

struct Streamed {
    bool ok;
    TestPicture picture;
};

Streamed DecodeScaled(JpegDecoder& decoder, const std::string& jpeg, int w, int h,
                      ScaleKernel kernel) {
    Streamed s{false, {w, h, std::vector<Pixel>(size_t(w) * h, 0x01020304)}};
    Resampler resampler;
    s.ok = decoder.DecodeScaled(Bytes(jpeg), jpeg.size(), kernel, resampler, s.picture.View());
    return s;
}

Streamed DecodeReduced(JpegDecoder& decoder, const std::string& jpeg, int w, int h) {
    Streamed s{false, {w, h, std::vector<Pixel>(size_t(w) * h, 0x01020304)}};
    Resampler resampler;
    s.ok = decoder.DecodeReduced(Bytes(jpeg), jpeg.size(), ScaleKernel::Nearest, resampler,
                                 s.picture.View());
    return s;
}

// Every fixture carries its source and licence: each file in a fixture folder has a MANIFEST
// line whose size matches (so a file replaced without its line fails), and every line names a
// file that is there.
TEST(TestDataTest, EveryFixtureHasAManifestLineWithItsSize) {
    for (const std::string& dir : {test::TestDataPath("photos"), test::TestDataPath("bad"),
                                   std::string(COMPOSER_TEST_DATA)}) {
        std::map<std::string, std::uintmax_t> present;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().filename() != "MANIFEST.txt")
                present[entry.path().filename().string()] = entry.file_size();
        ASSERT_FALSE(present.empty()) << dir;
        std::map<std::string, std::uintmax_t> listed;
        std::istringstream manifest(test::ReadFile(dir + "/MANIFEST.txt"));
        for (std::string line; std::getline(manifest, line);) {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream fields(line); // file | bytes | ...
            std::string name, bar;
            std::uintmax_t bytes = 0;
            ASSERT_TRUE(fields >> name >> bar >> bytes && bar == "|") << dir << ": " << line;
            EXPECT_TRUE(listed.emplace(name, bytes).second) << dir << ": twice: " << name;
        }
        EXPECT_EQ(listed, present) << dir;
    }
}

// Skipping rows and scaling rows as they stream out must give exactly what decoding the whole
// picture and scaling it gives, for every kind of photo (subsampling, progressive, restart
// markers, greyscale, EXIF/ICC) and for cells smaller and larger than the picture.
TEST(JpegDecoderTest, StreamingEqualsWholePictureScaling) {
    struct Target {
        int w, h;
        ScaleKernel kernel;
    };
    const Target targets[] = {
        {640, 360, ScaleKernel::Nearest},    {426, 341, ScaleKernel::Nearest},
        {455, 256, ScaleKernel::Nearest},    {683, 384, ScaleKernel::Nearest},
        {1280, 720, ScaleKernel::Nearest},   {97, 13, ScaleKernel::Nearest},
        {1920, 1080, ScaleKernel::Bilinear}, {1366, 768, ScaleKernel::Bilinear},
        {331, 1200, ScaleKernel::Bilinear},
    };
    const std::vector<std::string> names = test::PhotoNames();
    ASSERT_FALSE(names.empty());
    JpegDecoder decoder;
    for (const std::string& name : names) {
        const std::string jpeg = test::ReadFile(test::PhotoPath(name));
        const TestPicture whole = test::DecodeWholeOrFail(jpeg);
        for (const Target& t : targets) {
            const bool bilinear = t.kernel == ScaleKernel::Bilinear;
            const std::string what = name + " to " + std::to_string(t.w) + "x" +
                                     std::to_string(t.h) + (bilinear ? " bilinear" : " nearest");
            Streamed s = DecodeScaled(decoder, jpeg, t.w, t.h, t.kernel);
            ASSERT_TRUE(s.ok) << what;
            test::ExpectSamePixels(s.picture, test::Stretched(whole, t.w, t.h, bilinear), what);
        }
    }
}

TEST(JpegDecoderTest, RefusesEveryDamagedFileAndStaysUsable) {
    JpegDecoder decoder;
    const std::string good = test::ReadFile(test::PhotoPath("cam_640x480_boats.jpg"));
    const TestPicture reference = test::Stretched(test::DecodeWholeOrFail(good), 64, 48, false);
    const std::vector<std::string> names = test::BadNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        if (name == "cmyk_640x480.jpg")
            continue; // converted, see below
        const std::string bad = test::ReadFile(test::BadPath(name));
        for (ScaleKernel kernel : {ScaleKernel::Nearest, ScaleKernel::Bilinear})
            EXPECT_FALSE(DecodeScaled(decoder, bad, 64, 48, kernel).ok) << name;
        EXPECT_FALSE(DecodeReduced(decoder, bad, 64, 48).ok) << name << " reduced";
        std::vector<Pixel> pixels;
        int w = -1, h = -1;
        EXPECT_FALSE(decoder.DecodeWhole(Bytes(bad), bad.size(), pixels, w, h)) << name;
        // The same decoder goes on with good pictures, and nothing of the bad one shows.
        Streamed after = DecodeScaled(decoder, good, 64, 48, ScaleKernel::Nearest);
        ASSERT_TRUE(after.ok) << "after " << name;
        test::ExpectSamePixels(after.picture, reference, "after " + name);
    }
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(JpegDecoderTest, HugeHeaderIsRefusedWithoutTakingTheMemoryItClaims) {
    const std::string huge = test::ReadFile(test::BadPath("huge_60000x60000_header.jpg"));
    ASSERT_LT(huge.size(), 1024u);
    const long before = PeakKilobytes();
    JpegDecoder decoder;
    EXPECT_FALSE(DecodeScaled(decoder, huge, 1920, 1080, ScaleKernel::Bilinear).ok);
    EXPECT_FALSE(DecodeScaled(decoder, huge, 640, 360, ScaleKernel::Nearest).ok);
    // One 60000-pixel row alone would be 240 KB; the whole picture 14 GB. Allow the 1920 x 1080
    // destination (8 MB) and a little more.
    EXPECT_LT(PeakKilobytes() - before, 32 * 1024);
}

// A small progressive picture whose frame header claims width x height: what a camera that
// sends a 7000 x 7000 progressive picture looks like until the decoder gets past the header.
std::string ProgressiveClaiming(int width, int height) {
    std::string jpeg =
        test::EncodeJpeg(test::Blank(64, 64, MakePixel(10, 120, 200)), 90, false, true);
    const std::size_t sof = jpeg.find("\xFF\xC2");
    EXPECT_NE(sof, std::string::npos) << "no progressive frame header";
    jpeg[sof + 5] = char(height >> 8), jpeg[sof + 6] = char(height);
    jpeg[sof + 7] = char(width >> 8), jpeg[sof + 8] = char(width);
    return jpeg;
}

// Pictures that claim more pixels than any webcam sends are refused as too large from their
// header, before the memory they would take: a 60000 x 60000 baseline header, and a 7000 x 7000
// progressive picture, whose coefficients alone would take some 290 MB while it decodes.
TEST(JpegDecoderTest, PicturesAboveTheLimitAreRefusedAsTooLargeBeforeDecoding) {
    const struct {
        const char* what;
        std::string jpeg;
        int width, height;
    } cases[] = {
        {"60000 x 60000", test::ReadFile(test::BadPath("huge_60000x60000_header.jpg")), 60000,
         60000},
        {"7000 x 7000 progressive", ProgressiveClaiming(7000, 7000), 7000, 7000},
    };
    const long before = PeakKilobytes();
    JpegDecoder decoder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(DecodeScaled(decoder, c.jpeg, 640, 360, ScaleKernel::Nearest).ok);
        EXPECT_TRUE(decoder.RefusedAsTooLarge());
        std::vector<Pixel> pixels;
        int w = -1, h = -1;
        EXPECT_FALSE(decoder.DecodeWhole(Bytes(c.jpeg), c.jpeg.size(), pixels, w, h));
        EXPECT_TRUE(decoder.RefusedAsTooLarge());
        EXPECT_EQ(decoder.HeaderWidth(), c.width);
        EXPECT_EQ(decoder.HeaderHeight(), c.height);
        EXPECT_TRUE(pixels.empty());
    }
    EXPECT_LT(PeakKilobytes() - before, 16 * 1024);

    // Damage is no size: a picture cut short is refused, but not as too large.
    const std::string good = test::ReadFile(test::PhotoPath("cam_640x480_boats.jpg"));
    EXPECT_FALSE(DecodeScaled(decoder, good.substr(0, 2000), 64, 48, ScaleKernel::Nearest).ok);
    EXPECT_FALSE(decoder.RefusedAsTooLarge());
    EXPECT_FALSE(JpegLimits::TooLarge(8000, 5000)) << "40 megapixels are taken";
    EXPECT_TRUE(JpegLimits::TooLarge(8000, 5001));
}

TEST(JpegDecoderTest, RefusesMoreScansThanTheLimit) {
    const std::string many =
        test::ReadFile(std::string(COMPOSER_TEST_DATA) + "/many_scans_100.jpg");
    JpegDecoder decoder;
    EXPECT_FALSE(DecodeScaled(decoder, many, 16, 16, ScaleKernel::Nearest).ok);
}

// A checkerboard of single pixels is all detail at the highest frequency: reduced by libjpeg
// every block turns grey, while a sample of the full picture is black or white. The reduction
// is the most that keeps the picture at least as large as the destination, and a plain
// decode after it is at full size again.
TEST(JpegDecoderTest, ReducedDecodingAveragesBlocksOnlyWhileThePictureStaysLargeEnough) {
    TestPicture board = test::Blank(800, 600);
    for (int r = 0; r < board.height; ++r)
        for (int x = 0; x < board.width; ++x)
            board.At(x, r) = (x + r) % 2 ? kWhitePixel : kBlackPixel;
    const std::string jpeg = test::EncodeJpeg(board, 100, true);
    const auto share = [](const TestPicture& p, bool grey) {
        int count = 0;
        for (const Pixel pixel : p.pixels) {
            const unsigned g = GreenOf(pixel);
            count += grey == (g > 64 && g < 192) ? 1 : 0;
        }
        return double(count) / double(p.pixels.size());
    };
    const struct {
        int w, h;
        bool reduced;
    } cases[] = {
        {100, 75, true},   // 1/8
        {150, 100, true},  // 1/4
        {400, 300, true},  // 1/2
        {401, 300, false}, // 1/2 would be narrower than the destination
        {100, 301, false}, {800, 600, false},
    };
    JpegDecoder decoder;
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
        const Streamed reduced = DecodeReduced(decoder, jpeg, c.w, c.h);
        ASSERT_TRUE(reduced.ok) << what;
        EXPECT_GT(share(reduced.picture, c.reduced), 0.95) << what;
        const Streamed plain = DecodeScaled(decoder, jpeg, c.w, c.h, ScaleKernel::Nearest);
        ASSERT_TRUE(plain.ok) << what;
        EXPECT_GT(share(plain.picture, false), 0.95) << what << " after the reduced decode";
    }
}

TEST(JpegDecoderTest, TruncatedBelowTheLastSampledRowStillFails) {
    // A 4:1 reduction never samples the last rows; losing only the end of the file must
    // still count as damage.
    const std::string good = test::ReadFile(test::PhotoPath("cam_640x480_boats.jpg"));
    const std::string cut = good.substr(0, good.size() - 300);
    JpegDecoder decoder;
    EXPECT_TRUE(DecodeScaled(decoder, good, 160, 120, ScaleKernel::Nearest).ok);
    EXPECT_FALSE(DecodeScaled(decoder, cut, 160, 120, ScaleKernel::Nearest).ok);
}

TEST(JpegDecoderTest, GreyscaleGivesGreyPixels) {
    for (const char* name : {"cam_640x480_grey_pier.jpg", "crop_1279x799_grey_Grey.jpg"}) {
        const TestPicture p = test::DecodeWholeOrFail(test::ReadFile(test::PhotoPath(name)));
        ASSERT_GT(p.pixels.size(), 0u);
        bool anyNonBlack = false;
        for (Pixel px : p.pixels) {
            ASSERT_EQ(RedOf(px), GreenOf(px)) << name;
            ASSERT_EQ(GreenOf(px), BlueOf(px)) << name;
            ASSERT_EQ(px >> 24, 0xFFu);
            anyNonBlack |= RedOf(px) > 0;
        }
        EXPECT_TRUE(anyNonBlack) << name;
    }
}

TEST(JpegDecoderTest, CmykIsConvertedToTheColoursItWasMadeFrom) {
    // The CMYK file was made from the boats photo; converted back it must look like it.
    const TestPicture cmyk =
        test::DecodeWholeOrFail(test::ReadFile(test::BadPath("cmyk_640x480.jpg")));
    const TestPicture rgb =
        test::DecodeWholeOrFail(test::ReadFile(test::PhotoPath("cam_640x480_boats.jpg")));
    ASSERT_EQ(cmyk.width, rgb.width);
    ASSERT_EQ(cmyk.height, rgb.height);
    double total = 0;
    for (size_t i = 0; i < rgb.pixels.size(); ++i) {
        const Pixel a = cmyk.pixels[i], b = rgb.pixels[i];
        total += std::abs(int(RedOf(a)) - int(RedOf(b))) +
                 std::abs(int(GreenOf(a)) - int(GreenOf(b))) +
                 std::abs(int(BlueOf(a)) - int(BlueOf(b)));
    }
    EXPECT_LT(total / (3.0 * rgb.pixels.size()), 6.0);
}

TEST(JpegDecoderTest, SolidColourComesOutAsEncoded) {
    // Black and white survive JPEG exactly, in colour and in greyscale files.
    for (Pixel colour : {MakePixel(0, 0, 0), MakePixel(255, 255, 255)})
        for (bool grey : {false, true}) {
            TestPicture p{24, 17, std::vector<Pixel>(24 * 17, colour)};
            const TestPicture out = test::DecodeWholeOrFail(test::EncodeJpeg(p, 90, grey));
            ASSERT_EQ(out.width, 24);
            ASSERT_EQ(out.height, 17);
            for (Pixel px : out.pixels)
                ASSERT_EQ(px, colour);
        }
}

} // namespace
} // namespace orvenda
