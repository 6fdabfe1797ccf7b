// "Cameras in daylight" in the real program: "orvenda --once" under a faked clock (libfaketime)
// on a real X server, its nine cameras on four continents pointed by webcams.ini at a loopback
// server that sends a dark picture while the sun is down where the camera stands.
#include "catalogue/sun_position.h"
#include "catalogue/webcam_health.h"
#include "catalogue/webcam_keys.h"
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

constexpr const char* kFakeTimeLibrary = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

struct Camera {
    const char* place;
    const char* country;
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
constexpr int kCameraCount = int(std::size(kCameras));

std::string Jpeg(QColor colour) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes.toStdString();
}

class DaylightProgram : public ::testing::Test {
protected:
    void SetUp() override {
        test::CoreApp();
        if (!test::HaveProgram("Xvfb"))
            GTEST_SKIP() << "Xvfb is not installed";
        if (!fs::exists(kFakeTimeLibrary))
            GTEST_SKIP() << "libfaketime is not installed (scripts/packages/base.txt)";
        if (std::none_of(std::begin(kWebcamKeys), std::end(kWebcamKeys),
                         [](const WebcamKeyRow& k) { return std::string(k.name) == "Latitude"; }))
            GTEST_SKIP() << "the catalogue reads no coordinates yet";
        xvfb = test::StartXvfb(320, 200);
        ASSERT_FALSE(xvfb->line().empty()) << "Xvfb did not start";
        fs::create_directories(data);
        bright = Jpeg(QColor(120, 160, 200));
        dark = Jpeg(QColor(4, 4, 8));
        ASSERT_FALSE(bright.empty());
        std::string ini;
        for (int i = 0; i < kCameraCount; ++i)
            ini += "[" + std::to_string(200 + i) + "]\nPlace=" + kCameras[i].place +
                   "\nCountry=" + kCameras[i].country +
                   "\nCategories=City\nPictureUrl=" + server.Url("/" + std::to_string(i) + ".jpg") +
                   "\nLatitude=" + std::to_string(kCameras[i].latitude) +
                   "\nLongitude=" + std::to_string(kCameras[i].longitude) + "\n";
        test::WriteFile(data / kWebcamsFileName, ini);
    }

    static bool SunUp(int i, std::int64_t at) {
        return IsDaylight(kCameras[i].latitude, kCameras[i].longitude, at);
    }

    // One --once at the moment at, with the switch as given; the server answers as the sun
    // stands at that moment. Returns the cells whose picture was taken in daylight.
    int Once(std::int64_t at, bool daylight, const std::set<int>& dead = {}) {
        for (int i = 0; i < kCameraCount; ++i) {
            const std::string path = "/" + std::to_string(i) + ".jpg";
            if (dead.count(i))
                server.Route(path, HttpTestServer::Status(404, "Not Found", ""));
            else
                server.Route(path, HttpTestServer::Ok(SunUp(i, at) ? bright : dark));
        }
        std::string settings = "[main]\nCurrentFrames=9\nStartUp=0\nDaylightCameras=";
        settings += daylight ? "1\n" : "0\n";
        for (int slot = 1; slot <= 9; ++slot)
            settings += "WebIndex9_" + std::to_string(slot) + "=" + std::to_string(199 + slot) +
                        "\nWebCat9_" + std::to_string(slot) + "=1\n";
        test::WriteFile(data / kSettingsFileName, settings);

        test::ProgramOptions options;
        options.args = {QStringLiteral("--once")};
        options.home = home.str();
        options.extra.insert(QStringLiteral("DISPLAY"), QString::fromStdString(":" + xvfb->line()));
        options.extra.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QString());
        options.extra.insert(QStringLiteral("LD_PRELOAD"), QLatin1String(kFakeTimeLibrary));
        options.extra.insert(QStringLiteral("FAKETIME"), QString::fromStdString("@" + Stamp(at)));
        options.extra.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
        options.extra.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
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
            if (line == std::string::npos)
                continue;
            for (int i = 0; i < kCameraCount; ++i) {
                const std::string caption =
                    std::string(kCameras[i].country) + ", " + kCameras[i].place;
                if (output.compare(line + head.size(), caption.size(), caption) == 0)
                    daylit += SunUp(i, at) && !dead.count(i) ? 1 : 0;
            }
        }
        return daylit;
    }

    static std::string Stamp(std::int64_t at) {
        const std::time_t t = at;
        std::tm utc{};
        gmtime_r(&t, &utc);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
        return text;
    }

    test::TempDir home;
    fs::path data = home.path() / "data" / "Orvenda";
    std::unique_ptr<test::ServerProcess> xvfb;
    HttpTestServer server;
    std::string bright, dark, output;
};

// 18 December 2026 00:00 UTC.
constexpr std::int64_t kWinterDay = 1'797'552'000;

TEST_F(DaylightProgram, EveryCellOfLayout9IsDaylitAtSeveralMomentsOfADay) {
    int before = 0, after = 0, cells = 0;
    for (const int minutes : {150, 390, 630, 870, 1110, 1290}) { // 02:30 ... 21:30 UTC
        const std::int64_t at = kWinterDay + minutes * 60;
        SCOPED_TRACE(Stamp(at));
        before += Once(at, false);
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
    WebcamHealth health((data / kWebcamHealthFileName).string(), [&noted] { return noted; });
    const std::string url = server.Url("/0.jpg");
    for (int i = 0; i < 3; ++i, noted += 15 * 3600)
        health.NoteFailure(200, url, "HTTP 404");
    health.Save();
    Once(at, true, {0});
    const std::string line = output.substr(output.find("slot 1: "));
    EXPECT_NE(line.find(": for Salzburg, no picture since"), std::string::npos) << output;
    EXPECT_EQ(line.find("slot 1: Austria, Salzburg"), std::string::npos) << output;
}

} // namespace
} // namespace orvenda
