#pragma once

#include "catalogue/wallpaper_layouts.h"
#include "composer/jpeg_decoder.h"
#include "composer/pixel_buffer.h"
#include "composer/pixel_image.h"
#include "composer/resample.h"
#include "wallpaper_ports/screen_size_port.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvenda {

struct Settings;
class SetWallpaperPort;

// Where slot k of a layout sits on a screen: cells of (W div n) x (H div n) for an n x n
// layout, row by row from the top left. Zero size for an id that is not a layout.
struct Cell {
    int left = 0;
    int top = 0; // from the top of the screen
    int width = 0;
    int height = 0;
};
Cell WallpaperCell(const WallpaperLayout& layout, int slot, ScreenSize screen);
Cell WallpaperCell(int layout, int slot, ScreenSize screen);

// The largest screen we compose for; the bitmap must stay below 4 GB.
inline constexpr int kMaxScreenSide = 16384;
// The most pixels a virtual screen may have: twelve 4K monitors. A monitor placed far from the
// others (a typing slip in xrandr --setmonitor) would otherwise make a bitmap of most of a
// gigabyte, nearly all of it black.
inline constexpr std::int64_t kMaxScreenPixels = 100'000'000;

// Whether a composition may be skipped when its inputs are those of the wallpaper last set.
enum class Recompose {
    IfInputsChanged, // the timer's rounds: an unchanged picture is not written or set again
    Always,          // the user asked for this picture (a one-slot download)
};

// What a composition is made from: the layout, the screen size and the bytes of every slot
// picture (a 64-bit digest and the size of each). Equal inputs make the same wallpaper, the
// placeholder standing in for the same slots.
struct CompositionInputs {
    struct Slot {
        // The file as last seen: while these stay the same the digest is not taken again.
        std::uint64_t device = 0, inode = 0;
        std::int64_t size = -1, modified = 0, changed = 0; // ns since the epoch
        std::uint64_t digest = 0;
        bool SameFileAs(const Slot& o) const {
            return device == o.device && inode == o.inode && size == o.size &&
                   modified == o.modified && changed == o.changed;
        }
        bool SameBytesAs(const Slot& o) const { return size == o.size && digest == o.digest; }
    };
    int layout = 0;
    ScreenSize screen; // the whole virtual screen
    std::vector<MonitorArea> monitors;
    std::vector<Slot> slots;
    bool SameAs(const CompositionInputs& o) const;
};

// A fast 64-bit digest of bytes, to tell pictures apart (not a defence against forgery).
std::uint64_t DigestOf(const std::uint8_t* data, std::size_t size);

// Makes the wallpaper from the cached pictures of a layout: every slot picture stretched into
// its cell of a white bitmap of the screen's size, written to DataFolder + "ready.bmp" and
// handed to the wallpaper setter. Owned by the application and used on the main thread.
//
// With several monitors the bitmap covers the whole virtual screen (the bounding box of the
// monitors, its top left corner at the box's): each monitor's part holds the layout composed
// at that monitor's own size, with the same pictures; what no monitor shows is black. It is
// handed over as a spanning wallpaper. With one monitor it is exactly that monitor's grid.
//
// Every composition rebuilds the whole wallpaper from the picture files, a band of about
// 2 MB of rows at a time written straight to the file, so that only one band of the bitmap is
// ever in memory. A band may cut through pictures: each picture of a cell stays open in its
// own decoder across the bands it spans, so that it is still decoded once. Besides its working
// memory (the decoders, row buffers, column tables, the band: fresh memory is slow to touch,
// and every pixel of it is written anew by each composition) the composer keeps only the
// inputs of the wallpaper it last had set, so that a round of downloads that changed nothing
// costs no decoding, no 33 MB write and no desktop reload.
class WallpaperComposer {
public:
    WallpaperComposer(const Settings& settings, const ScreenSizePort& screen,
                      SetWallpaperPort& setter);
    ~WallpaperComposer();
    WallpaperComposer(const WallpaperComposer&) = delete;
    WallpaperComposer& operator=(const WallpaperComposer&) = delete;

