/*
 * Reads and sets the X root window's background over a short-lived Display connection that each
 * public call opens for itself. Reading tries three sources in turn: a plain colour when no pixmap
 * is announced, the marker property left by an earlier Set, and finally the pixels of a foreign
 * pixmap, converted by FromX and saved as a BMP. Setting runs the other way: rows pass through ToX
 * into a new server pixmap, and only a finished pixmap is announced in the properties and made the
 * background. Both directions depend on Format, which supplies the pixel layout that the packing
 * and stride helpers need.
 */
#include "desktops/x11_root_wallpaper.h"

#include "composer/bmp_reader.h"
#include "composer/bmp_writer.h"
#include "composer/pixel_image.h"
#include "composer/resample.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace orvenda {
namespace {

constexpr const char* kMarker = "_ORVENDA_WALLPAPER";

// xcb allocates replies and errors with malloc, so they have to be released with free, not delete.
struct Free {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, Free>;

// How the root window stores pixels: a true-colour visual of 16 or 32 bits per pixel.
struct PixelFormat {
    std::uint8_t depth = 0;
    int bitsPerPixel = 0;
    // In bits, as the server reports it: each row of image data is padded to a multiple of this.
    int scanlinePad = 0;
    bool msbFirst = false;
    std::uint32_t masks[3] = {}; // red, green, blue
};

// Owns one connection and the screen chosen by the display name. The request helpers wait for the
// server's answer, so a failure shows up at the call that caused it.
class Display {
public:
    explicit Display(const std::string& name) {
        // A null name makes xcb fall back to $DISPLAY. The screen number comes from the name's
        // suffix, so ":0.1" selects screen 1.
        conn_ = xcb_connect(name.empty() ? nullptr : name.c_str(), &screenNumber_);
        // xcb_connect reports failure through an error state, not a null pointer, and even a
        // failed connection has to be released with xcb_disconnect.
        if (xcb_connection_has_error(conn_)) {
            xcb_disconnect(conn_);
            conn_ = nullptr;
            throw std::runtime_error("Cannot open X display \"" + name + "\"");
        }
        // Screens can only be reached by walking the list; if it ends before the wanted number,
        // rem is 0 and there is no screen to use.
        auto it = xcb_setup_roots_iterator(xcb_get_setup(conn_));
        for (int i = 0; i < screenNumber_ && it.rem; ++i)
            xcb_screen_next(&it);
        if (!it.rem)
            throw std::runtime_error("X display \"" + name + "\" has no such screen");
        screen_ = it.data;
    }
    ~Display() {
        if (conn_)
            xcb_disconnect(conn_);
    }
    // A copy would disconnect the same connection a second time.
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    xcb_connection_t* conn() const { return conn_; }
    xcb_screen_t* screen() const { return screen_; }
    xcb_window_t root() const { return screen_->root; }

