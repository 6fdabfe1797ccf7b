// Composes a wallpaper from a data folder the way the program does and times it.
//
//   orvenda_compose_bench --data DIR --layout L --screen WxH [--repeat N]
//                         [--decode-only | --write-only]
//
// DIR must hold the slot pictures L/1.jpg .. L/L.jpg; the wallpaper goes to DIR/ready.bmp.
// With --repeat N the composition runs N times in one process, as in the long-running tray
// program, and the median time of one composition is printed. --decode-only instead decodes
// every slot picture whole at full size (no scaling, no bitmap) with the same decoder, as a
// floor to compare with. --write-only writes a white bitmap of the screen's size to
// DIR/written.bmp the way the composer writes its own (a temporary file, flushed, renamed), to
// tell the cost of the write from that of composing. The peak resident memory of the process
// is printed last.
#include "platform/picture_cache.h"
#include "settings/settings.h"
#include "composer/bmp_writer.h"
#include "composer/jpeg_decoder.h"
#include "wallpaper_ports/set_wallpaper_port.h"
#include "composer/wallpaper_composer.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace orvenda;

class GivenScreen final : public ScreenSizePort {
public:
    explicit GivenScreen(ScreenSize s) : size_(s) {}
    ScreenSize PrimaryScreenSize() const override { return size_; }

private:
    ScreenSize size_;
};

class NoSetter final : public SetWallpaperPort {
public:
    bool SetWallpaper(const std::string&, bool) override { return true; }
};

struct Options {
    std::string data;
    int layout = 0;
    ScreenSize screen;
    int repeat = 1;
    bool decodeOnly = false;
    bool writeOnly = false;
};

[[noreturn]] void Usage() {
    std::fprintf(stderr, "usage: orvenda_compose_bench --data DIR --layout 1|4|9 --screen WxH "
                         "[--repeat N] [--decode-only | --write-only]\n");
    std::exit(2);
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                Usage();
            return argv[++i];
        };
        if (arg == "--data")
            o.data = value();
        else if (arg == "--layout")
            o.layout = std::stoi(value());
        else if (arg == "--repeat")
            o.repeat = std::max(1, std::stoi(value()));
        else if (arg == "--decode-only")
            o.decodeOnly = true;
        else if (arg == "--write-only")
            o.writeOnly = true;
        else if (arg == "--screen") {
            const std::string s = value();
            if (std::sscanf(s.c_str(), "%dx%d", &o.screen.width, &o.screen.height) != 2)
                Usage();
        } else
            Usage();
    }
    if (o.data.empty() || o.layout == 0 || (o.decodeOnly && o.writeOnly))
        Usage();
    if (o.data.back() != '/')
        o.data += '/';
    return o;
}

std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

int main(int argc, char** argv) try {
    const Options o = Parse(argc, argv);
    Settings settings;
    settings.DataFolder = o.data;
    GivenScreen screen(o.screen);
    NoSetter setter;
    WallpaperComposer composer(settings, screen, setter);
    JpegDecoder decoder;
    std::vector<std::string> pictures;
    if (o.decodeOnly)
        for (int k = 1; k <= SlotCountOf(o.layout); ++k)
            pictures.push_back(ReadAll(SlotPictureFile(o.data, o.layout, k)));
    std::vector<Pixel> pixels;
    if (o.writeOnly)
        pixels.assign(static_cast<std::size_t>(o.screen.width) * o.screen.height, kWhitePixel);

    std::vector<double> times;
    for (int run = 0; run < o.repeat; ++run) {
        const auto start = std::chrono::steady_clock::now();
        if (o.decodeOnly) {
            for (const std::string& p : pictures) {
                int w = 0, h = 0;
                if (!decoder.DecodeWhole(reinterpret_cast<const std::uint8_t*>(p.data()), p.size(),
                                         pixels, w, h))
                    throw std::runtime_error("a picture does not decode");
            }
        } else if (o.writeOnly) {
            WriteBmpReplacing(o.data + "written.bmp", o.screen.width, o.screen.height,
                              pixels.data());
        } else {
            composer.ComposeWallpaper(o.layout, Recompose::Always);
        }
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    if (o.repeat > 1)
        std::printf("median_ms %.3f\n", times[times.size() / 2]);
    std::printf("peak_rss_kb %ld\n", usage.ru_maxrss);
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "orvenda_compose_bench: %s\n", e.what());
    return 1;
}
