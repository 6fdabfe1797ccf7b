#pragma once

#include "wallpaper/jpeg_decoder.h"
#include "wallpaper/pixel_buffer.h"
#include "wallpaper/pixel_image.h"
#include "wallpaper/resample.h"
#include "wallpaper/screen_size_port.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvenda {

struct Settings;
class SetWallpaperPort;

// Where slot k of a layout sits on a screen: cells of (W div n) x (H div n) for an n x n
// layout, row by row from the top left. Zero size for a layout other than 1, 4 or 9.
struct Cell {
    int left = 0;
    int top = 0; // from the top of the screen
    int width = 0;
    int height = 0;
};
Cell WallpaperCell(int layout, int slot, ScreenSize screen);

// The largest screen we compose for; the bitmap must stay below 4 GB.
inline constexpr int kMaxScreenSide = 16384;

// Makes the wallpaper from the cached pictures of a layout: every slot picture stretched into
// its cell of a white bitmap of the screen's size, written to DataFolder + "ready.bmp" and
// handed to the wallpaper setter. Owned by the application and used on the main thread.
//
// Every call rebuilds the whole wallpaper from the picture files. The composer keeps only its
// working memory between calls (the decoder, row buffers, column tables, the bitmap), because
// fresh memory is slow to touch; every pixel of it is written anew by each composition.
class WallpaperComposer {
public:
    WallpaperComposer(const Settings& settings, const ScreenSizePort& screen,
                      SetWallpaperPort& setter);

    // Does nothing while a slot picture of the layout is missing or empty. A slot picture that
    // cannot be read or decoded gets the built-in "no image" picture in its cell. For a
    // layout other than 1, 4 or 9 the existing "ready.bmp" is applied again. Throws when the
    // bitmap cannot be made or written; the old "ready.bmp" then stays and the setter is not
    // called.
    void ComposeWallpaper(int layout);

private:
    void ComposeBitmap(int layout, ScreenSize screen);
    void DrawSlot(const std::string& file, ScaleKernel kernel, const ImageView& cell);
    bool ReadWhole(const std::string& file);

    const Settings& settings_;
    const ScreenSizePort& screen_;
    SetWallpaperPort& setter_;
    JpegDecoder decoder_;
    Resampler resampler_;
    // The slot picture file being decoded; grows but is never cleared to zeros.
    std::unique_ptr<std::uint8_t[]> fileData_;
    std::size_t fileCapacity_ = 0;
    std::size_t fileSize_ = 0;
    PixelBuffer bitmap_;
    Pixel* bits_ = nullptr; // the bitmap of the composition under way
};

} // namespace orvenda