    // With create false the server only looks the name up, and XCB_ATOM_NONE means that no client
    // has ever interned it. A failed request gives the same result.
    xcb_atom_t Atom(const char* name, bool create) {
        Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
            conn_, xcb_intern_atom(conn_, !create, std::uint16_t(std::strlen(name)), name),
            nullptr));
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // The root property as bytes, or nothing when absent.
    std::optional<std::string> Property(xcb_atom_t atom, xcb_atom_t type) {
        if (atom == XCB_ATOM_NONE)
            return std::nullopt;
        // The length is counted in 4-byte units, so up to 256 KiB are read. When the property
        // exists with another type, the server returns that type with no data, and the result is
        // an empty string, not nullopt.
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
            conn_, xcb_get_property(conn_, 0, root(), atom, type, 0, 1 << 16), nullptr));
        if (!r || r->type == XCB_ATOM_NONE)
            return std::nullopt;
        const int bytes = xcb_get_property_value_length(r.get());
        return std::string(static_cast<const char*>(xcb_get_property_value(r.get())),
                           std::size_t(bytes));
    }

    std::optional<xcb_pixmap_t> PixmapProperty(const char* name) {
        const auto value = Property(Atom(name, false), XCB_ATOM_PIXMAP);
        // One pixmap id is exactly 32 bits. This also turns away the empty value that a property
        // of another type yields.
        if (!value || value->size() != 4)
            return std::nullopt;
        xcb_pixmap_t id;
        std::memcpy(&id, value->data(), 4);
        return id;
    }

    // The cookie must come from a _checked request. Waiting here costs a round trip but turns a
    // server error into an exception that names the request.
    void Check(xcb_void_cookie_t cookie, const char* what) {
        if (Reply<xcb_generic_error_t> e{xcb_request_check(conn_, cookie)})
            throw std::runtime_error(std::string("X request ") + what + " failed with error " +
                                     std::to_string(e->error_code));
    }

    // Throws unless all three masks are non-zero and pixels take 16 or 32 bits. Pack, Unpack and
    // the byte loops rely on both.
    PixelFormat Format() const {
        PixelFormat f;
        f.depth = screen_->root_depth;
        const xcb_setup_t* setup = xcb_get_setup(conn_);
        f.msbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
        // Depth and storage size are separate: a depth of 24 is commonly stored in 32 bits per
        // pixel, and only this list tells.
        for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
            if (it.data->depth == f.depth) {
                f.bitsPerPixel = it.data->bits_per_pixel;
                f.scanlinePad = it.data->scanline_pad;
            }
        // The masks must come from the root's own visual, since another visual of the same depth
        // may order its channels differently. If the root visual is not true-colour, the masks
        // stay 0 and the check below throws.
        for (auto d = xcb_screen_allowed_depths_iterator(screen_); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == screen_->root_visual &&
                    v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) {
                    f.masks[0] = v.data->red_mask;
                    f.masks[1] = v.data->green_mask;
                    f.masks[2] = v.data->blue_mask;
                }
        if ((f.bitsPerPixel != 32 && f.bitsPerPixel != 16) || !f.masks[0] || !f.masks[1] ||
            !f.masks[2])
            throw std::runtime_error("The X screen is not a 16 or 32 bit true-colour screen");
        return f;
    }

private:
    xcb_connection_t* conn_ = nullptr;
    // Points into the setup data owned by conn_, so it is valid only until the disconnect.
    xcb_screen_t* screen_ = nullptr;
    int screenNumber_ = 0;
};

// Scales an 8-bit channel to the width of mask, rounding to nearest, and moves it into place. With
// mask 0xF800 the shift is 11 and max is 31: 128 becomes (128 * 31 + 127) / 255 = 16, then 16 <<
// 11 = 0x8000. The mask must not be 0, or the shift would be 32.
std::uint32_t Pack(std::uint32_t value8, std::uint32_t mask) {
    const int shift = std::countr_zero(mask);
    const std::uint32_t max = mask >> shift;
    return ((value8 * max + 127) / 255) << shift & mask;
}

// The reverse of Pack, rounding down. With mask 0xF800, pixel 0x8000 gives 16 * 255 / 31 = 131,
// which Pack turns back into 16; the full value 31 gives 255. A zero mask would divide by zero.
std::uint32_t Unpack(std::uint32_t pixel, std::uint32_t mask) {
    const int shift = std::countr_zero(mask);
    const std::uint32_t max = mask >> shift;
    return ((pixel & mask) >> shift) * 255 / max;
}

// Bytes per row including padding. Three pixels of 16 bits with a 32-bit pad are 48 bits, rounded
// up to 64, so 8 bytes.
std::size_t StrideOf(const PixelFormat& f, int width) {
    const std::size_t bits = std::size_t(width) * std::size_t(f.bitsPerPixel);
    const std::size_t pad = std::size_t(f.scanlinePad);
    return (bits + pad - 1) / pad * pad / 8;
}

