// "Cameras in daylight" in the real program: "orvenda --once" under a faked clock (libfaketime)
// on a real X server. webcams.ini points every camera of the catalogue, and nine added ones on
// four continents, at a loopback server that sends a dark picture while the sun is down where
// the camera stands: a loopback world in which any stand-in the program picks can answer.
#include "catalogue/sun_position.h"
#include "catalogue/webcam_catalogue.h"
#include "catalogue/webcam_health.h"
#include "fakes/http_test_server.h"
#include "fakes/program_runner.h"
#include "fakes/qt_test_app.h"
#include "fakes/test_support.h"
#include "platform/data_files.h"
#include "wallpaper/real_desktop_support.h"

#include <QBuffer>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace orvenda {
namespace {

namespace fs = std::filesystem;
using test::HttpTestServer;

// One added camera. SetUp turns each entry into a row of webcams.ini and into an entry of the
// world list, so the same figures drive the program's idea of daylight and the server's.
struct Camera {
    const char* place;
    const char* country;
    // Degrees, north and east positive: Lisbon's -9.14 is west, Sydney's -33.87 south.
    double latitude, longitude;
};
// Row 200 + i. Enough of the day is daylit somewhere on these four continents.
constexpr Camera kCameras[] = {
    {"Salzburg", "Austria", 47.80, 13.04},
    {"Lisbon", "Portugal", 38.72, -9.14},
    {"Reykjavik", "Iceland", 64.15, -21.94},
    {"Cancun", "Mexico", 21.16, -86.85},
    {"New York", "USA", 40.71, -74.01},
    {"Vancouver", "Canada", 49.28, -123.12},
    {"Tokyo", "Japan", 35.68, 139.69},
    {"Sydney", "Australia", -33.87, 151.21},
    {"Cape Town", "South Africa", -33.92, 18.42},
};
// Nine cameras make rows 200 to 208, one for each slot of layout 9; Once relies on that when it
// gives a slot its row as 199 + slot.
constexpr int kCameraCount = int(std::size(kCameras));

// Encodes a plain 64x48 picture in memory. A failed save shows only as an empty string, which is
// why SetUp checks one of the results.
std::string Jpeg(QColor colour) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes.toStdString();
}

// SetUp writes webcams.ini once per test; each Once then rewrites the routes and the settings and
// starts the program afresh. The home folder lasts for the whole test, so a later run finds
// whatever an earlier one left there.
class DaylightProgram : public ::testing::Test {
protected:
    void SetUp() override {
        test::CoreApp();
        if (!test::HaveProgram("Xvfb"))
            GTEST_SKIP() << "Xvfb is not installed";
        if (!fs::exists(test::kFakeTimeLibrary))
            GTEST_SKIP() << "libfaketime is not installed (scripts/packages/base.txt)";
        xvfb = test::StartXvfb(320, 200);
        // The line Xvfb prints is its display number; Once puts a colon before it to form DISPLAY.
        ASSERT_FALSE(xvfb->line().empty()) << "Xvfb did not start";
        fs::create_directories(data);
        bright = Jpeg(QColor(120, 160, 200));
        dark = Jpeg(QColor(4, 4, 8));
        ASSERT_FALSE(bright.empty());
        std::string ini;
        for (const WebcamRecord& row : shipped.Rows()) {
            // Both coordinates are dereferenced just below, and without them the server could not
            // tell day from night for this row.
            ASSERT_TRUE(row.Latitude && row.Longitude) << row.Index;
            world.push_back({row.Index, CaptionOf(row), *row.Latitude, *row.Longitude});
            ini += "[" + std::to_string(row.Index) +
                   "]\nPictureUrl=" + server.Url("/" + std::to_string(row.Index) + ".jpg") +
                   "\nReferer=\n";
        }
        for (int i = 0; i < kCameraCount; ++i) {
            // The caption must be spelled as the program prints it, country first, as in "Austria,
            // Salzburg", or Once cannot recognise the camera.
            world.push_back({200 + i, std::string(kCameras[i].country) + ", " + kCameras[i].place,
                             kCameras[i].latitude, kCameras[i].longitude});
            ini += "[" + std::to_string(200 + i) + "]\nPlace=" + kCameras[i].place +
                   "\nCountry=" + kCameras[i].country + "\nCategories=City\nPictureUrl=" +
                   server.Url("/" + std::to_string(200 + i) + ".jpg") +
                   "\nLatitude=" + std::to_string(kCameras[i].latitude) +
                   "\nLongitude=" + std::to_string(kCameras[i].longitude) + "\n";
        }
        test::WriteFile(data / kWebcamsFileName, ini);
        // The longest caption first, so that "Sydney Harbour" is not read as "Sydney".
        std::sort(world.begin(), world.end(), [](const Placed& a, const Placed& b) {
            return a.caption.size() > b.caption.size();
        });
    }

    struct Placed {
        int row;
        std::string caption;
        double latitude, longitude;
    };

    static bool SunUp(const Placed& camera, std::int64_t at) {
        return IsDaylight(camera.latitude, camera.longitude, at);
    }
    // Takes an index into kCameras, not a row number: 0 is Salzburg, whose row is 200.
    static bool SunUp(int i, std::int64_t at) {
        return IsDaylight(kCameras[i].latitude, kCameras[i].longitude, at);
    }

