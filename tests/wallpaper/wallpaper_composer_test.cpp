// The composer end to end: picture files in a data folder in, "ready.bmp" and a call of the
// setter out, the bitmap read back by Qt's BMP decoder.
#include "composer_test_support.h"

#include "composer/bmp_writer.h"
#include "composer/no_image_picture.h"
#include "composer/wallpaper_composer.h"
#include "fakes/file_size_limit.h"
#include "fakes/test_support.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>

#include <sys/stat.h>

namespace orvenda {
namespace {

namespace fs = std::filesystem;
using test::TestPicture;

class ComposerTest : public testing::Test {
protected:
    ComposerTest() : screen(1920, 1080), composer(settings, screen, setter) {
        settings.DataFolder = dir.str();
        for (const char* sub : {"1", "4", "9"})
            fs::create_directory(dir.path() / sub);
    }

    std::string Slot(int layout, int slot) const {
        return dir.str() + std::to_string(layout) + "/" + std::to_string(slot) + ".jpg";
    }
    void PutSlot(int layout, int slot, const std::string& bytes) {
        test::WriteFile(Slot(layout, slot), bytes);
    }
    void PutPhoto(int layout, int slot, const std::string& name) {
        fs::copy_file(test::PhotoPath(name), Slot(layout, slot),
                      fs::copy_options::overwrite_existing);
    }
    std::string ReadyBmp() const { return dir.str() + "ready.bmp"; }
    ino_t Inode() const {
        struct stat st {};
        ::stat(ReadyBmp().c_str(), &st);
        return st.st_ino;
    }
    TestPicture Wallpaper() const { return test::ReadBmpWithQt(ReadyBmp()); }

    // The wallpaper the rules ask for: white, each slot picture decoded whole and stretched
    // into its cell at the given place.
    TestPicture Expected(int w, int h, int layout, const std::vector<Cell>& cells,
                         const std::vector<std::string>& jpegs) const {
        TestPicture out{w, h, std::vector<Pixel>(size_t(w) * h, kWhitePixel)};
        for (size_t k = 0; k < cells.size(); ++k) {
            const Cell& c = cells[k];
            const TestPicture cell =
                test::Stretched(test::DecodeWholeOrFail(jpegs[k]), c.width, c.height, layout == 1);
            for (int j = 0; j < c.height; ++j)
                for (int i = 0; i < c.width; ++i)
                    out.pixels[size_t(h - c.top - c.height + j) * w + c.left + i] = cell.At(i, j);
        }
        return out;
    }

    static std::vector<Cell> Grid(int w, int h, int n) {
        std::vector<Cell> cells;
        for (int k = 0; k < n * n; ++k)
            cells.push_back({(k % n) * (w / n), (k / n) * (h / n), w / n, h / n});
        return cells;
    }