// Pixel data goes to and comes from the server in bands of whole rows of at most this size (or
// the server's request limit, if smaller), so no second full copy of a picture is ever held.
constexpr std::size_t kBandBytes = std::size_t(1) << 20;

// At least one row, even if a single row exceeds the limit, so that the callers' loops advance.
// For 1920 pixels of 32 bits the stride is 7680, and 1 MiB holds 136 rows. The stride must not be
// 0.
int RowsPerBand(std::size_t stride, std::size_t maxBytes) {
    return int(std::max<std::size_t>(1, std::min(maxBytes, kBandBytes) / stride));
}

// Rows [y0, y1) of source, counted from the top, as X pixel data in out.
void ToX(RowSource& source, int y0, int y1, const PixelFormat& f, std::vector<std::uint8_t>& out) {
    const int width = source.Width();
    const std::size_t stride = StrideOf(f, width);
    // Zero filling gives the padding at the end of each row a defined value; the loop below writes
    // only the pixels.
    out.assign(stride * std::size_t(y1 - y0), 0);
    const int bytes = f.bitsPerPixel / 8;
    for (int y = y0; y < y1; ++y) {
        // Row counts from the bottom while y counts from the top: with a height of 100, y = 0
        // reads row 99.
        const Pixel* line = source.Row(source.Height() - 1 - y);
        std::uint8_t* dst = out.data() + stride * std::size_t(y - y0);
        for (int x = 0; x < width; ++x, dst += bytes) {
            const std::uint32_t v = Pack(RedOf(line[x]), f.masks[0]) |
                                    Pack(GreenOf(line[x]), f.masks[1]) |
                                    Pack(BlueOf(line[x]), f.masks[2]);
            // Bytes are placed in the server's order, whatever the order of this machine: the
            // 16-bit value 0x1234 is stored as 34 12, or as 12 34 when msbFirst is set.
            for (int b = 0; b < bytes; ++b)
                dst[f.msbFirst ? bytes - 1 - b : b] = std::uint8_t(v >> (8 * b));
        }
    }
}

// X pixel data of rows [y0, y0 + rows), counted from the top, into the bottom-up picture.
bool FromX(const std::uint8_t* data, std::size_t size, int y0, int rows, const PixelFormat& f,
           const ImageView& picture) {
    const std::size_t stride = StrideOf(f, picture.width);
    // Checked before any row is read, so a short reply leaves the picture untouched and never
    // causes a read past its end.
    if (size < stride * std::size_t(rows))
        return false;
    const int bytes = f.bitsPerPixel / 8;
    for (int y = y0; y < y0 + rows; ++y) {
        const std::uint8_t* src = data + stride * std::size_t(y - y0);
        Pixel* line = picture.Row(picture.height - 1 - y);
        for (int x = 0; x < picture.width; ++x, src += bytes) {
            std::uint32_t v = 0;
            for (int b = 0; b < bytes; ++b)
                v |= std::uint32_t(src[f.msbFirst ? bytes - 1 - b : b]) << (8 * b);
            line[x] =
                MakePixel(Unpack(v, f.masks[0]), Unpack(v, f.masks[1]), Unpack(v, f.masks[2]));
        }
    }
    return true;
}

