// Thousands of refresh rounds against a server that answers well, badly or not at all, all
// layouts in turn: the program's open files, threads and memory stay where they were after the
// first rounds, and no temporary file is left behind.
#include "composer/wallpaper_composer.h"
#include "engine/refresh_engine.h"
#include "engine/worker_launcher.h"
#include "fakes/fake_refresh_ports.h"
#include "fakes/http_test_server.h"
#include "fakes/qt_test_app.h"
#include "fakes/test_support.h"
#include "fakes/wallpaper_fakes.h"
#include "platform/data_files.h"
#include "session/composer_link.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orvenda {
namespace {

namespace fs = std::filesystem;
using test::HttpTestServer;

// Sends every download to the test server instead of the webcam, choosing the answer by a
// rotating schedule, so every slot meets every kind of answer over the rounds.
class RoutedLauncher : public DownloadLauncher {
public:
    // Every rareEvery-th download goes to rarePath instead (slow answers, kept rare so that
    // the rounds stay quick).
    RoutedLauncher(DownloadLauncher& real, const HttpTestServer& server,
                   std::vector<std::string> paths, std::string rarePath, std::size_t rareEvery)
        : real_(real), server_(server), paths_(std::move(paths)), rarePath_(std::move(rarePath)),
          rareEvery_(rareEvery) {}
    // Counts downloads across all rounds and picks the address by that number. With 11 paths and
    // rareEvery 401, download 400 goes to rarePath, and download 401 takes paths_[401 % 11], which
    // is paths_[5].
    void Start(const DownloadRequest& request, Completion done) override {
        DownloadRequest routed = request;
        const std::size_t n = next_++;
        routed.Url =
            server_.Url(n % rareEvery_ == rareEvery_ - 1 ? rarePath_ : paths_[n % paths_.size()]);
        // Raised before the real start, so the two counters stay in step even if a completion were
        // to arrive during that call.
        ++started;
        // The callback keeps a copy of done but only a pointer to this launcher, which therefore
        // has to outlive every download it has started.
        real_.Start(routed,
                    [this, done](const DownloadRequest& finished, const DownloadResult& result) {
                        ++completed;
                        done(finished, result);
                    });
    }
    int started = 0;
    int completed = 0;

private:
    // Both are borrowed and must outlive this object.
    DownloadLauncher& real_;
    const HttpTestServer& server_;
    std::vector<std::string> paths_;
    std::string rarePath_;
    // At least 1, since it is used as a divisor.
    std::size_t rareEvery_;
    std::size_t next_ = 0;
};

// A snapshot of what the process holds, taken twice and compared.
struct Usage {
    long files = 0;
    long threads = 0;
    long residentKb = 0;
};

Usage Measure() {
    Usage u;
    // The listing has a descriptor of its own open while it counts. Both snapshots include it, so
    // their difference is unaffected.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd"))
        ++u.files;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/task"))
        ++u.threads;
    std::ifstream status("/proc/self/status");
    // The line looks like "VmRSS:    51234 kB". The label is 6 characters long, and atol skips the
    // blanks after it and stops before the unit.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            u.residentKb = std::atol(line.c_str() + 6);
    return u;
}

TEST(Soak, TwoThousandRoundsOfGoodAndBadAnswersLeaveNoTraceBehind) {
    test::CoreApp();
    test::TempDir dir;
    for (const char* sub : {"1", "4", "9"})
        fs::create_directories(dir.path() / sub);
    const std::string photo =
        test::ReadFile(fs::path(ORVENDA_TEST_DATA_DIR) / "photos" / "cam_640x480_grey_pier.jpg");
    ASSERT_FALSE(photo.empty());

    HttpTestServer server;
    server.Route("/good.jpg", HttpTestServer::Ok(photo));
    server.Route("/missing", HttpTestServer::Status(404, "Not Found", "<html>gone</html>"));
    server.Route("/error", HttpTestServer::Status(500, "Internal Server Error", "oops"));
    server.Route("/html", HttpTestServer::Ok("<html><body>not a picture</body></html>"));
    server.Route("/empty", HttpTestServer::Ok(""));
    // Announces the full length but sends half the picture, so the body ends too early.
    server.Route("/short", {{0, HttpTestServer::Head(200, "OK", photo.size())},
                            {0, photo.substr(0, photo.size() / 2)}});
    // Sends 1000 bytes and then holds the rest back for longer than the client's read timeout.
    server.Route("/quiet", {{0, HttpTestServer::Head(200, "OK", photo.size())},
                            {0, photo.substr(0, 1000)},
                            {800, photo.substr(1000)}});
    // Six of the eleven answers are the good picture, so wallpapers keep being composed between
    // the failures.
    const std::vector<std::string> schedule = {"/good.jpg", "/good.jpg", "/missing", "/good.jpg",
                                               "/html",     "/good.jpg", "/error",   "/short",
                                               "/good.jpg", "/empty",    "/good.jpg"};

    // The order of the declarations from here on matters: locals are destroyed in reverse, so the
    // engine goes first, then the launchers, and the objects they were given go after them.
    Settings settings = FirstRunDefaults();
    settings.DataFolder = dir.str();
    test::FakeRefreshView view;
    test::FixedScreen screen(96, 54);
    test::RecordingSetter setter;
    WallpaperComposer composer(settings, screen, setter);
    ComposerLink link(composer);
    HttpOptions options;
    options.readTimeoutMs = 300; // "/quiet" runs into it
    WorkerLauncher threads([](const std::exception& e) { ADD_FAILURE() << e.what(); }, options);
    RoutedLauncher launcher(threads, server, schedule, "/quiet", 401);
    test::ManualTicks ticks;
    const WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    RefreshEngine engine(settings, view, link, launcher, ticks, catalogue);

    constexpr int kRounds = 2000;
    constexpr int kWarmRounds = 100;
    Usage warm;
    for (int round = 0; round < kRounds; ++round) {
        settings.Layout = kWallpaperLayouts[round % kWallpaperLayouts.size()].id;
        engine.StartRefreshRound();
        // A round starts only after every download of the one before has reported back. Otherwise
        // work would pile up and the snapshots would measure the backlog.
        ASSERT_TRUE(test::ProcessEventsUntil([&] { return launcher.completed == launcher.started; },
                                             10'000))
            << "round " << round << ": " << launcher.completed << " of " << launcher.started;
        // Taken after round index 99, the hundredth round, so that caches and libraries loaded on
        // first use are already part of the baseline.
        if (round + 1 == kWarmRounds)
            warm = Measure();
    }
    // Let the finished workers delete themselves.
    test::ProcessEventsUntil([] { return false; }, 200);
    // The condition passed above is never true, so events were processed for the whole 200 ms
    // before this second snapshot.
    const Usage end = Measure();

    // More than 666 wallpapers must have been set. Without this check, a run in which every
    // download failed would pass the limits below.
    EXPECT_GT(setter.Sets(), kRounds / 3) << "the good answers made wallpapers";
    // The small margin allows for a descriptor that happens to be open at the moment of measuring,
    // while a leak in every round would add up to far more.
    EXPECT_LE(end.files, warm.files + 2)
        << "open files after " << kWarmRounds << " rounds: " << warm.files
        << ", at the end: " << end.files;
    EXPECT_LE(end.threads, warm.threads + 2)
        << "threads: " << warm.threads << " -> " << end.threads;
    // 8192 kB over the 1900 rounds since the baseline is about 4.3 kB a round, so a steady leak of
    // 5 kB a round would already exceed it.
    EXPECT_LE(end.residentKb, warm.residentKb + 8 * 1024)
        << "resident kB: " << warm.residentKb << " -> " << end.residentKb;
    // Looks through the subfolders too, since unfinished files may be left beside any of the
    // targets.
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << "left behind: " << entry.path();
        EXPECT_EQ(name.find(".part"), std::string::npos) << "left behind: " << entry.path();
    }
}

} // namespace
} // namespace orvenda
