// Writes the program's three replaceable files (the settings file, the autostart entry and the
// composed wallpaper) in one of two versions, for the crash and full-disk tests:
//   crash_writer expect DIR A|B   writes that version once
//   crash_writer loop DIR         writes A, B, A, ... until killed; says "ready" after the first
//   crash_writer fulldisk DIR     writes A, then tries B under a tiny file-size limit and
//                                 prints each error
#include "composer/bmp_writer.h"
#include "settings/autostart_entry.h"
#include "settings/save_load.h"
#include "settings/settings.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

using namespace orvenda;

struct Version {
    Settings settings;
    AutostartEntry entry;
    std::vector<Pixel> pixels;
};

constexpr int kWidth = 640, kHeight = 360; // a bitmap of about 900 kB: long enough to be hit

Version Make(const std::string& dir, bool b) {
    Version v;
    v.settings = FirstRunDefaults();
    v.settings.DataFolder = dir + "/";
    v.settings.Layout = b ? 9 : 1;
    v.settings.Refresh = b ? 30 : 3;
    v.settings.SlotWebcam.fill(b ? 77 : 5);
    v.entry.Path = dir + "/autostart/orvenda.desktop";
    v.entry.ProgramPath = b ? "/opt/version b/orvenda" : "/usr/bin/orvenda";
    v.pixels.assign(std::size_t(kWidth) * kHeight,
                    b ? MakePixel(200, 30, 30) : MakePixel(20, 40, 220));
    return v;
}

void Write(const Version& v) {
    SaveSettings(v.settings, v.entry);
    WriteBmpReplacing(v.settings.DataFolder + kReadyBitmapName, kWidth, kHeight, v.pixels.data());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const std::string mode = argv[1], dir = argv[2];
    const Version a = Make(dir, false), b = Make(dir, true);
    try {
        if (mode == "expect" && argc == 4) {
            Write(std::string(argv[3]) == "B" ? b : a);
            return 0;
        }
        if (mode == "loop") {
            Write(a);
            std::puts("ready");
            std::fflush(stdout);
            for (bool next = true;; next = !next)
                Write(next ? b : a);
        }
        if (mode == "fulldisk") {
            Write(a);
            std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 64;
            setrlimit(RLIMIT_FSIZE, &limit);
            const std::vector<std::function<void()>> attempts = {
                [&] { SaveSettings(b.settings, a.entry); },
                [&] { UpdateAutostartEntry(b.entry, true); },
                [&] {
                    WriteBmpReplacing(dir + "/" + kReadyBitmapName, kWidth, kHeight,
                                      b.pixels.data());
                }};
            int failed = 0;
            for (const auto& attempt : attempts) {
                try {
                    attempt();
                } catch (const std::exception& e) {
                    std::printf("error: %s\n", e.what());
                    ++failed;
                }
            }
            return failed == int(attempts.size()) ? 0 : 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "crash_writer: %s\n", e.what());
        return 1;
    }
    return 2;
}
