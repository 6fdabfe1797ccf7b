// The root window backend on a real Xvfb: pictures set, read back pixel for pixel, kept after
// we disconnect, another setter's picture saved and put back.
#include "desktops/x11_root_wallpaper.h"

#include "composer/bmp_reader.h"
#include "fakes/test_support.h"
#include "wallpaper/desktop_test_util.h"
#include "wallpaper/hand_made_bmp.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace orvenda {
namespace {

constexpr int kWidth = 64, kHeight = 48;

// Reads the root window's pixels (what the screen shows) and root properties through a
// connection of its own. Assumes the 24-bit true-colour screen the test asks Xvfb for.
class RootReader {
public:
    explicit RootReader(const std::string& display) {
        conn_ = xcb_connect(display.c_str(), nullptr);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
    }
    ~RootReader() { xcb_disconnect(conn_); }
    bool ok() const { return !xcb_connection_has_error(conn_); }

    QImage Screen() const {
        auto* reply = xcb_get_image_reply(
            conn_,
            xcb_get_image(conn_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, 0, 0, kWidth, kHeight, ~0u),
            nullptr);
        if (!reply)
            return {};
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        std::memcpy(image.bits(), xcb_get_image_data(reply), std::size_t(kWidth * kHeight * 4));
        std::free(reply);
        return image;
    }

    // The pixmap named by a root property, or 0.
    std::uint32_t Pixmap(const char* name) const {
        auto* atom = xcb_intern_atom_reply(
            conn_, xcb_intern_atom(conn_, 1, std::uint16_t(std::strlen(name)), name), nullptr);
        std::uint32_t id = 0;
        if (atom && atom->atom) {
            auto* p = xcb_get_property_reply(
                conn_, xcb_get_property(conn_, 0, root_, atom->atom, XCB_ATOM_PIXMAP, 0, 1),
                nullptr);
            if (p && xcb_get_property_value_length(p) == 4)
                std::memcpy(&id, xcb_get_property_value(p), 4);
            std::free(p);
        }
        std::free(atom);
        return id;
    }

    xcb_connection_t* conn() const { return conn_; }
    xcb_window_t root() const { return root_; }

private:
    xcb_connection_t* conn_;
    xcb_window_t root_;
};

QImage Quadrants(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y,
                           x < w / 2 ? (y < h / 2 ? 0xffff0000 : 0xff0000ff)
                                     : (y < h / 2 ? 0xff00ff00 : 0xffffff00));
    return image;
}

// Differing pixels between the screen and the expected picture.
int Differences(const QImage& screen, const QImage& expected) {
    int diff = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if ((screen.pixel(x, y) & 0xffffff) != (expected.pixel(x, y) & 0xffffff))
                ++diff;
    return diff;
}

class X11RootTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::CoreApp();
        if (!test::HaveProgram("Xvfb"))
            GTEST_SKIP() << "Xvfb is not installed";
        // -displayfd 1: Xvfb picks a free display and prints its number when ready.
        xvfb = test::StartXvfb(kWidth, kHeight);
        ASSERT_FALSE(xvfb->line().empty()) << "Xvfb did not start";
        display = ":" + xvfb->line();
    }

    // The picture as a BMP file of the given shape.
    std::string Save(const QImage& image, const std::string& name, test::BmpShape shape = {32}) {
        std::vector<Pixel> topFirst;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                topFirst.push_back(image.pixel(x, y));
        const std::string file = dir.str() + name;
        test::WriteFile(file, test::HandMadeBmp(image.width(), image.height(), topFirst, shape));
        return file;
    }

    test::TempDir dir;
    std::unique_ptr<test::ServerProcess> xvfb;
    std::string display;
};

TEST_F(X11RootTest, StretchedPictureFillsTheScreenAndOutlivesTheConnection) {
    X11RootWallpaper root(display, dir.str() + "root-wallpaper.bmp");
    ASSERT_TRUE(root.Available());
    const auto fresh = root.ReadCurrent();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->style, X11RootWallpaper::kPlainStyle) << "a fresh server shows a colour";

    const std::string file = Save(Quadrants(kWidth / 4, kHeight / 4), "small quadrants.bmp");
    root.Set(file, root.StyleFor(false));

    RootReader reader(display);
    ASSERT_TRUE(reader.ok());
    EXPECT_NE(reader.Pixmap("_XROOTPMAP_ID"), 0u);
    EXPECT_EQ(reader.Pixmap("_XROOTPMAP_ID"), reader.Pixmap("ESETROOT_PMAP_ID"));
    const QImage screen = reader.Screen();
    // Scaling blends colours along the inner edges; away from them each quarter is pure.
    for (const auto& [x, y, colour] :
         std::vector<std::tuple<int, int, QRgb>>{{2, 2, 0xff0000},
                                                 {kWidth - 3, 2, 0x00ff00},
                                                 {2, kHeight - 3, 0x0000ff},
                                                 {kWidth - 3, kHeight - 3, 0xffff00}})
        EXPECT_EQ(screen.pixel(x, y) & 0xffffff, colour) << x << "," << y;

    const auto current = root.ReadCurrent();
    ASSERT_TRUE(current) << "our own picture is recognised";
    EXPECT_EQ(current->file, file);
    EXPECT_EQ(current->style, "stretch");
}