    static std::string NoImage() {
        const auto bytes = NoImagePicture();
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

    test::TempDir dir;
    Settings settings;
    test::FixedScreen screen;
    test::RecordingSetter setter;
    WallpaperComposer composer;
};

struct GeometryCase {
    int w, h, layout;
    std::vector<Cell> cells; // by hand: left, top, width, height
    int whitePixels;         // by hand
};

class ComposerGeometryTest : public ComposerTest,
                             public testing::WithParamInterface<GeometryCase> {};

TEST_P(ComposerGeometryTest, CellsSitWhereTheTableSaysAndTheRestStaysWhite) {
    const GeometryCase& g = GetParam();
    screen.size = {g.w, g.h};
    std::vector<std::string> jpegs;
    for (size_t k = 0; k < g.cells.size(); ++k) {
        // One colour per slot, none of them white.
        jpegs.push_back(test::SolidJpeg(8, 8, MakePixel(20 * k, 200 - 20 * k, 60 + 10 * k)));
        PutSlot(g.layout, int(k) + 1, jpegs.back());
        const Cell c = WallpaperCell(g.layout, int(k) + 1, {g.w, g.h});
        EXPECT_EQ(c.left, g.cells[k].left);
        EXPECT_EQ(c.top, g.cells[k].top);
        EXPECT_EQ(c.width, g.cells[k].width);
        EXPECT_EQ(c.height, g.cells[k].height);
    }
    composer.ComposeWallpaper(g.layout);
    const TestPicture got = Wallpaper();
    test::ExpectSamePixels(got, Expected(g.w, g.h, g.layout, g.cells, jpegs), "geometry");
    EXPECT_EQ(std::count(got.pixels.begin(), got.pixels.end(), kWhitePixel), g.whitePixels);
    ASSERT_EQ(setter.calls.size(), 1u);
    EXPECT_EQ(setter.calls[0], ReadyBmp());
    EXPECT_FALSE(setter.tiles[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ComposerGeometryTest,
    testing::Values(
        GeometryCase{1920,
                     1080,
                     9,
                     {{0, 0, 640, 360},
                      {640, 0, 640, 360},
                      {1280, 0, 640, 360},
                      {0, 360, 640, 360},
                      {640, 360, 640, 360},
                      {1280, 360, 640, 360},
                      {0, 720, 640, 360},
                      {640, 720, 640, 360},
                      {1280, 720, 640, 360}},
                     0},
        // Columns 1278 and 1279 and row 1023 stay white: 2 * 1024 + 1278.
        GeometryCase{1280,
                     1024,
                     9,
                     {{0, 0, 426, 341},
                      {426, 0, 426, 341},
                      {852, 0, 426, 341},
                      {0, 341, 426, 341},
                      {426, 341, 426, 341},
                      {852, 341, 426, 341},
                      {0, 682, 426, 341},
                      {426, 682, 426, 341},
                      {852, 682, 426, 341}},
                     2 * 1024 + 1278},
        GeometryCase{
            1366,
            768,
            4,
            {{0, 0, 683, 384}, {683, 0, 683, 384}, {0, 384, 683, 384}, {683, 384, 683, 384}},
            0},
        // The right-most column x = 1365 stays white.
        GeometryCase{1366,
                     768,
                     9,
                     {{0, 0, 455, 256},
                      {455, 0, 455, 256},
                      {910, 0, 455, 256},
                      {0, 256, 455, 256},
                      {455, 256, 455, 256},
                      {910, 256, 455, 256},
                      {0, 512, 455, 256},
                      {455, 512, 455, 256},
                      {910, 512, 455, 256}},
                     768},
        // Odd both ways in layout 4: column 1280 and row 1024 stay white.
        GeometryCase{
            1281,
            1025,
            4,
            {{0, 0, 640, 512}, {640, 0, 640, 512}, {0, 512, 640, 512}, {640, 512, 640, 512}},
            1025 + 1280},
        GeometryCase{1366, 768, 1, {{0, 0, 1366, 768}}, 0}),
    [](const testing::TestParamInfo<GeometryCase>& info) {
        const GeometryCase& g = info.param;
        return std::to_string(g.w) + "x" + std::to_string(g.h) + "_layout" +
               std::to_string(g.layout);
    });

TEST_F(ComposerTest, LayoutOneStretchesA640x480PictureOverTheWholeScreen) {
    PutPhoto(1, 1, "cam_640x480_boats.jpg");
    composer.ComposeWallpaper(1);
    test::ExpectSamePixels(Wallpaper(),
                           Expected(1920, 1080, 1, {{0, 0, 1920, 1080}},
                                    {test::ReadFile(test::PhotoPath("cam_640x480_boats.jpg"))}),
                           "layout 1");
}

TEST_F(ComposerTest, RealPhotosInLayoutsFourAndNine) {
    screen.size = {1280, 1024};
    const auto names = test::PhotoNames();
    ASSERT_FALSE(names.empty());
    for (int layout : {4, 9}) {
        std::vector<std::string> jpegs;
        for (int k = 1; k <= layout; ++k) {
            const std::string& name = names[(k * 5 + layout) % names.size()];
            PutPhoto(layout, k, name);
            jpegs.push_back(test::ReadFile(test::PhotoPath(name)));
        }
        composer.ComposeWallpaper(layout);
        test::ExpectSamePixels(
            Wallpaper(), Expected(1280, 1024, layout, Grid(1280, 1024, layout == 4 ? 2 : 3), jpegs),
            "layout " + std::to_string(layout));
    }
    EXPECT_EQ(setter.calls.size(), 2u);
}

TEST_F(ComposerTest, EveryDamagedFileGetsThePlaceholderInItsCellAlone) {
    screen.size = {1366, 768};
    const std::vector<std::string> photos = {"cam_1280x720_kite.jpg", "cam_800x600_sunset.jpg", "",
                                             "cam_1023x767_422_dragonfly.jpg"};
    for (int k : {1, 2, 4})
        PutPhoto(4, k, photos[k - 1]);
    const std::vector<std::string> names = test::BadNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        if (fs::file_size(test::BadPath(name)) == 0)
            continue; // an empty picture counts as missing: see below
        const std::string bad = test::ReadFile(test::BadPath(name));
        PutSlot(4, 3, bad);
        // CMYK pictures are converted; everything else is refused.
        const std::string shown = name == "cmyk_640x480.jpg" ? bad : NoImage();
        const TestPicture want = Expected(1366, 768, 4, Grid(1366, 768, 2),
                                          {test::ReadFile(test::PhotoPath(photos[0])),
                                           test::ReadFile(test::PhotoPath(photos[1])), shown,
                                           test::ReadFile(test::PhotoPath(photos[3]))});
        // Twice in a row: the second composition shows the placeholder again.
        composer.SetBandRows(0);
        for (const Recompose when : {Recompose::IfInputsChanged, Recompose::Always}) {
            setter.calls.clear();
            composer.ComposeWallpaper(4, when);
            test::ExpectSamePixels(Wallpaper(), want, name);
            EXPECT_EQ(setter.calls.size(), 1u) << name;
        }
        // In bands of 7 rows the damage shows after the cell's first bands went to the file.
        composer.SetBandRows(7);
        composer.ComposeWallpaper(4, Recompose::Always);
        test::ExpectSamePixels(Wallpaper(), want, name + " in bands of 7 rows");
    }
}

// However the bitmap is cut into bands, each picture is started once per cell and each of its
// rows is decoded or skipped once: rows the nearest kernel does not sample are skipped, the
// last row always decoded. Counts per cell worked out by hand for a 48 x 40 picture.
TEST_F(ComposerTest, EachPictureIsDecodedOncePerCompositionWhateverTheBandHeight) {
    struct Case {
        int layout, w, h;
        int rowsRead, rowsSkipped; // per cell
    };
    const Case cases[] = {
        // Bilinear, enlarged: every row sampled.
        {1, 200, 150, 40, 0},
        // Cells of 32 x 20: rows 1, 3, .. 39 from the bottom, and the last (bottom) row.
        {4, 64, 40, 21, 19},
        // Cells of 16 x 10: rows 2, 6, .. 38 from the bottom, and the last row.
        {9, 48, 30, 11, 29},
        // Cells of 100 x 66, enlarged: every row.
        {9, 300, 200, 40, 0},
    };
    for (const Case& c : cases) {
        screen.size = {c.w, c.h};
        std::vector<std::string> jpegs;
        for (int k = 1; k <= c.layout; ++k) {
            TestPicture picture = test::Blank(48, 40);
            for (int r = 0; r < 40; ++r)
                for (int x = 0; x < 48; ++x)
                    picture.At(x, r) = MakePixel(5 * x, 6 * r, 25 * k);
            jpegs.push_back(test::EncodeJpeg(picture));
            PutSlot(c.layout, k, jpegs.back());
        }
        const int n = c.layout == 1 ? 1 : c.layout == 4 ? 2 : 3;
        const TestPicture want = Expected(c.w, c.h, c.layout, Grid(c.w, c.h, n), jpegs);
        for (const int bandRows : {1, 3, 16, 0}) {
            const std::string what = "layout " + std::to_string(c.layout) + " at " +
                                     std::to_string(c.w) + "x" + std::to_string(c.h) +
                                     " in bands of " + std::to_string(bandRows);
            composer.SetBandRows(bandRows);
            composer.ComposeWallpaper(c.layout, Recompose::Always);
            test::ExpectSamePixels(Wallpaper(), want, what);
            const DecodeCounts& counts = composer.LastDecodeCounts();
            EXPECT_EQ(counts.pictures, c.layout) << what;
            EXPECT_EQ(counts.rowsRead, std::int64_t{c.rowsRead} * c.layout) << what;
            EXPECT_EQ(counts.rowsSkipped, std::int64_t{c.rowsSkipped} * c.layout) << what;
        }
    }
}

TEST_F(ComposerTest, PlaceholderIsBlackWithWhiteWordsNearTheTopLeft) {
    const TestPicture p = test::DecodeWholeOrFail(NoImage());
    ASSERT_EQ(p.width, 640);
    ASSERT_EQ(p.height, 480);
    int white = 0;
    for (int r = 0; r < p.height; ++r)
        for (int x = 0; x < p.width; ++x) {
            const Pixel px = p.At(x, r);
            const bool nearTopLeft = x < 200 && r >= p.height - 60;
            if (!nearTopLeft)
                ASSERT_LT(RedOf(px) + GreenOf(px) + BlueOf(px), 3u * 40) << x << "," << r;
            else if (RedOf(px) > 200 && GreenOf(px) > 200 && BlueOf(px) > 200)
                ++white;
        }
    EXPECT_GT(white, 100);
}

TEST_F(ComposerTest, GreyscalePictureIsGreyInEveryLayout) {
    for (const WallpaperLayout& layout : kWallpaperLayouts) {
        for (int k = 1; k <= layout.SlotCount(); ++k)
            PutPhoto(layout.id, k, "cam_640x480_grey_pier.jpg");
        composer.ComposeWallpaper(layout.id);
        const TestPicture got = Wallpaper();
        ASSERT_EQ(got.width, 1920);
        size_t dark = 0;
        for (Pixel px : got.pixels) {
            ASSERT_EQ(RedOf(px), GreenOf(px));
            ASSERT_EQ(GreenOf(px), BlueOf(px));
            dark += RedOf(px) < 128;
        }
        EXPECT_GT(dark, 1000u) << layout.id; // a picture, not a white sheet
    }
}

// A camera that never gave a picture does not hold the wallpaper back: its cell shows the
// placeholder, exactly as a picture that does not decode would.
TEST_F(ComposerTest, AMissingOrEmptyPictureGetsThePlaceholder) {
    screen.size = {640, 360};
    const std::string photo = test::ReadFile(test::PhotoPath("cam_640x480_boats.jpg"));
    for (int k = 1; k <= 9; ++k)
        if (k != 5)
            PutSlot(9, k, photo);
    std::vector<std::string> expected(9, photo);
    expected[4] = NoImage();
    const TestPicture want = Expected(640, 360, 9, Grid(640, 360, 3), expected);

    composer.ComposeWallpaper(9); // 9/5.jpg missing
    test::ExpectSamePixels(Wallpaper(), want, "missing");
    PutSlot(9, 5, "");
    composer.ComposeWallpaper(9, Recompose::Always); // 9/5.jpg empty
    test::ExpectSamePixels(Wallpaper(), want, "empty");
    EXPECT_EQ(setter.calls.size(), 2u);
}

// With no picture at all (offline, or every camera dead) the user's own wallpaper is better
// than a screen of placeholders: nothing is made or set.
TEST_F(ComposerTest, NoPictureAtAllComposesNothing) {
    test::WriteFile(ReadyBmp(), "old wallpaper");
    for (const WallpaperLayout& layout : kWallpaperLayouts)
        composer.ComposeWallpaper(layout.id, Recompose::Always);
    for (int k = 1; k <= 4; ++k)
        PutSlot(4, k, "");
    composer.ComposeWallpaper(4, Recompose::Always);
    EXPECT_EQ(test::ReadFile(ReadyBmp()), "old wallpaper");
    EXPECT_TRUE(setter.calls.empty());
    EXPECT_FALSE(fs::exists(ReadyBmp() + ".tmp"));
}

// What may replace a cached picture: a whole JPEG, nothing else a server may send with status
// 200, nor a picture cut short (a camera serving a file still being uploaded).
TEST_F(ComposerTest, IsPictureTakesWholeJpegsOnly) {
    const std::string photo = test::ReadFile(test::PhotoPath("cam_640x480_boats.jpg"));
    const struct {
        const char* name;
        std::string bytes;
        bool picture;
    } cases[] = {
        {"a photo", photo, true},
        {"a small JPEG", test::SolidJpeg(8, 8, MakePixel(1, 2, 3)), true},
        {"the placeholder", NoImage(), true},
        {"a web page", "<!DOCTYPE html><html><body>Access denied</body></html>", false},
        {"a PNG", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false},
        {"JSON", "{\"error\":\"unknown camera\"}", false},
        {"the start of a JPEG only", photo.substr(0, 40), false},
        {"a photo cut at 60%", photo.substr(0, photo.size() * 6 / 10), false},
        {"a photo without its last two bytes", photo.substr(0, photo.size() - 2), false},
        {"a JPEG marker and garbage", std::string("\xff\xd8\xff\xe0garbage garbage"), false},
        {"an empty file", "", false},
    };
    for (const auto& c : cases) {
        PutSlot(1, 1, c.bytes);
        EXPECT_EQ(composer.IsPicture(Slot(1, 1)), c.picture) << c.name;
    }
    EXPECT_FALSE(composer.IsPicture(Slot(4, 3))) << "a missing file";
}

TEST_F(ComposerTest, OtherLayoutValueAppliesTheExistingWallpaperAgain) {
    composer.ComposeWallpaper(2); // nothing made yet: nothing to apply
    EXPECT_TRUE(setter.calls.empty());
    test::WriteFile(ReadyBmp(), "made before");
    for (int layout : {2, 0, -1, 16}) {
        setter.calls.clear();
        composer.ComposeWallpaper(layout);
        ASSERT_EQ(setter.calls.size(), 1u) << layout;
        EXPECT_EQ(setter.calls[0], ReadyBmp());
        EXPECT_FALSE(setter.tiles[0]);
    }
    EXPECT_EQ(test::ReadFile(ReadyBmp()), "made before");
}

TEST_F(ComposerTest, FailedWriteKeepsTheOldWallpaperAndDoesNotCallTheSetter) {
    PutPhoto(1, 1, "cam_640x480_boats.jpg");
    // The new bitmap cannot take its place: a folder is in the way.
    fs::create_directory(ReadyBmp());
    EXPECT_THROW(composer.ComposeWallpaper(1), std::system_error);
    fs::remove(ReadyBmp());
    test::WriteFile(ReadyBmp(), "old wallpaper");
    {
        // The disk fills up while writing.
        test::FileSizeLimit limit(100000);
        try {
            composer.ComposeWallpaper(1);
            ADD_FAILURE() << "no error on a full disk";
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code(), std::errc::file_too_large);
        }
    }
    EXPECT_EQ(test::ReadFile(ReadyBmp()), "old wallpaper");
    EXPECT_TRUE(setter.calls.empty());
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path()))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"1", "4", "9", "ready.bmp"}))
        << "no half-written bitmap left behind";
    // Once the way is clear the next composition succeeds, though its inputs are the same.
    composer.ComposeWallpaper(1);
    EXPECT_EQ(setter.calls.size(), 1u);
    EXPECT_EQ(Wallpaper().width, 1920);
}

