#include "wallpaper/wallpaper_composer.h"

#include "platform/file_io.h"
#include "platform/picture_cache.h"
#include "settings/settings.h"
#include "wallpaper/bmp_writer.h"
#include "wallpaper/no_image_picture.h"
#include "wallpaper/set_wallpaper_port.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

namespace orvenda {

namespace {

// A slot picture larger than this is not a webcam still; it gets the placeholder.
constexpr std::int64_t kMaxPictureFileSize = 100LL * 1024 * 1024;

int CellsPerSide(int layout) {
    switch (layout) {
    case 1:
        return 1;
    case 4:
        return 2;
    case 9:
        return 3;
    default:
        return 0;
    }
}

} // namespace

Cell WallpaperCell(int layout, int slot, ScreenSize screen) {
    const int n = CellsPerSide(layout);
    if (n == 0 || slot < 1 || slot > n * n)
        return {};
    Cell cell;
    cell.width = screen.width / n;
    cell.height = screen.height / n;
    cell.left = ((slot - 1) % n) * cell.width;
    cell.top = ((slot - 1) / n) * cell.height;
    return cell;
}

WallpaperComposer::WallpaperComposer(const Settings& settings, const ScreenSizePort& screen,
                                     SetWallpaperPort& setter)
    : settings_(settings), screen_(screen), setter_(setter) {}

void WallpaperComposer::ComposeWallpaper(int layout) {
    const std::string& dataFolder = settings_.DataFolder;
    if (!AllPicturesPresent(dataFolder, layout))
        return;
    const std::string target = ReadyBitmapPath(dataFolder);
    if (CellsPerSide(layout) > 0) {
        const ScreenSize screen = screen_.PrimaryScreenSize();
        if (screen.width < 1 || screen.height < 1 || screen.width > kMaxScreenSide ||
            screen.height > kMaxScreenSide)
            throw std::runtime_error("Unusable screen size " + std::to_string(screen.width) +
                                     " x " + std::to_string(screen.height));
        ComposeBitmap(layout, screen);
        WriteBmpReplacing(target, screen.width, screen.height, bits_);
    } else {
        // Only a wallpaper made before can be applied again; pointing the desktop at a
        // missing file would blank it.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(target, ec))
            return;
    }
    setter_.SetWallpaper(target, false);
}

void WallpaperComposer::ComposeBitmap(int layout, ScreenSize screen) {
    const int w = screen.width, h = screen.height;
    const int n = CellsPerSide(layout);
    bits_ = bitmap_.Reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    Pixel* const bits = bits_;

    // White where no cell reaches: the bottom h mod n rows (first in a bottom-up bitmap) and
    // the right w mod n columns. Cells cover every other pixel.
    const int coveredWidth = n * (w / n), coveredHeight = n * (h / n);
    std::fill(bits, bits + static_cast<std::ptrdiff_t>(h - coveredHeight) * w, kWhitePixel);
    for (int r = h - coveredHeight; r < h; ++r)
        std::fill(bits + static_cast<std::ptrdiff_t>(r) * w + coveredWidth,
                  bits + static_cast<std::ptrdiff_t>(r + 1) * w, kWhitePixel);

    const ScaleKernel kernel = layout == 1 ? ScaleKernel::Bilinear : ScaleKernel::Nearest;
    for (int slot = 1; slot <= n * n; ++slot) {
        const Cell cell = WallpaperCell(layout, slot, screen);
        if (cell.width == 0 || cell.height == 0)
            continue;
        const ImageView view{bits + static_cast<std::ptrdiff_t>(h - cell.top - cell.height) * w +
                                 cell.left,
                             cell.width, cell.height, w};
        DrawSlot(SlotPictureFile(settings_.DataFolder, layout, slot), kernel, view);
    }
}

void WallpaperComposer::DrawSlot(const std::string& file, ScaleKernel kernel,
                                 const ImageView& cell) {
    if (ReadWhole(file) &&
        decoder_.DecodeScaled(fileData_.get(), fileSize_, kernel, resampler_, cell))
        return;
    const auto placeholder = NoImagePicture();
    if (!decoder_.DecodeScaled(placeholder.data(), placeholder.size(), kernel, resampler_, cell))
        throw std::logic_error("the built-in no-image picture cannot be decoded");
}

bool WallpaperComposer::ReadWhole(const std::string& file) {
    fileSize_ = 0;
    const FileDescriptor fd = FileDescriptor::Open(file, O_RDONLY);
    struct stat info {};
    if (!fd || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
        info.st_size > kMaxPictureFileSize)
        return false;
    const auto size = static_cast<std::size_t>(info.st_size);
    if (size > fileCapacity_) {
        fileData_.reset(); // never hold two buffers at once
        fileCapacity_ = 0;
        fileData_.reset(new std::uint8_t[size]);
        fileCapacity_ = size;
    }
    // A file that became shorter meanwhile is decoded as far as it goes.
    const std::int64_t got = ReadAll(fd.Get(), fileData_.get(), size);
    if (got <= 0)
        return false;
    fileSize_ = static_cast<std::size_t>(got);
    return true;
}

} // namespace orvenda
