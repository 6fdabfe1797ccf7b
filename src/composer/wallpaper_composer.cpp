#include "composer/wallpaper_composer.h"

#include "catalogue/wallpaper_layouts.h"
#include "composer/bmp_writer.h"
#include "composer/no_image_picture.h"
#include "platform/file_io.h"
#include "platform/picture_cache.h"
#include "settings/settings.h"
#include "wallpaper_ports/set_wallpaper_port.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

namespace orvenda {

namespace {

bool UsableSide(int side) {
    return side >= 1 && side <= kMaxScreenSide;
}

// The monitors moved so that their bounding box starts at 0,0, and that box's size. Throws
// when a monitor or the box cannot be composed for.
std::vector<MonitorArea> OnVirtualScreen(std::vector<MonitorArea> monitors, ScreenSize& box) {
    if (monitors.empty())
        throw std::runtime_error("There is no screen to make a wallpaper for");
    int left = monitors.front().left, top = monitors.front().top, right = left, bottom = top;
    for (const MonitorArea& m : monitors) {
        if (!UsableSide(m.width) || !UsableSide(m.height))
            throw std::runtime_error("Unusable screen size " + std::to_string(m.width) + " x " +
                                     std::to_string(m.height));
        left = std::min(left, m.left);
        top = std::min(top, m.top);
        right = std::max(right, m.left + m.width);
        bottom = std::max(bottom, m.top + m.height);
    }
    box = {right - left, bottom - top};
    if (!UsableSide(box.width) || !UsableSide(box.height) ||
        std::int64_t{box.width} * box.height > kMaxScreenPixels)
        throw std::runtime_error("The monitors span " + std::to_string(box.width) + " x " +
                                 std::to_string(box.height) +
                                 " pixels, more than one wallpaper can cover (at most " +
                                 std::to_string(kMaxScreenSide) + " pixels a side and " +
                                 std::to_string(kMaxScreenPixels / 1'000'000) +
                                 " million in all); is a monitor placed far away from the others?");
    for (MonitorArea& m : monitors) {
        m.left -= left;
        m.top -= top;
    }
    // The same monitors listed in another order make the same wallpaper.
    std::sort(monitors.begin(), monitors.end(), [](const MonitorArea& a, const MonitorArea& b) {
        return std::pair(a.top, a.left) < std::pair(b.top, b.left);
    });
    return monitors;
}

// A band of a bottom-up bitmap of the screen: rows top (inclusive) to bottom (exclusive),
// counted from the top of the screen, stored from the bottom up.
struct Band {
    Pixel* pixels;
    int width, top, bottom;
    // Where the pixel at x of screen row y (top <= y < bottom) lies.
    Pixel* At(int x, int y) const {
        return pixels + static_cast<std::ptrdiff_t>(bottom - 1 - y) * width + x;
    }
};

// Fills what of a rectangle, given from the top of the screen, lies in the band.
void FillArea(const Band& band, int left, int top, int width, int height, Pixel pixel) {
    for (int y = std::max(top, band.top); y < std::min(top + height, band.bottom); ++y)
        std::fill_n(band.At(left, y), width, pixel);
}

// Bands are composed one at a time, so that only one band of the bitmap is ever in memory: a
// row of cells (a third of a monitor in layout 9), or this many rows of a plain area.
constexpr int kPlainBandRows = 256;

// The rows where bands meet, from 0 to the screen's height: never inside a row of cells, so
// that every picture is decoded once per monitor, and at the edges of rows of cells.
std::vector<int> BandCuts(const WallpaperLayout& layout, int height,
                          const std::vector<MonitorArea>& monitors) {
    std::vector<std::pair<int, int>> cellRows; // from, to (exclusive)
    std::vector<int> candidates{0, height};
    for (int y = kPlainBandRows; y < height; y += kPlainBandRows)
        candidates.push_back(y);
    for (const MonitorArea& m : monitors) {
        candidates.push_back(m.top);
        candidates.push_back(m.top + m.height);
        for (int slot = 1; slot <= layout.SlotCount(); ++slot) {
            const Cell cell = WallpaperCell(layout, slot, ScreenSize{m.width, m.height});
            const int top = m.top + cell.top, bottom = top + cell.height;
            candidates.push_back(top);
            candidates.push_back(bottom);
            cellRows.emplace_back(top, bottom);
        }
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    std::vector<int> cuts;
    for (int y : candidates) {
        const bool insideCells = std::any_of(cellRows.begin(), cellRows.end(), [y](auto rows) {
            return rows.first < y && y < rows.second;
        });
        if (!insideCells)
            cuts.push_back(y);
    }
    return cuts;
}

} // namespace

Cell WallpaperCell(const WallpaperLayout& layout, int slot, ScreenSize screen) {
    const int n = layout.cellsPerSide;
    if (slot < 1 || slot > layout.SlotCount())
        return {};
    Cell cell;
    cell.width = screen.width / n;
    cell.height = screen.height / n;
    cell.left = ((slot - 1) % n) * cell.width;
    cell.top = ((slot - 1) / n) * cell.height;
    return cell;
}

Cell WallpaperCell(int layout, int slot, ScreenSize screen) {
    const WallpaperLayout* row = FindLayout(layout);
    return row ? WallpaperCell(*row, slot, screen) : Cell{};
}

bool CompositionInputs::SameAs(const CompositionInputs& o) const {
    if (layout != o.layout || screen.width != o.screen.width || screen.height != o.screen.height ||
        monitors != o.monitors || slots.size() != o.slots.size())
        return false;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (!slots[i].SameBytesAs(o.slots[i]))
            return false;
    return true;
}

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
    const WallpaperLayout* row = FindLayout(layout);
    if (row && PicturesPresent(dataFolder, layout, row->SlotCount()) == 0)
        return;
    const std::string target = ReadyBitmapPath(dataFolder);
    if (!row) {
        // Only a wallpaper made before can be applied again; pointing the desktop at a
        // missing file would blank it.
        std::error_code ec;
        if (std::filesystem::is_regular_file(target, ec))
            setter_.SetWallpaper(target, false);
        return;
    }
    ScreenSize screen;
    const std::vector<MonitorArea> monitors = OnVirtualScreen(screen_.Monitors(), screen);
    CompositionInputs inputs = InputsOf(*row, screen, monitors);
    const bool mayReuse = when == Recompose::IfInputsChanged;
    if (mayReuse && shown_ && shown_->SameAs(inputs)) {
        shown_ = written_ = std::move(inputs); // the same bytes, perhaps under a new inode
        return;
    }
    shown_.reset(); // until the desktop has taken the new wallpaper
    std::error_code ec;
    if (!(mayReuse && written_ && written_->SameAs(inputs) &&
          std::filesystem::is_regular_file(target, ec))) {
        // Not yet made from these inputs (a desktop that refused it is only asked again).
        written_.reset();
        WriteComposition(target, *row, screen, monitors);
        written_ = inputs;
    }
    const bool taken = monitors.size() > 1 ? setter_.SetSpanningWallpaper(target)
                                           : setter_.SetWallpaper(target, false);
    if (taken)
        shown_ = std::move(inputs);
}

void WallpaperComposer::ReleaseMemory() {
    band_.Release();
    fileData_.reset();
    fileCapacity_ = 0;
    fileSize_ = 0;
}

CompositionInputs WallpaperComposer::InputsOf(const WallpaperLayout& layout, ScreenSize screen,
                                              const std::vector<MonitorArea>& monitors) {
    CompositionInputs inputs;
    inputs.layout = layout.id;
    inputs.screen = screen;
    inputs.monitors = monitors;
    for (int slot = 1; slot <= layout.SlotCount(); ++slot) {
        const std::string file = SlotPictureFile(settings_.DataFolder, layout.id, slot);
        CompositionInputs::Slot s;
        struct stat info {};
        if (::stat(file.c_str(), &info) == 0) {
            s.device = info.st_dev;
            s.inode = info.st_ino;
            s.size = info.st_size;
            s.modified = std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
            s.changed = std::int64_t(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
        }
        const std::size_t i = std::size_t(slot - 1);
        if (written_ && i < written_->slots.size() && written_->slots[i].SameFileAs(s) &&
            s.size >= 0)
            s.digest = written_->slots[i].digest;
        else
            s.digest = ReadWhole(file) ? DigestOf(fileData_.get(), fileSize_) : 0;
        inputs.slots.push_back(s);
    }
    return inputs;
}

void WallpaperComposer::WriteComposition(const std::string& target, const WallpaperLayout& layout,
                                         ScreenSize screen,
                                         const std::vector<MonitorArea>& monitors) {
    const std::vector<int> cuts = BandCuts(layout, screen.height, monitors);
    int tallest = 0;
    for (std::size_t i = 1; i < cuts.size(); ++i)
        tallest = std::max(tallest, cuts[i] - cuts[i - 1]);
    Pixel* const pixels =
        band_.Reserve(static_cast<std::size_t>(screen.width) * static_cast<std::size_t>(tallest));
    WriteBmpInBandsReplacing(target, screen.width, screen.height, cuts, [&](int top, int bottom) {
        ComposeBand(layout, monitors, ImageView{pixels, screen.width, bottom - top, screen.width},
                    top);
        return pixels;
    });
}

void WallpaperComposer::ComposeBand(const WallpaperLayout& layout,
                                    const std::vector<MonitorArea>& monitors, const ImageView& rows,
                                    int top) {
    const Band band{rows.pixels, static_cast<int>(rows.stride), top, top + rows.height};
    const int n = layout.cellsPerSide;
    // Between and around monitors of different sizes: nothing shows there.
    if (monitors.size() > 1)
        std::fill_n(band.pixels, static_cast<std::ptrdiff_t>(band.bottom - band.top) * band.width,
                    kBlackPixel);

    const ScaleKernel kernel = layout.smoothScaling ? ScaleKernel::Bilinear : ScaleKernel::Nearest;
    for (const MonitorArea& m : monitors) {
        // White where no cell reaches: the bottom height mod n rows and the right width mod n
        // columns of the monitor. Cells cover every other pixel.
        const int coveredWidth = n * (m.width / n), coveredHeight = n * (m.height / n);
        FillArea(band, m.left, m.top + coveredHeight, m.width, m.height - coveredHeight,
                 kWhitePixel);
        FillArea(band, m.left + coveredWidth, m.top, m.width - coveredWidth, coveredHeight,
                 kWhitePixel);
        for (int slot = 1; slot <= layout.SlotCount(); ++slot) {
            const Cell cell = WallpaperCell(layout, slot, ScreenSize{m.width, m.height});
            const int cellTop = m.top + cell.top, cellBottom = cellTop + cell.height;
            if (cell.width == 0 || cell.height == 0 || cellBottom <= band.top ||
                cellTop >= band.bottom)
                continue;
            if (cellTop < band.top || cellBottom > band.bottom)
                throw std::logic_error("a band of the wallpaper cuts through a picture");
            const ImageView view{band.At(m.left + cell.left, cellBottom - 1), cell.width,
                                 cell.height, band.width};
            DrawSlot(SlotPictureFile(settings_.DataFolder, layout.id, slot), kernel, view);
        }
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

bool WallpaperComposer::IsPicture(const std::string& file) {
    if (!ReadWhole(file) || !decoder_.ReadsHeader(fileData_.get(), fileSize_))
        return false;
    // A picture cut short (a camera serving a file still being uploaded) has a header like a
    // whole one: it counts only when it decodes to its end. A few pixels are enough, since the
    // decoder always reads down to the last row and fails on damage anywhere.
    constexpr int kSide = 8;
    std::array<Pixel, kSide * kSide> pixels{};
    const ImageView check{pixels.data(), kSide, kSide, kSide};
    return decoder_.DecodeScaled(fileData_.get(), fileSize_, ScaleKernel::Nearest, resampler_,
                                 check);
}

std::optional<double> WallpaperComposer::MeanBrightness(const std::string& file) {
    if (!ReadWhole(file))
        return std::nullopt;
    // A 32 x 24 reduction: libjpeg's 1/8 decoding averages blocks, so this is the picture's
    // mean far more cheaply than a full decode, and a few bright lamps barely move it.
    constexpr int kWidth = 32, kHeight = 24;
    std::array<Pixel, kWidth * kHeight> pixels{};
    const ImageView view{pixels.data(), kWidth, kHeight, kWidth};
    if (!decoder_.DecodeReduced(fileData_.get(), fileSize_, ScaleKernel::Bilinear, resampler_,
                                view))
        return std::nullopt;
    double sum = 0;
    for (const Pixel p : pixels) // Rec. 601 luma
        sum += 0.299 * RedOf(p) + 0.587 * GreenOf(p) + 0.114 * BlueOf(p);
    return sum / double(pixels.size());
}

bool WallpaperComposer::ReadWhole(const std::string& file) {
    fileSize_ = 0;
    const RegularFile picture = OpenRegularFile(file, JpegLimits::kMaxFileSize);
    const FileDescriptor& fd = picture.fd;
    if (!fd || picture.size <= 0)
        return false;
    const auto size = static_cast<std::size_t>(picture.size);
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