// A root without a background picture shows a plain colour (what xsetroot -solid sets). X has
// no request that tells it, and the screen's pixels may be covered by panels and windows; so a
// tiny window on top of all, whose background is its parent's, shows the root's background
// itself. A pattern there (the server's default weave) is no plain colour: nothing is known.
std::optional<Pixel> PlainRootColour(Display& d, const PixelFormat& f) {
    // Sixteen pixels instead of one, so that a pattern can be told from a plain colour.
    constexpr int kSide = 4;
    xcb_connection_t* c = d.conn();
    const xcb_window_t probe = xcb_generate_id(c);
    // Values must follow the bit order of the mask, the background pixmap before
    // override-redirect. Override-redirect keeps a window manager from intercepting the map
    // request, so the window is mapped at once. A parent-relative background also requires the
    // parent's depth, hence the copied depth below.
    const std::uint32_t values[] = {XCB_BACK_PIXMAP_PARENT_RELATIVE, 1};
    d.Check(xcb_create_window_checked(c, XCB_COPY_FROM_PARENT, probe, d.root(), 0, 0, kSide, kSide,
                                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                                      XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT, values),
            "CreateWindow");
    xcb_map_window(c, probe);
    Reply<xcb_get_image_reply_t> img(xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, probe, 0, 0, kSide, kSide, ~0u), nullptr));
    // The reply has already arrived, so the window can go before the pixels are examined,
    // whichever way the function returns.
    xcb_destroy_window(c, probe);
    xcb_flush(c);
    Pixel pixels[kSide * kSide] = {};
    if (!img ||
        !FromX(xcb_get_image_data(img.get()), std::size_t(xcb_get_image_data_length(img.get())), 0,
               kSide, f, ImageView{pixels, kSide, kSide, kSide}))
        return std::nullopt;
    for (const Pixel p : pixels)
        if (p != pixels[0])
            return std::nullopt;
    return pixels[0];
}

// Our marker: "<pixmap id>\n<style>\n<file>".
std::string MarkerOf(xcb_pixmap_t pixmap, const std::string& style, const std::string& file) {
    return std::to_string(pixmap) + "\n" + style + "\n" + file;
}

// The previous setter's retained client holds the old pixmap: end it, as the convention between
// root setters asks, when both properties still name its pixmap.
void EndPreviousSetter(Display& d) {
    const auto oldRoot = d.PixmapProperty("_XROOTPMAP_ID");
    const auto oldEsetroot = d.PixmapProperty("ESETROOT_PMAP_ID");
    if (oldRoot && oldEsetroot && *oldRoot == *oldEsetroot && *oldRoot != XCB_NONE)
        if (Reply<xcb_generic_error_t> ignored{
                xcb_request_check(d.conn(), xcb_kill_client_checked(d.conn(), *oldRoot))}) {
        }
}

// Back to a plain colour, the first pixel of picture: no background picture and no property
// naming one, as a root setter of colours leaves it.
void SetPlainColour(Display& d, const PixelFormat& f, RowSource& picture) {
    // The first pixel of the top row, since rows count from the bottom.
    const Pixel colour = picture.Row(picture.Height() - 1)[0];
    const std::uint32_t value = Pack(RedOf(colour), f.masks[0]) |
                                Pack(GreenOf(colour), f.masks[1]) |
                                Pack(BlueOf(colour), f.masks[2]);
    EndPreviousSetter(d);
    xcb_connection_t* c = d.conn();
    for (const char* name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID", kMarker})
        if (const xcb_atom_t atom = d.Atom(name, false); atom != XCB_ATOM_NONE)
            d.Check(xcb_delete_property_checked(c, d.root(), atom), "DeleteProperty");
    d.Check(xcb_change_window_attributes_checked(c, d.root(), XCB_CW_BACK_PIXEL, &value),
            "ChangeWindowAttributes");
    // Changing the background does not repaint the window; clearing does. Width and height 0
    // extend the area to the window's far edges.
    d.Check(xcb_clear_area_checked(c, 0, d.root(), 0, 0, 0, 0), "ClearArea");
}

} // namespace

X11RootWallpaper::X11RootWallpaper(std::string display, std::string savedFile)
    : display_(std::move(display)), savedFile_(std::move(savedFile)) {}