// A round of downloads that changed nothing costs nothing; anything that makes another picture
// composes once.
TEST_F(ComposerTest, UnchangedInputsComposeNothing) {
    screen.size = {320, 240};
    const Pixel colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    for (int k = 1; k <= 4; ++k)
        PutSlot(4, k, test::SolidJpeg(64, 48, colours[k - 1]));
    PutSlot(1, 1, test::SolidJpeg(64, 48, colours[0]));
    const struct {
        const char* what;
        std::function<void()> change;
        int layout;
        Recompose when;
        std::size_t sets;
        bool written;
    } steps[] = {
        {"the first composition", [] {}, 4, Recompose::IfInputsChanged, 1, true},
        {"nothing changed", [] {}, 4, Recompose::IfInputsChanged, 0, false},
        {"the same bytes in a new file",
         [&] {
             const std::string bytes = test::ReadFile(Slot(4, 2));
             fs::remove(Slot(4, 2));
             PutSlot(4, 2, bytes);
         },
         4, Recompose::IfInputsChanged, 0, false},
        {"one byte changed",
         [&] {
             std::string bytes = test::ReadFile(Slot(4, 3));
             bytes[bytes.size() / 2] ^= 1;
             PutSlot(4, 3, bytes);
         },
         4, Recompose::IfInputsChanged, 1, true},
        {"another screen size",
         [&] {
             screen.size = {330, 240};
         },
         4, Recompose::IfInputsChanged, 1, true},
        {"a second monitor",
         [&] {
             screen.monitors = {{0, 0, 330, 240}, {330, 0, 200, 300}};
         },
         4, Recompose::IfInputsChanged, 1, true},
        {"the same monitors on the next round", [] {}, 4, Recompose::IfInputsChanged, 0, false},
        {"the second monitor resized", [&] { screen.monitors[1].height = 320; }, 4,
         Recompose::IfInputsChanged, 1, true},
        {"the second monitor moved", [&] { screen.monitors[1].top = 20; }, 4,
         Recompose::IfInputsChanged, 1, true},
        {"the second monitor removed", [&] { screen.monitors.clear(); }, 4,
         Recompose::IfInputsChanged, 1, true},
        {"another layout", [] {}, 1, Recompose::IfInputsChanged, 1, true},
        {"back to the first layout", [] {}, 4, Recompose::IfInputsChanged, 1, true},
        {"asked for", [] {}, 4, Recompose::Always, 1, true},
        {"the desktop refused it", [&] { setter.accepts = false; }, 4, Recompose::Always, 1, true},
        {"handed again, not made again", [&] { setter.accepts = true; }, 4,
         Recompose::IfInputsChanged, 1, false},
        {"and then nothing changed", [] {}, 4, Recompose::IfInputsChanged, 0, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        setter.calls.clear();
        const ino_t before = Inode();
        composer.ComposeWallpaper(step.layout, step.when);
        EXPECT_EQ(setter.calls.size(), step.sets);
        EXPECT_EQ(Inode() != before, step.written);
    }
}

// Monitors of different sizes and shapes: each monitor's part of the virtual screen is the
// wallpaper composed at that monitor's size alone, with the same pictures; what no monitor
// shows is black; the setter is asked to span it over every monitor.
struct MonitorsCase {
    const char* name;
    std::vector<MonitorArea> monitors;
    ScreenSize box;                       // the virtual screen
    std::vector<MonitorArea> onTheBitmap; // each monitor's place in the bitmap
};

void PrintTo(const MonitorsCase& c, std::ostream* out) {
    *out << c.name;
}

class ComposerMonitorsTest : public ComposerTest,
                             public testing::WithParamInterface<MonitorsCase> {};

TEST_P(ComposerMonitorsTest, EachMonitorShowsTheLayoutComposedAtItsOwnSize) {
    const MonitorsCase& c = GetParam();
    screen.monitors = c.monitors;
    const char* photos[] = {"cam_640x480_boats.jpg", "cam_640x480_grey_pier.jpg",
                            "cam_1280x720_kite.jpg", "cam_1023x767_422_dragonfly.jpg"};
    std::vector<std::string> jpegs;
    for (int k = 1; k <= 4; ++k) {
        PutPhoto(4, k, photos[k - 1]);
        jpegs.push_back(test::ReadFile(Slot(4, k)));
    }
    TestPicture want = test::Blank(c.box.width, c.box.height, kBlackPixel);
    for (const MonitorArea& m : c.onTheBitmap) {
        const TestPicture alone = Expected(m.width, m.height, 4, Grid(m.width, m.height, 2), jpegs);
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x)
                want.At(m.left + x, c.box.height - 1 - (m.top + y)) = alone.At(x, m.height - 1 - y);
    }
    // Bands of 13 rows cut through cells of both monitors at once.
    for (const int bandRows : {0, 13}) {
        composer.SetBandRows(bandRows);
        setter.spanning.clear();
        composer.ComposeWallpaper(4, Recompose::Always);
        const TestPicture got = Wallpaper();
        ASSERT_EQ(got.width, c.box.width);
        ASSERT_EQ(got.height, c.box.height);
        test::ExpectSamePixels(got, want,
                               std::string(c.name) + " in bands of " + std::to_string(bandRows));
        EXPECT_EQ(setter.spanning, std::vector<bool>{c.monitors.size() > 1});
        EXPECT_EQ(composer.LastDecodeCounts().pictures, std::int64_t{4} * c.monitors.size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, ComposerMonitorsTest,
    testing::Values(MonitorsCase{"LandscapeAndPortraitLowerDown",
                                 {{0, 0, 320, 200}, {320, 30, 150, 250}},
                                 {470, 280},
                                 {{0, 0, 320, 200}, {320, 30, 150, 250}}},
                    MonitorsCase{"PortraitLeftOfThePrimaryAtNegativeX",
                                 {{0, 0, 320, 200}, {-151, -20, 151, 241}},
                                 {471, 241},
                                 {{151, 20, 320, 200}, {0, 0, 151, 241}}},
                    MonitorsCase{"StackedWithAGap",
                                 {{0, 0, 200, 100}, {10, 130, 101, 75}},
                                 {200, 205},
                                 {{0, 0, 200, 100}, {10, 130, 101, 75}}},
                    // The bitmap is made in bands; one runs through the tall gap.
                    MonitorsCase{"FarApartOneAboveTheOther",
                                 {{0, 0, 120, 90}, {40, 700, 90, 120}},
                                 {130, 820},
                                 {{0, 0, 120, 90}, {40, 700, 90, 120}}},
                    // One monitor away from the origin: exactly the wallpaper of one screen.
                    MonitorsCase{"OneMonitorAwayFromTheOrigin",
                                 {{500, 300, 322, 201}},
                                 {322, 201},
                                 {{0, 0, 322, 201}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComposerTest, UnusableScreenSizeIsAnError) {
    PutPhoto(1, 1, "cam_640x480_boats.jpg");
    for (ScreenSize bad : {ScreenSize{0, 0}, ScreenSize{1920, -1}, ScreenSize{100000, 100}}) {
        screen.size = bad;
        EXPECT_THROW(composer.ComposeWallpaper(1), std::runtime_error);
    }
    // A usable monitor beside an unusable one, or monitors too far apart for one bitmap: past
    // the side's limit, or within it but with far too many pixels (a monitor placed at
    // +14000+14000 would make an 816 MB bitmap of which the screens show 0.6%).
    for (const auto& bad :
         {std::vector<MonitorArea>{{0, 0, 800, 600}, {800, 0, 0, 600}},
          std::vector<MonitorArea>{{0, 0, 800, 600}, {16000, 0, 800, 600}},
          std::vector<MonitorArea>{{0, 0, 1920, 1080}, {14000, 14000, 1024, 768}}}) {
        screen.size = {800, 600};
        screen.monitors = bad;
        try {
            composer.ComposeWallpaper(1);
            ADD_FAILURE() << "composed for " << bad[1].left << "," << bad[1].top;
        } catch (const std::runtime_error& e) {
            if (bad[1].width > 0) {
                EXPECT_NE(std::string(e.what()).find("monitor placed far away"), std::string::npos)
                    << e.what();
            }
        }
    }
    EXPECT_TRUE(setter.calls.empty());
    EXPECT_FALSE(fs::exists(ReadyBmp()));
}

TEST_F(ComposerTest, ScreenNarrowerThanTheGridStaysWhite) {
    screen.size = {2, 5};
    for (int k = 1; k <= 9; ++k)
        PutPhoto(9, k, "cam_640x480_boats.jpg");
    composer.ComposeWallpaper(9);
    const TestPicture got = Wallpaper();
    ASSERT_EQ(got.pixels.size(), 10u);
    for (Pixel px : got.pixels)
        EXPECT_EQ(px, kWhitePixel);
}

TEST(BmpWriterTest, HeaderHoldsTheFieldsOfAn32BitBottomUpBitmap) {
    const auto h = BmpHeader32(3, 2);
    const std::uint8_t want[54] = {'B', 'M', 78, 0, 0, 0, // file size 54 + 3 * 2 * 4
                                   0,   0,   0,  0,       // reserved
                                   54,  0,   0,  0,       // pixel rows at 54
                                   40,  0,   0,  0,       // BITMAPINFOHEADER
                                   3,   0,   0,  0,       // width
                                   2,   0,   0,  0,       // height, positive: bottom-up
                                   1,   0,                // planes
                                   32,  0,                // bits per pixel
                                   0,   0,   0,  0,       // BI_RGB
                                   24,  0,   0,  0,       // image size
                                   0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(h.begin(), h.end(), want));
    EXPECT_THROW(BmpHeader32(0, 5), std::invalid_argument);
    EXPECT_THROW(BmpHeader32(40000, 40000), std::invalid_argument); // 6.4 GB
}

TEST_F(ComposerTest, ReadyBmpHasTheHeaderAndPixelsOfTheScreen) {
    screen.size = {1366, 768};
    for (int k = 1; k <= 4; ++k)
        PutPhoto(4, k, "cam_800x600_sunset.jpg");
    composer.ComposeWallpaper(4);
    const std::string file = test::ReadFile(ReadyBmp());
    ASSERT_EQ(file.size(), 54u + 1366u * 768u * 4u);
    const auto h = BmpHeader32(1366, 768);
    EXPECT_EQ(file.substr(0, 54), std::string(h.begin(), h.end()));
    // The pixel rows as they lie in the file: blue, green, red, 0xFF, bottom row first, and
    // the same as Qt reads them.
    const TestPicture qt = Wallpaper();
    for (size_t i = 0; i < qt.pixels.size(); i += 997) {
        const auto* p = reinterpret_cast<const unsigned char*>(file.data()) + 54 + 4 * i;
        ASSERT_EQ(MakePixel(p[2], p[1], p[0]), qt.pixels[i]) << i;
        ASSERT_EQ(p[3], 0xFF);
    }
}

} // namespace
} // namespace orvenda