    // Does nothing while no slot picture of the layout exists: the user's own wallpaper is
    // better than a screen of placeholders. A slot picture that is missing, empty or cannot be
    // read or decoded gets the built-in "no image" picture in its cell. For a
    // layout other than 1, 4 or 9 the existing "ready.bmp" is applied again. Throws when the
    // bitmap cannot be made or written; the old "ready.bmp" then stays and the setter is not
    // called. With IfInputsChanged, nothing at all is done when the inputs are those of the
    // wallpaper last set (the first composition, another layout or another screen size always
    // compose), and a wallpaper the desktop refused is handed to it again without being
    // composed again.
    void ComposeWallpaper(int layout, Recompose when = Recompose::IfInputsChanged);

    // Gives back the working memory kept for the next composition (the band, the decoders and
    // picture file buffers); the next composition takes it anew. For a program that composes
    // rarely.
    void ReleaseMemory();

    // Bands of this many rows from now on instead of about 2 MB of them (tests); 0 goes back.
    void SetBandRows(int rows);

    // What the decoders did in the last composition that wrote a bitmap.
    const DecodeCounts& LastDecodeCounts() const { return lastCounts_; }

    // Whether file holds a JPEG picture that decodes to its end (not cut short, not damaged), so
    // that the composer can draw it.
    bool IsPicture(const std::string& file);
    // After IsPicture gave false: why, in RefusalText's words.
    std::string WhyNotPicture() const { return RefusalText(decoder_); }

    // The picture's mean luma, 0 (black) to 255, from a small reduced decode; nullopt when it
    // does not decode.
    std::optional<double> MeanBrightness(const std::string& file);

private:
    struct PlacedCell;
    struct CellStream;
    class PictureBytes {
    public:
        // Reads the whole file; false when it is missing, empty or cannot be read.
        bool Read(const std::string& file);
        const std::uint8_t* Data() const { return data_.get(); }
        std::size_t Size() const { return size_; }
        void Release();

    private:
        // Grows but is never cleared to zeros.
        std::unique_ptr<std::uint8_t[]> data_;
        std::size_t capacity_ = 0;
        std::size_t size_ = 0;
    };

    CompositionInputs InputsOf(const WallpaperLayout& layout, ScreenSize screen,
                               const std::vector<MonitorArea>& monitors);
    void WriteComposition(const std::string& target, const WallpaperLayout& layout,
                          ScreenSize screen, const std::vector<MonitorArea>& monitors);
    // Writes the bitmap once, the cells marked in failed drawn with the placeholder. Throws
    // CellFailed when a picture turns out damaged after part of it was drawn.
    void WriteBands(const std::string& target, const WallpaperLayout& layout, ScreenSize screen,
                    const std::vector<MonitorArea>& monitors, const std::vector<PlacedCell>& cells,
                    const std::vector<bool>& failed);
    CellStream& OpenCell(int layout, const PlacedCell& cell, ScaleKernel kernel, bool failed);

    const Settings& settings_;
    const ScreenSizePort& screen_;
    SetWallpaperPort& setter_;
    JpegDecoder decoder_; // IsPicture's
    Resampler resampler_;
    PictureBytes file_; // the picture being looked at by InputsOf and IsPicture
    PixelBuffer band_;  // the band of the bitmap being composed
    int bandRows_ = 0;  // 0: about 2 MB of rows
    // One for each picture open at once; kept between compositions.
    std::vector<std::unique_ptr<CellStream>> streams_;
    DecodeCounts lastCounts_;
    // Inputs of the bitmap in "ready.bmp" and of the wallpaper last set; empty before the
    // first and after a failure.
    std::optional<CompositionInputs> written_;
    std::optional<CompositionInputs> shown_;
};

} // namespace orvenda