bool X11RootWallpaper::Available() {
    // Display would take an empty name as $DISPLAY, so an empty setting has to be refused here.
    if (display_.empty())
        return false;
    try {
        Display d(display_);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

std::optional<CurrentWallpaper> X11RootWallpaper::ReadCurrent() {
    Display d(display_);
    const auto current = d.PixmapProperty("_XROOTPMAP_ID");
    // A Set with the plain style deletes the property, so its result is also read back through
    // this branch.
    if (!current || *current == XCB_NONE) {
        // No picture: a plain colour, kept as a small picture of it to be set back as a colour.
        const auto colour = PlainRootColour(d, d.Format());
        if (!colour)
            return std::nullopt;
        const std::vector<Pixel> swatch(kSwatchSide * kSwatchSide, *colour);
        WriteBmpReplacing(savedFile_, kSwatchSide, kSwatchSide, swatch.data());
        return CurrentWallpaper{savedFile_, kPlainStyle};
    }

    // The marker counts only while its id equals the announced pixmap. After another program sets
    // a picture, the marker may remain but its id no longer matches, and the pixels are copied
    // instead. For "41943041\ntile\n/a.bmp" the newlines are at 8 and 13, so the style is the 4
    // characters from 9. The file is everything after the second newline and may itself contain
    // newlines.
    if (const auto marker = d.Property(d.Atom(kMarker, false), XCB_ATOM_STRING)) {
        const auto nl1 = marker->find('\n');
        const auto nl2 = nl1 == std::string::npos ? nl1 : marker->find('\n', nl1 + 1);
        if (nl2 != std::string::npos && marker->substr(0, nl1) == std::to_string(*current))
            return CurrentWallpaper{marker->substr(nl2 + 1),
                                    marker->substr(nl1 + 1, nl2 - nl1 - 1)};
    }

    // Another program's picture: keep a copy of its pixels.
    Reply<xcb_get_geometry_reply_t> geo(
        xcb_get_geometry_reply(d.conn(), xcb_get_geometry(d.conn(), *current), nullptr));
    // A stale id gives no geometry. The depth must be the root's because Format describes only
    // that one, and a zero width would give a zero stride.
    if (!geo || geo->depth != d.screen()->root_depth || !geo->width || !geo->height)
        return std::nullopt;
    const PixelFormat f = d.Format();
    const int width = geo->width, height = geo->height;
    std::vector<Pixel> pixels(std::size_t(width) * std::size_t(height));
    const ImageView picture{pixels.data(), width, height, width};
    // No request limit applies to replies, so kBandBytes alone sets the band size.
    const int rowsPerBand = RowsPerBand(StrideOf(f, width), ~std::size_t(0));
    for (int y = 0; y < height; y += rowsPerBand) {
        const int rows = std::min(height - y, rowsPerBand);
        Reply<xcb_get_image_reply_t> img(xcb_get_image_reply(
            d.conn(),
            xcb_get_image(d.conn(), XCB_IMAGE_FORMAT_Z_PIXMAP, *current, 0, std::int16_t(y),
                          geo->width, std::uint16_t(rows), ~0u),
            nullptr));
        if (!img || !FromX(xcb_get_image_data(img.get()),
                           std::size_t(xcb_get_image_data_length(img.get())), y, rows, f, picture))
            return std::nullopt;
    }
    WriteBmpReplacing(savedFile_, width, height, pixels.data());
    // A copy of the screen's size is set back by "stretch" without scaling. Any other size is
    // repeated from the top left corner by the server, which is what "tile" does.
    const bool screenSized =
        geo->width == d.screen()->width_in_pixels && geo->height == d.screen()->height_in_pixels;
    return CurrentWallpaper{savedFile_, screenSized ? "stretch" : "tile"};
}

void X11RootWallpaper::Set(const std::string& file, const std::string& style) {
    if (!IsStyle(style))
        throw std::runtime_error("\"" + style + "\" is not a root window style");
    BmpFile picture(file);

    Display d(display_);
    const PixelFormat f = d.Format();
    if (style == kPlainStyle) {
        SetPlainColour(d, f, picture);
        return;
    }
    const int sw = d.screen()->width_in_pixels, sh = d.screen()->height_in_pixels;
    // A picture of the screen's size streams from the file to the server; only another size
    // to stretch is scaled in memory first.
    std::vector<Pixel> scaled;
    // Declared outside the branch, like the buffer, because source may point to it until the
    // upload ends.
    std::optional<BufferRowSource> scaledSource;
    RowSource* source = &picture;
    if (style == "stretch" && (picture.Width() != sw || picture.Height() != sh)) {
        scaled.resize(std::size_t(sw) * std::size_t(sh));
        const ImageView view{scaled.data(), sw, sh, sw};
        Resampler().Bilinear(picture, view);
        source = &scaledSource.emplace(view);
    }
    const int width = source->Width(), height = source->Height();

    xcb_connection_t* c = d.conn();
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    // The pixmap takes the root's depth, since the server refuses a background pixmap of another
    // depth.
    d.Check(xcb_create_pixmap_checked(c, f.depth, pixmap, d.root(), std::uint16_t(width),
                                      std::uint16_t(height)),
            "CreatePixmap");
    const xcb_gcontext_t gc = xcb_generate_id(c);
    d.Check(xcb_create_gc_checked(c, gc, pixmap, 0, nullptr), "CreateGC");

    // Bands of at most 1 MB: with BIG-REQUESTS a request may take 16 MB, which would be held
    // beside the picture for no gain in speed.
    const std::size_t maxBytes =
        std::min<std::size_t>(std::size_t(xcb_get_maximum_request_length(c)) * 4 - 64, 1 << 20);
    const int rowsPerBand = RowsPerBand(StrideOf(f, width), maxBytes);
    std::vector<std::uint8_t> band;
    // The last band may be shorter: 1080 rows in bands of 34 make 31 full bands and one of 26.
    for (int y = 0; y < height; y += rowsPerBand) {
        const int y1 = std::min(height, y + rowsPerBand);
        ToX(*source, y, y1, f, band);
        d.Check(xcb_put_image_checked(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc,
                                      std::uint16_t(width), std::uint16_t(y1 - y), 0,
                                      std::int16_t(y), 0, f.depth, std::uint32_t(band.size()),
                                      band.data()),
                "PutImage");
    }
    // Freed by hand because the close-down mode set below would otherwise keep it in the server
    // along with the pixmap.
    xcb_free_gc(c, gc);

    // Only after the whole upload, so that a failure up to this point leaves the previous
    // background and its properties in place.
    EndPreviousSetter(d);

    // Created if missing, unlike the lookups when reading, since all three properties are about to
    // be written.
    const xcb_atom_t rootAtom = d.Atom("_XROOTPMAP_ID", true);
    const xcb_atom_t esetAtom = d.Atom("ESETROOT_PMAP_ID", true);
    const xcb_atom_t markerAtom = d.Atom(kMarker, true);
    for (const xcb_atom_t atom : {rootAtom, esetAtom})
        d.Check(xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, d.root(), atom,
                                            XCB_ATOM_PIXMAP, 32, 1, &pixmap),
                "ChangeProperty");
    // Carries the new pixmap's id, which is what lets ReadCurrent match it with _XROOTPMAP_ID.
    const std::string marker = MarkerOf(pixmap, style, file);
    d.Check(xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, d.root(), markerAtom,
                                        XCB_ATOM_STRING, 8, std::uint32_t(marker.size()),
                                        marker.data()),
            "ChangeProperty");
    d.Check(xcb_change_window_attributes_checked(c, d.root(), XCB_CW_BACK_PIXMAP, &pixmap),
            "ChangeWindowAttributes");
    d.Check(xcb_clear_area_checked(c, 0, d.root(), 0, 0, 0, 0), "ClearArea");
    // The pixmap must outlive this connection.
    d.Check(xcb_set_close_down_mode_checked(c, XCB_CLOSE_DOWN_RETAIN_PERMANENT),
            "SetCloseDownMode");

    // Reads the property back from the server. An absent property compares unequal to the id as
    // well, so it throws too.
    if (d.PixmapProperty("_XROOTPMAP_ID") != pixmap)
        throw std::runtime_error("The root window did not take the new background");
}

} // namespace orvenda