    // One --once at the moment at, with the switch as given; the server answers as the sun
    // stands at that moment. Returns the cells whose picture was taken in daylight.
    int Once(std::int64_t at, bool daylight, const std::set<int>& dead = {}) {
        // All routes are set again for each run, so no dark picture or 404 from an earlier moment
        // lingers. A dead camera answers 404 even when its sun is up.
        for (const Placed& camera : world) {
            const std::string path = "/" + std::to_string(camera.row) + ".jpg";
            if (dead.count(camera.row))
                server.Route(path, HttpTestServer::Status(404, "Not Found", ""));
            else
                server.Route(path, HttpTestServer::Ok(SunUp(camera, at) ? bright : dark));
        }
        std::string settings = "[main]\nCurrentFrames=9\nStartUp=0\nDaylightCameras=";
        settings += daylight ? "1\n" : "0\n";
        // Slot 1 gets row 200, slot 9 row 208.
        for (int slot = 1; slot <= 9; ++slot)
            settings += "WebIndex9_" + std::to_string(slot) + "=" + std::to_string(199 + slot) +
                        "\nWebCat9_" + std::to_string(slot) + "=1\n";
        test::WriteFile(data / kSettingsFileName, settings);

        test::ProgramOptions options;
        options.args = {QStringLiteral("--once")};
        options.home = home.str();
        options.extra.insert(QStringLiteral("DISPLAY"), QString::fromStdString(":" + xvfb->line()));
        // The desktop name is emptied and the Wayland and Qt platform variables are removed below,
        // so that the session running the tests cannot steer the program away from the Xvfb
        // display.
        options.extra.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QString());
        test::StartClockAt(options, Stamp(at));
        options.unset = {QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("QT_QPA_PLATFORM")};
        options.runMs = 60'000;
        const test::ProgramRun run = test::RunProgram(QStringLiteral(ORVENDA_BINARY), options);
        output = run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << output;
        // Each slot's line starts with the caption of the camera on screen.
        int daylit = 0;
        for (int slot = 1; slot <= 9; ++slot) {
            const std::string head = "slot " + std::to_string(slot) + ": ";
            const auto line = output.find(head);
            // A slot without a line counts as not daylit, which lowers the result instead of
            // ending the scan.
            if (line == std::string::npos)
                continue;
            // The colon is compared along with the caption, so a caption matches only when it is
            // complete: "Austria, Salzburg" needs 18 matching characters after "slot 1: ".
            const auto shown = std::find_if(world.begin(), world.end(), [&](const Placed& c) {
                return output.compare(line + head.size(), c.caption.size() + 1, c.caption + ":") ==
                       0;
            });
            EXPECT_NE(shown, world.end()) << output.substr(line, 80);
            if (shown != world.end())
                daylit += SunUp(*shown, at) && !dead.count(shown->row) ? 1 : 0;
        }
        return daylit;
    }

    // Formats the moment in UTC, whatever the machine's time zone: kWinterDay + 150 * 60 gives
    // "2026-12-18 02:30:00".
    static std::string Stamp(std::int64_t at) {
        const std::time_t t = at;
        std::tm utc{};
        gmtime_r(&t, &utc);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
        return text;
    }

    // Declared before data, whose initialiser uses it, and destroyed after the server and Xvfb.
    test::TempDir home;
    fs::path data = home.path() / "data" / "Orvenda";
    std::unique_ptr<test::ServerProcess> xvfb;
    HttpTestServer server;
    const WebcamCatalogue shipped = WebcamCatalogue::Shipped();
    std::vector<Placed> world; // every camera the program may show
    // output holds the latest run only; each Once overwrites it.
    std::string bright, dark, output;
};

// 18 December 2026 and 21 June 2026, 00:00 UTC.
constexpr std::int64_t kWinterDay = 1'797'552'000;
constexpr std::int64_t kSummerDay = 1'782'000'000;

// Runs the program twice at each of 12 moments, 108 cells in all. Only the run with the switch on
// must reach 9 of 9; the count without it is just printed for comparison.
TEST_F(DaylightProgram, EveryCellOfLayout9IsDaylitAtSeveralMomentsOfADay) {
    int before = 0, after = 0, cells = 0;
    for (const std::int64_t day : {kWinterDay, kSummerDay})
        for (const int minutes : {150, 390, 630, 870, 1110, 1290}) { // 02:30 ... 21:30 UTC
            const std::int64_t at = day + minutes * 60;
            SCOPED_TRACE(Stamp(at));
            before += Once(at, false);
            // Kept as the second run, so that output in the message below belongs to it.
            const int daylit = Once(at, true);
            EXPECT_EQ(daylit, 9) << output;
            after += daylit;
            cells += 9;
        }
    std::cout << "daylit cells of the real program: " << before << " of " << cells
              << " without stand-ins, " << after << " with them\n";
}

TEST_F(DaylightProgram, ACameraDeadForMoreThanADayIsStoodInFor) {
    const std::int64_t at = kWinterDay + 13 * 3600; // daylight in Salzburg and Lisbon
    ASSERT_TRUE(SunUp(0, at));
    std::int64_t noted = at - 40 * 3600;
    // The clock reads noted by reference, so each step of the loop moves it: the failures fall 40,
    // 25 and 10 hours before the run, 30 hours from first to last.
    WebcamHealth health((data / kWebcamHealthFileName).string(), [&noted] { return noted; });
    // The same address SetUp wrote for row 200.
    const std::string url = server.Url("/200.jpg");
    for (int i = 0; i < 3; ++i, noted += 15 * 3600)
        health.NoteFailure(200, url, "HTTP 404");
    // The program is a separate process and can learn of these failures only from the file, so
    // they are saved before it starts.
    health.Save();
    Once(at, true, {200});
    const std::string line = output.substr(output.find("slot 1: "));
    EXPECT_NE(line.find(": for Salzburg, no picture since"), std::string::npos) << output;
    EXPECT_EQ(line.find("slot 1: Austria, Salzburg"), std::string::npos) << output;
}

} // namespace
} // namespace orvenda
