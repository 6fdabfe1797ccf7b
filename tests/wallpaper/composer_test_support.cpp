/*
 * Makes pictures and JPEG data for the composer's tests, finds the fixture files, and decodes,
 * stretches and compares the results. Pictures are held with their rows from the bottom, while
 * libjpeg and Qt count from the top, so EncodeJpeg and ReadBmpWithQt turn the rows over on the way
 * out and in. No state is shared between calls: each sets up its own compressor, decoder or
 * resampler. Failed checks are recorded through gtest and do not stop the calling test, so a
 * helper that returns a picture still returns one after a failure.
 */
#include "composer_test_support.h"

#include "fakes/test_support.h"
#include "composer/jpeg_decoder.h"
#include "composer/resample.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <jpeglib.h>

namespace orvenda::test {

std::string EncodeJpeg(const TestPicture& picture, int quality, bool greyscale, bool progressive) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    // The error handler has to be in place before jpeg_create_compress, which already reports
    // through it. libjpeg's standard handler ends the process on a fatal error, so no step below
    // returns a failure to check.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    // With a null buffer jpeg_mem_dest allocates and enlarges the memory itself. It stays the
    // caller's, and jpeg_destroy_compress does not release it, hence the free at the end.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = picture.width;
    cinfo.image_height = picture.height;
    // jpeg_set_defaults derives its settings from the input colour space, so these come before it.
    cinfo.input_components = greyscale ? 1 : 3;
    cinfo.in_color_space = greyscale ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // The defaults halve the colour resolution in both directions; factors of 1 keep a colour
    // sample for each pixel. This must follow jpeg_set_defaults, which would overwrite it.
    for (int c = 0; c < cinfo.num_components; ++c)
        cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(picture.width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg wants the top row first: at height 4, scanline 0 takes row 3.
        // jpeg_write_scanlines advances next_scanline, which ends the loop.
        const int r = picture.height - 1 - int(cinfo.next_scanline);
        for (int x = 0; x < picture.width; ++x) {
            const Pixel p = picture.At(x, r);
            if (greyscale) {
                // Green alone stands for the brightness, which is exact for grey pixels.
                row[x] = JSAMPLE(GreenOf(p));
            } else {
                row[3 * x] = JSAMPLE(RedOf(p));
                row[3 * x + 1] = JSAMPLE(GreenOf(p));
                row[3 * x + 2] = JSAMPLE(BlueOf(p));
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The buffer and its size are final only after jpeg_finish_compress, and the copy must be made
    // before the free.
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

std::string SolidJpeg(int width, int height, Pixel colour) {
    TestPicture p{width, height, std::vector<Pixel>(size_t(width) * height, colour)};
    return EncodeJpeg(p, 100);
}

std::string TestDataPath(const std::string& relative) {
    return std::string(ORVENDA_TEST_DATA_DIR) + "/" + relative;
}
std::string PhotoPath(const std::string& name) {
    return TestDataPath("photos/" + name);
}
std::string BadPath(const std::string& name) {
    return TestDataPath("bad/" + name);
}

static std::vector<std::string> JpegNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".jpg")
            names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order; sorting makes the tests run alike everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> PhotoNames() {
    return JpegNames(TestDataPath("photos"));
}
std::vector<std::string> BadNames() {
    return JpegNames(TestDataPath("bad"));
}

TestPicture DecodeWholeOrFail(const std::string& jpeg) {
    JpegDecoder decoder;
    TestPicture p;
    const bool ok = decoder.DecodeWhole(reinterpret_cast<const std::uint8_t*>(jpeg.data()),
                                        jpeg.size(), p.pixels, p.width, p.height);
    EXPECT_TRUE(ok);
    return p;
}

void ExpectSamePixels(const TestPicture& got, const TestPicture& want, const std::string& what) {
    ASSERT_EQ(got.width, want.width) << what;
    ASSERT_EQ(got.height, want.height) << what;
    // The counter goes up only at a differing pixel, so first is set once. At width 5, index 13 is
    // reported as x=3, row 2.
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < got.pixels.size(); ++i)
        if (got.pixels[i] != want.pixels[i] && differing++ == 0)
            first = i;
    EXPECT_EQ(differing, 0u) << what << ": first at x=" << first % got.width
                             << " row from bottom=" << first / got.width;
}

TestPicture Blank(int width, int height, Pixel fill) {
    return {width, height, std::vector<Pixel>(size_t(width) * height, fill)};
}

TestPicture Stretched(TestPicture source, int width, int height, bool bilinear, Pixel fill) {
    TestPicture out = Blank(width, height, fill);
    BufferRowSource rows(source.View());
    Resampler resampler;
    if (bilinear)
        resampler.Bilinear(rows, out.View());
    else
        resampler.Nearest(rows, out.View());
    return out;
}

TestPicture ReadBmpWithQt(const std::string& file) {
    QImage image;
    if (!image.load(QString::fromStdString(file), "BMP"))
        return {};
    // In this format a scan line is an array of QRgb, whatever depth the file had, which the cast
    // below relies on.
    image = image.convertToFormat(QImage::Format_RGB32);
    TestPicture p{image.width(), image.height(),
                  std::vector<Pixel>(size_t(image.width()) * image.height())};
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            p.pixels[size_t(image.height() - 1 - y) * p.width + x] =
                MakePixel(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
    }
    return p;
}

} // namespace orvenda::test
