#pragma once

#include "fakes/wallpaper_fakes.h"
#include "composer/pixel_image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvenda::test {

// A picture in memory, rows from the bottom.
struct TestPicture {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;
    Pixel At(int x, int r) const { return pixels[size_t(r) * width + x]; }
    Pixel& At(int x, int r) { return pixels[size_t(r) * width + x]; }
    ImageView View() { return {pixels.data(), width, height, width}; }
};

// Encodes a picture (rows from the bottom) as a baseline JPEG with libjpeg, or a progressive
// one.
std::string EncodeJpeg(const TestPicture& picture, int quality = 95, bool greyscale = false,
                       bool progressive = false);
// A JPEG of one colour, 4:4:4 at the highest quality.
std::string SolidJpeg(int width, int height, Pixel colour);

// The fixtures in tests/data, each folder with a MANIFEST.txt naming source and licence.
std::string TestDataPath(const std::string& relative); // tests/data/relative
std::string PhotoPath(const std::string& name);        // tests/data/photos/name
std::string BadPath(const std::string& name);          // tests/data/bad/name
std::vector<std::string> PhotoNames();                 // every photo, sorted
std::vector<std::string> BadNames();                   // every damaged file, sorted

// The whole picture decoded the plain way, row after row with no skipping; fails the test
// when it cannot be decoded.
TestPicture DecodeWholeOrFail(const std::string& jpeg);

// Fails unless both pictures have the same size and pixels; names the first differing pixel
// (rows counted from the bottom).
void ExpectSamePixels(const TestPicture& got, const TestPicture& want, const std::string& what);
// A width x height picture with every pixel set to fill.
TestPicture Blank(int width, int height, Pixel fill = 0);
// source stretched by the plain resampler into a picture first filled with fill, so that a
// pixel the resampler leaves unwritten shows.
TestPicture Stretched(TestPicture source, int width, int height, bool bilinear, Pixel fill = 0);

// A BMP file read back by Qt's decoder, rows from the bottom; empty on failure.
TestPicture ReadBmpWithQt(const std::string& file);

} // namespace orvenda::test
