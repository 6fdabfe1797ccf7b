/*
 * Composes the slot pictures of a layout into one bitmap file and hands it to the wallpaper
 * setter, skipping work whose result would be the same. ComposeWallpaper first has InputsOf
 * describe the pictures, then compares that with two notes: written_, the inputs the bitmap file
 * was made from, and shown_, the inputs of the wallpaper the desktop last accepted. If drawing is
 * needed, ComposeBitmap fills bits_ cell by cell through DrawSlot. InputsOf and DrawSlot share the
 * buffer behind ReadWhole, so its contents last only until the next read.
 */
#include "wallpaper/wallpaper_composer.h"

#include "catalogue/wallpaper_layouts.h"
#include "platform/file_io.h"
#include "platform/picture_cache.h"
#include "settings/settings.h"
#include "wallpaper/bmp_writer.h"
#include "wallpaper/no_image_picture.h"
#include "wallpaper/set_wallpaper_port.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

namespace orvenda {

namespace {

// A slot picture larger than this is not a webcam still; it gets the placeholder.
constexpr std::int64_t kMaxPictureFileSize = 100LL * 1024 * 1024;

// Gives 0 for a layout that is not in the table; callers must test for that before dividing by it.
int CellsPerSide(int layout) {
    const WallpaperLayout* row = FindLayout(layout);
    return row ? row->cellsPerSide : 0;
}

} // namespace

// Slots count from 1, row by row. On a 1366 x 768 screen with n = 3 a cell is 455 x 256, and slot
// 5 sits at left 455, top 256; the division leaves one column at the right uncovered.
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

bool CompositionInputs::SameAs(const CompositionInputs& o) const {
    if (layout != o.layout || screen.width != o.screen.width || screen.height != o.screen.height ||
        slots.size() != o.slots.size())
        return false;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (!slots[i].SameBytesAs(o.slots[i]))
            return false;
    return true;
}

// Serves to notice changed content, not as a cryptographic hash. Words are read in the machine's
// byte order, so values compare only between machines of the same order.
std::uint64_t DigestOf(const std::uint8_t* data, std::size_t size) {
    // Eight bytes at a time through a multiply-xorshift mix; the length goes in last.
    constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = 0x243F6A8885A308D3ull;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        h = (h ^ word) * kMul;
        h ^= h >> 29;
    }
    // The last 0 to 7 bytes are padded with zeros: of 13 bytes, five end up here. Mixing in the
    // size keeps inputs apart that differ only in trailing zero bytes.
    std::uint64_t tail = 0;
    std::memcpy(&tail, data + i, size - i);
    h = (h ^ tail ^ (std::uint64_t(size) << 56)) * kMul;
    h ^= h >> 32;
    h = (h ^ size) * kMul;
    return h ^ (h >> 29);
}

WallpaperComposer::WallpaperComposer(const Settings& settings, const ScreenSizePort& screen,
                                     SetWallpaperPort& setter)
    : settings_(settings), screen_(screen), setter_(setter) {}

void WallpaperComposer::ComposeWallpaper(int layout, Recompose when) {
    const std::string& dataFolder = settings_.DataFolder;
    if (!AllPicturesPresent(dataFolder, layout, SlotCountOf(layout)))
        return;
    const std::string target = ReadyBitmapPath(dataFolder);
    if (CellsPerSide(layout) == 0) {
        // Only a wallpaper made before can be applied again; pointing the desktop at a
        // missing file would blank it.
        std::error_code ec;
        if (std::filesystem::is_regular_file(target, ec))
            setter_.SetWallpaper(target, false);
        return;
    }
    const ScreenSize screen = screen_.PrimaryScreenSize();
    if (screen.width < 1 || screen.height < 1 || screen.width > kMaxScreenSide ||
        screen.height > kMaxScreenSide)
        throw std::runtime_error("Unusable screen size " + std::to_string(screen.width) + " x " +
                                 std::to_string(screen.height));
    // Taken before anything is drawn, so a picture replaced during composition differs from the
    // note at the next call and is composed then.
    CompositionInputs inputs = InputsOf(layout, screen);
    const bool mayReuse = when == Recompose::IfInputsChanged;
    if (mayReuse && shown_ && shown_->SameAs(inputs)) {
        // Both notes take the new file details, so the next InputsOf can reuse the digests without
        // reading the pictures again. They may be set together because shown_ holds a value only
        // while written_ holds equal inputs.
        shown_ = written_ = std::move(inputs); // the same bytes, perhaps under a new inode
        return;
    }
    shown_.reset(); // until the desktop has taken the new wallpaper
    std::error_code ec;
    if (!(mayReuse && written_ && written_->SameAs(inputs) &&
          std::filesystem::is_regular_file(target, ec))) {
        // Not yet made from these inputs (a desktop that refused it is only asked again).
        written_.reset();
        // written_ is already empty here and is set only after the file is in place, so an
        // exception from drawing or writing makes the next call compose again.
        ComposeBitmap(layout, screen);
        WriteBmpReplacing(target, screen.width, screen.height, bits_);
        written_ = inputs;
    }
    // A refusal leaves shown_ empty but written_ filled, so the next call with equal inputs goes
    // straight to the setter.
    if (setter_.SetWallpaper(target, false))
        shown_ = std::move(inputs);
}