TEST_F(X11RootTest, ScreenSizedPictureIsShownPixelForPixel) {
    X11RootWallpaper root(display, dir.str() + "root-wallpaper.bmp");
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) & 0xff));
    root.Set(Save(picture, "gradient.bmp", {24}), "stretch");
    RootReader reader(display);
    EXPECT_EQ(Differences(reader.Screen(), picture), 0);
}

TEST_F(X11RootTest, TiledPictureRepeats) {
    X11RootWallpaper root(display, dir.str() + "root-wallpaper.bmp");
    QImage tile(3, 2, QImage::Format_RGB32);
    const QRgb colours[] = {0xff102030, 0xff405060, 0xff708090, 0xffa0b0c0, 0xffd0e0f0, 0xff010203};
    for (int i = 0; i < 6; ++i)
        tile.setPixel(i % 3, i / 3, colours[i]);
    root.Set(Save(tile, "tile.bmp", {24, true}), root.StyleFor(true)); // rows padded
    QImage expected(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            expected.setPixel(x, y, tile.pixel(x % 3, y % 2));
    RootReader reader(display);
    EXPECT_EQ(Differences(reader.Screen(), expected), 0);
    EXPECT_EQ(root.ReadCurrent()->style, "tile");
}

TEST_F(X11RootTest, AnotherSettersPictureIsSavedReplacedAndPutBack) {
    // Another root setter: a retained pixmap named by both properties.
    QImage theirs(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            theirs.setPixel(x, y, qRgb(255 - x, y * 3, 77));
    {
        X11RootWallpaper other(display, dir.str() + "unused.bmp");
        other.Set(Save(theirs, "theirs.bmp"), "stretch");
    }
    // Forget that it was ours: remove our marker the way a foreign setter would not have it.
    {
        RootReader reader(display);
        auto* atom = xcb_intern_atom_reply(
            reader.conn(), xcb_intern_atom(reader.conn(), 1, 18, "_ORVENDA_WALLPAPER"), nullptr);
        ASSERT_TRUE(atom && atom->atom);
        xcb_delete_property(reader.conn(), reader.root(), atom->atom);
        xcb_flush(reader.conn());
        std::free(atom);
        std::free(
            xcb_get_input_focus_reply(reader.conn(), xcb_get_input_focus(reader.conn()), nullptr));
    }
    const std::uint32_t theirPixmap = RootReader(display).Pixmap("_XROOTPMAP_ID");

    X11RootWallpaper root(display, dir.str() + "root-wallpaper.bmp");
    const auto noted = root.ReadCurrent();
    ASSERT_TRUE(noted);
    EXPECT_EQ(noted->file, dir.str() + "root-wallpaper.bmp");
    EXPECT_EQ(noted->style, "stretch") << "a screen-sized pixmap";
    BmpFile saved(noted->file);
    ASSERT_EQ(saved.Width(), kWidth);
    ASSERT_EQ(saved.Height(), kHeight);
    int savedDifferences = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            savedDifferences +=
                (saved.Row(kHeight - 1 - y)[x] & 0xffffff) != (theirs.pixel(x, y) & 0xffffff);
    EXPECT_EQ(savedDifferences, 0);

    root.Set(Save(Quadrants(kWidth, kHeight), "ready-a.bmp"), "stretch");
    {
        RootReader reader(display);
        EXPECT_NE(reader.Pixmap("_XROOTPMAP_ID"), theirPixmap);
        EXPECT_EQ(Differences(reader.Screen(), Quadrants(kWidth, kHeight)), 0);
        // The old setter's retained client was ended, so its pixmap is gone.
        auto* geo = xcb_get_geometry_reply(reader.conn(),
                                           xcb_get_geometry(reader.conn(), theirPixmap), nullptr);
        EXPECT_EQ(geo, nullptr);
        std::free(geo);
    }

    root.Set(noted->file, noted->style);
    EXPECT_EQ(Differences(RootReader(display).Screen(), theirs), 0);
}

// A root with no picture, only a colour (as xsetroot -solid leaves it): the colour is noted and
// set back as a colour, with no property left naming a picture. Where the screen does not show
// one colour at its edges (a window there), nothing is noted rather than a wrong colour.
TEST_F(X11RootTest, APlainColourIsNotedAndSetBackAsAColour) {
    const std::uint32_t colour = 0x336699;
    {
        RootReader reader(display);
        xcb_change_window_attributes(reader.conn(), reader.root(), XCB_CW_BACK_PIXEL, &colour);
        xcb_clear_area(reader.conn(), 0, reader.root(), 0, 0, 0, 0);
        std::free(
            xcb_get_input_focus_reply(reader.conn(), xcb_get_input_focus(reader.conn()), nullptr));
    }
    QImage plain(kWidth, kHeight, QImage::Format_RGB32);
    plain.fill(QColor(0x33, 0x66, 0x99));
    ASSERT_EQ(Differences(RootReader(display).Screen(), plain), 0);

    X11RootWallpaper root(display, dir.str() + "root-wallpaper.bmp");
    const auto noted = root.ReadCurrent();
    ASSERT_TRUE(noted);
    EXPECT_EQ(noted->style, X11RootWallpaper::kPlainStyle);
    root.Set(Save(Quadrants(kWidth, kHeight), "ready-a.bmp"), "stretch");
    ASSERT_EQ(Differences(RootReader(display).Screen(), Quadrants(kWidth, kHeight)), 0);

    root.Set(noted->file, noted->style);
    RootReader reader(display);
    EXPECT_EQ(Differences(reader.Screen(), plain), 0);
    EXPECT_EQ(reader.Pixmap("_XROOTPMAP_ID"), 0u);
    EXPECT_EQ(reader.Pixmap("ESETROOT_PMAP_ID"), 0u);
    EXPECT_FALSE(root.ReadCurrent()->file.empty()) << "the colour reads back as a colour";

    // A panel over the corner changes nothing: the root's own background is read.
    const xcb_window_t panel = xcb_generate_id(reader.conn());
    const std::uint32_t white = 0xffffff;
    xcb_create_window(reader.conn(), XCB_COPY_FROM_PARENT, panel, reader.root(), 0, 0, 16, 16, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL,
                      &white);
    xcb_map_window(reader.conn(), panel);
    std::free(
        xcb_get_input_focus_reply(reader.conn(), xcb_get_input_focus(reader.conn()), nullptr));
    const auto underPanel = root.ReadCurrent();
    ASSERT_TRUE(underPanel);
    BmpFile swatch(underPanel->file);
    EXPECT_EQ(swatch.Row(0)[0] & 0xffffff, 0x336699u);

    // A pattern with no property naming it (the server's own weave) is no plain colour.
    const xcb_pixmap_t weave = xcb_generate_id(reader.conn());
    xcb_create_pixmap(reader.conn(), 24, weave, reader.root(), 2, 1);
    const xcb_gcontext_t gc = xcb_generate_id(reader.conn());
    xcb_create_gc(reader.conn(), gc, weave, XCB_GC_FOREGROUND, &white);
    const xcb_rectangle_t dot{0, 0, 1, 1};
    xcb_poly_fill_rectangle(reader.conn(), weave, gc, 1, &dot);
    xcb_change_window_attributes(reader.conn(), reader.root(), XCB_CW_BACK_PIXMAP, &weave);
    xcb_clear_area(reader.conn(), 0, reader.root(), 0, 0, 0, 0);
    std::free(
        xcb_get_input_focus_reply(reader.conn(), xcb_get_input_focus(reader.conn()), nullptr));
    EXPECT_FALSE(root.ReadCurrent());
}

TEST_F(X11RootTest, Failures) {
    X11RootWallpaper root(display, dir.str() + "root-wallpaper.bmp");
    EXPECT_THROW(root.Set(dir.str() + "missing.bmp", "stretch"), std::runtime_error);
    test::WriteFile(dir.path() / "junk.bmp", "not a picture");
    EXPECT_THROW(root.Set(dir.str() + "junk.bmp", "stretch"), std::runtime_error);
    // Other kinds of pictures are refused by name, not shown wrong.
    const std::string png = dir.str() + "picture.png";
    ASSERT_TRUE(Quadrants(4, 4).save(QString::fromStdString(png), "PNG"));
    try {
        root.Set(png, "stretch");
        ADD_FAILURE() << "a PNG was taken";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(png), std::string::npos) << e.what();
    }
    EXPECT_THROW(root.Set(Save(Quadrants(4, 4), "q.bmp"), "zoom"), std::runtime_error);
    EXPECT_FALSE(X11RootWallpaper(":999999", "").Available());
    EXPECT_FALSE(X11RootWallpaper("", "").Available());
}

} // namespace
} // namespace orvenda