CompositionInputs WallpaperComposer::InputsOf(int layout, ScreenSize screen) {
    CompositionInputs inputs;
    inputs.layout = layout;
    inputs.screen = screen;
    const int n = CellsPerSide(layout);
    for (int slot = 1; slot <= n * n; ++slot) {
        const std::string file = SlotPictureFile(settings_.DataFolder, layout, slot);
        CompositionInputs::Slot s;
        struct stat info {};
        // The file details are read before the content. If the file is replaced in between, the
        // old details go with the new digest, and the mismatch next time leads to a fresh read.
        if (::stat(file.c_str(), &info) == 0) {
            s.device = info.st_dev;
            s.inode = info.st_ino;
            s.size = info.st_size;
            s.modified = std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
            s.changed = std::int64_t(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
        }
        const std::size_t i = std::size_t(slot - 1);
        // An unchanged file passes on its earlier digest, which saves reading it. A file that
        // cannot be read gets digest 0.
        if (written_ && i < written_->slots.size() && written_->slots[i].SameFileAs(s) &&
            s.size >= 0)
            s.digest = written_->slots[i].digest;
        else
            s.digest = ReadWhole(file) ? DigestOf(fileData_.get(), fileSize_) : 0;
        inputs.slots.push_back(s);
    }
    return inputs;
}

void WallpaperComposer::ComposeBitmap(int layout, ScreenSize screen) {
    const int w = screen.width, h = screen.height;
    const int n = CellsPerSide(layout);
    // The buffer may still hold the previous composition, so the white fill and the cells together
    // have to reach every pixel.
    bits_ = bitmap_.Reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    Pixel* const bits = bits_;

    // White where no cell reaches: the bottom h mod n rows (first in a bottom-up bitmap) and
    // the right w mod n columns. Cells cover every other pixel.
    const int coveredWidth = n * (w / n), coveredHeight = n * (h / n);
    // At 1366 x 768 with n = 3 the cells cover 1365 x 768: there are no white rows, and one white
    // pixel ends each row.
    std::fill(bits, bits + static_cast<std::ptrdiff_t>(h - coveredHeight) * w, kWhitePixel);
    for (int r = h - coveredHeight; r < h; ++r)
        std::fill(bits + static_cast<std::ptrdiff_t>(r) * w + coveredWidth,
                  bits + static_cast<std::ptrdiff_t>(r + 1) * w, kWhitePixel);

    // The layout must be in the table, which ComposeWallpaper has made sure of through
    // CellsPerSide.
    const ScaleKernel kernel =
        FindLayout(layout)->smoothScaling ? ScaleKernel::Bilinear : ScaleKernel::Nearest;
    for (int slot = 1; slot <= n * n; ++slot) {
        const Cell cell = WallpaperCell(layout, slot, screen);
        // A screen side shorter than n pixels gives cells of size 0; the fill above has then
        // whitened the whole bitmap.
        if (cell.width == 0 || cell.height == 0)
            continue;
        // Rows are stored from the bottom, so the view starts at the cell's lowest row. With h =
        // 768 and cells 256 high, the top row of cells starts at bitmap row 512 and the bottom one
        // at row 0. The last value, w, is the step from one row to the next.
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
    // A failed decode may have drawn part of the picture; the placeholder is stretched over the
    // same cell and covers it.
    const auto placeholder = NoImagePicture();
    if (!decoder_.DecodeScaled(placeholder.data(), placeholder.size(), kernel, resampler_, cell))
        throw std::logic_error("the built-in no-image picture cannot be decoded");
}

bool WallpaperComposer::ReadWhole(const std::string& file) {
    fileSize_ = 0;
    const FileDescriptor fd = FileDescriptor::Open(file, O_RDONLY);
    struct stat info {};
    // The checks use the opened descriptor, not the path, so they apply to the very file that is
    // read below even if the name is replaced meanwhile.
    if (!fd || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
        info.st_size > kMaxPictureFileSize)
        return false;
    const auto size = static_cast<std::size_t>(info.st_size);
    if (size > fileCapacity_) {
        fileData_.reset(); // never hold two buffers at once
        fileCapacity_ = 0;
        // The array is left uninitialised, so only the first fileSize_ bytes may be used. The
        // capacity is 0 during the allocation, so if it throws, the empty pointer is not paired
        // with the old capacity.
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
