// "orvenda --check-webcams": the real program against a loopback server that webcams.ini
// points the rows at.
#include "catalogue/webcam_addresses.h"
#include "fakes/http_test_server.h"
#include "fakes/program_runner.h"
#include "fakes/qt_test_app.h"
#include "fakes/test_support.h"
#include "session/check_webcams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sstream>

namespace orvenda {
namespace {

namespace fs = std::filesystem;
using test::HttpTestServer;

TEST(WebcamIndexList, ParsesRowNumbersAndRefusesAnythingElse) {
    WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    EXPECT_EQ(ParseWebcamIndexList("", catalogue)->size(), 103u);
    EXPECT_EQ(*ParseWebcamIndexList("3", catalogue), std::vector<int>{3});
    EXPECT_EQ(*ParseWebcamIndexList("102,0,88,0", catalogue), (std::vector<int>{102, 0, 88}));
    for (const char* bad : {"103", "-1", "1,,2", "a", "1,2,", "1 2", "0x10", "1000", "120"})
        EXPECT_FALSE(ParseWebcamIndexList(bad, catalogue)) << bad;
    // A camera the user added is checked like any other.
    ASSERT_TRUE(ApplyUserWebcams(catalogue, "[120]\nPlace=Pier\nCountry=Wales\n"
                                            "PictureUrl=http://127.0.0.1/pier.jpg\n")
                    .empty());
    EXPECT_EQ(*ParseWebcamIndexList("120,1", catalogue), (std::vector<int>{120, 1}));
    EXPECT_EQ(ParseWebcamIndexList("", catalogue)->back(), 120);
    EXPECT_EQ(ParseWebcamIndexList("", catalogue)->size(), 104u);
}

class CheckWebcamsRun : public ::testing::Test {
protected:
    CheckWebcamsRun() {
        fs::create_directories(home.path() / "data" / "Orvenda");
        fs::create_directories(scratch.path());
        photo =
            test::ReadFile(fs::path(ORVENDA_TEST_DATA_DIR) / "photos" / "cam_640x480_boats.jpg");
        server.Route("/good.jpg", HttpTestServer::Ok(photo));
        server.Route("/missing.jpg", HttpTestServer::Status(404, "Not Found", "<html>gone</html>"));
        server.Route("/page.jpg", HttpTestServer::Ok("<html><body>a web page</body></html>"));
        server.Route("/moved.jpg",
                     HttpTestServer::Status(302, "Found", "",
                                            "Location: http://127.0.0.1:1/elsewhere.jpg\r\n"));
        // What a hostile server might send: a Location that would clear the terminal, and a
        // picture header claiming 60000 x 60000 pixels.
        server.Route("/evil.jpg", HttpTestServer::Status(
                                      302, "Found", "",
                                      "Location: http://127.0.0.1:1/\x1b[2J\x1b]0;x\x07.jpg\r\n"));
        server.Route("/huge.jpg",
                     HttpTestServer::Ok(test::ReadFile(fs::path(ORVENDA_TEST_DATA_DIR) / "bad" /
                                                       "huge_60000x60000_header.jpg")));
        // A header line past libcurl's bound of 100 kB.
        server.Route("/longhead.jpg",
                     {{0, "HTTP/1.1 200 OK\r\nX-Padding: " + std::string(200 * 1024, 'a') +
                              "\r\nContent-Length: 2\r\n\r\nok"}});
        {
            HttpTestServer gone;
            refused = gone.Url("/cam.jpg");
        }
        test::WriteFile(
            home.path() / "data" / "Orvenda" / "webcams.ini",
            "[0]\nPictureUrl=" + server.Url("/good.jpg") + "\n" + "[1]\nPictureUrl=" +
                server.Url("/missing.jpg") + "\n" + "[2]\nPictureUrl=" + server.Url("/page.jpg") +
                "\n" + "[3]\nPictureUrl=" + server.Url("/moved.jpg") + "\n" +
                "[4]\nPictureUrl=" + refused + "\n" + "[5]\nPictureUrl=" + server.Url("/evil.jpg") +
                "\n" + "[6]\nPictureUrl=" + server.Url("/huge.jpg") + "\n" +
                "[7]\nPictureUrl=" + server.Url("/longhead.jpg") + "\n" +
                "[120]\nPlace=Pier\nCountry=Wales\nPictureUrl=" + server.Url("/good.jpg") + "\n");
    }

    // --check-webcams of list (every row when empty), with no display and its scratch folder here.
    test::ProgramOptions CheckOptions(const QString& list) const {
        test::ProgramOptions options;
        options.args = {QStringLiteral("--check-webcams")};
        if (!list.isEmpty())
            options.args << list;
        options.home = home.str();
        options.extra.insert(QStringLiteral("TMPDIR"), QString::fromStdString(scratch.str()));
        options.unset = {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
                         QStringLiteral("QT_QPA_PLATFORM")};
        return options;
    }

    test::ProgramRun Check(const QString& list) {
        test::ProgramOptions options = CheckOptions(list);
        options.runMs = 30'000;
        return test::RunProgram(QStringLiteral(ORVENDA_BINARY), options);
    }

    test::TempDir home, scratch;
    HttpTestServer server;
    std::string photo, refused;
    const WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    const std::vector<std::string> rows = {"/good.jpg", "/missing.jpg", "/page.jpg", "/moved.jpg"};
};

// The real program refuses each with its usage and status 2, before anything else (no display
// is needed to be told so), and echoes what it refuses with control bytes escaped.
TEST(BadCommandLine, IsRefusedWithTheUsageAndStatusTwo) {
    const struct {
        QStringList args;
        std::string says;
    } cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--check-webcams=5"}, "unknown option \"--check-webcams=5\""},
        {{"/hide", "--verbose", "-v"}, "unknown option \"-v\""},
        {{"--once", "--\x1b[2J"}, "unknown option \"--\\x1B[2J\""},
        {{"--check-webcams", "-1"}, "not \"-1\""},
        {{"--check-webcams", "103"}, "not \"103\""},
        {{"--check-webcams", "1,,2"}, "not \"1,,2\""},
        {{"--check-webcams", ""}, "not \"\""},
    };
    test::TempDir home;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        test::ProgramOptions options;
        options.args = c.args;
        options.home = home.str();
        options.unset = {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
                         QStringLiteral("QT_QPA_PLATFORM")};
        options.runMs = 10'000;
        const test::ProgramRun run = test::RunProgram(QStringLiteral(ORVENDA_BINARY), options);
        const std::string out = run.output.toStdString();
        EXPECT_EQ(run.exitCode, 2) << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
        EXPECT_NE(out.find("Usage: orvenda"), std::string::npos) << out;
        EXPECT_EQ(out.find('\x1b'), std::string::npos) << "no raw escape byte";
    }
}

TEST_F(CheckWebcamsRun, TellsForEachRowWhatCameAndFailsWhenOneGaveNoPicture) {
    const test::ProgramRun run = Check(QStringLiteral("0,1,2,3,4"));
    const std::string out = run.output.toStdString();
    EXPECT_EQ(run.exitCode, 1) << out;
    const std::string bytes = std::to_string(photo.size());
    for (const std::string& expected :
         {"  0  " + catalogue.Caption(0) + ": picture 640x480 (HTTP 200, " + bytes + " bytes)",
          "  1  " + catalogue.Caption(1) + ": HTTP 404",
          "  2  " + catalogue.Caption(2) + ": not a picture (HTTP 200, 36 bytes)",
          "  3  " + catalogue.Caption(3) +
              ": redirect to http://127.0.0.1:1/elsewhere.jpg (HTTP 302, not followed)",
          "  4  " + catalogue.Caption(4) + ": could not connect",
          std::string("1 of 5 webcams gave a picture")})
        EXPECT_NE(out.find(expected), std::string::npos) << "missing: " << expected << "\nin:\n"
                                                         << out;
    EXPECT_TRUE(fs::is_empty(scratch.path())) << "the downloads are removed";

    // The same record as the refresh keeps: the failures noted, the picture too.
    WebcamHealth health(home.str() + "data/Orvenda/webcam-health.ini");
    health.Load();
    const auto noted = [&](int row) { return health.Of(row, server.Url(rows[row])); };
    ASSERT_TRUE(noted(0) && noted(1) && noted(2) && noted(3));
    EXPECT_GT(noted(0)->LastPicture, 0);
    EXPECT_EQ(noted(0)->Failures, 0);
    EXPECT_EQ(noted(1)->Why, "HTTP 404");
    EXPECT_EQ(noted(2)->Why, "not a picture");
    EXPECT_EQ(noted(3)->Why, "HTTP 302");
    EXPECT_EQ(noted(1)->Failures, 1);
    EXPECT_EQ(health.Of(4, refused)->Why, "could not connect");
    EXPECT_EQ(Check(QStringLiteral("1")).exitCode, 1);
    health.Load();
    EXPECT_EQ(noted(1)->Failures, 2);
}

TEST_F(CheckWebcamsRun, ACameraTheUserAddedIsChecked) {
    const test::ProgramRun run = Check(QStringLiteral("120"));
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("120  Wales, Pier: picture 640x480")))
        << run.output.toStdString();
}

// Nothing from outside reaches the terminal raw, a picture larger than the program decodes is
// told as too large, and a header line past libcurl's bound as what it is, not "Out of memory".
TEST_F(CheckWebcamsRun, AHostileServerIsToldPlainly) {
    const test::ProgramRun run = Check(QStringLiteral("5,6,7"));
    const std::string out = run.output.toStdString();
    EXPECT_EQ(run.exitCode, 1) << out;
    EXPECT_NE(out.find("  5  " + catalogue.Caption(5) +
                       ": redirect to http://127.0.0.1:1/\\x1B[2J\\x1B]0;x\\x07.jpg (HTTP 302, "
                       "not followed)"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << "no raw escape byte";
    EXPECT_NE(out.find("  6  " + catalogue.Caption(6) +
                       ": too large: a picture of 60000x60000 is more than 40 megapixels and is "
                       "not decoded (HTTP 200)"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("  7  " + catalogue.Caption(7) + ": failed (answer headers too large)"),
              std::string::npos)
        << out;
}

// A FIFO in place of webcams.ini would wait for a writer for ever: it is not read, the check
// runs on the table's own addresses (in a network of its own, where none answers).
TEST_F(CheckWebcamsRun, AFifoInPlaceOfTheAddressesIsSkipped) {
    if (!test::CanIsolateNetwork())
        GTEST_SKIP() << "unshare --net is not permitted here";
    const fs::path file = home.path() / "data" / "Orvenda" / "webcams.ini";
    fs::remove(file);
    test::MakeFifo(file);
    test::ProgramOptions options;
    options.args = {QStringLiteral("--check-webcams"), QStringLiteral("0")};
    options.home = home.str();
    options.unset = {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
                     QStringLiteral("QT_QPA_PLATFORM")};
    options.isolateNetwork = true;
    options.runMs = 15'000; // ended by force, exit code -2, if it hangs
    const test::ProgramRun run = test::RunProgram(QStringLiteral(ORVENDA_BINARY), options);
    const std::string out = run.output.toStdString();
    EXPECT_EQ(run.exitCode, 1) << out;
    EXPECT_NE(out.find(file.string() + ": the file is a FIFO, not a file; it is not read"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("0 of 1 webcams gave a picture"), std::string::npos) << out;
}

// A FIFO in place of the record of the webcams is not opened: the check says so, runs, and
// leaves a record of its own there.
TEST_F(CheckWebcamsRun, AFifoInPlaceOfTheRecordIsToldAndReplaced) {
    const fs::path record = home.path() / "data" / "Orvenda" / "webcam-health.ini";
    test::MakeFifo(record);
    const test::ProgramRun run = Check(QStringLiteral("0")); // ended by force if it hangs
    const std::string out = run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << out;
    EXPECT_NE(out.find(record.string() + " is a FIFO, not a file"), std::string::npos) << out;
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(record)));
    WebcamHealth health(record.string());
    health.Load();
    EXPECT_NE(health.Of(0, server.Url("/good.jpg")), nullptr);
}

// The highest resident memory of a running process so far, in kB (VmHWM); 0 once it is gone.
long PeakResidentKb(qint64 pid) {
    std::istringstream status(test::ReadFile("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// Sixteen rows whose few hundred bytes claim 7000 x 5600 pixels each: a whole decode would
// take 157 MB a worker. The check takes them for damaged pictures, as the composer would, and
// its memory stays small all the while.
TEST_F(CheckWebcamsRun, PicturesClaimingMillionsOfPixelsKeepTheRunsMemorySmall) {
    test::CoreApp();
    server.Route("/claims.jpg", HttpTestServer::Ok(test::ReadFile(fs::path(ORVENDA_TEST_DATA_DIR) /
                                                                  "bad" / "header_7000x5600.jpg")));
    std::string ini, list;
    for (int row = 0; row < 16; ++row) {
        ini += test::WebcamsIniRow(row, server.Url("/claims.jpg"));
        if (row)
            list += ',';
        list += std::to_string(row);
    }
    test::WriteFile(home.path() / "data" / "Orvenda" / "webcams.ini", ini);
    test::RunningProgram program(QStringLiteral(ORVENDA_BINARY),
                                 CheckOptions(QString::fromStdString(list)));
    ASSERT_TRUE(program.Started());
    long peakKb = 0;
    // The high-water mark only grows: the last reading before the end holds the run's peak.
    test::ProcessEventsUntil(
        [&] {
            peakKb = std::max(peakKb, PeakResidentKb(program.Pid()));
            return !program.Running();
        },
        30'000);
    ASSERT_TRUE(program.WaitForExit(1000));
    const std::string out = program.Output().toStdString();
    EXPECT_EQ(program.ExitCode(), 1) << out;
    EXPECT_NE(out.find(" 15  " + catalogue.Caption(15) + ": not a picture (HTTP 200, 242 bytes)"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("0 of 16 webcams gave a picture"), std::string::npos) << out;
    EXPECT_GT(peakKb, 0) << "no reading of the running program";
    EXPECT_LT(peakKb, 200 * 1024) << "peak resident memory " << peakKb << " kB";
}

// Interrupted (Ctrl+C) while a camera trickles its picture: the row that had ended was printed
// as it ended and is noted in the record, the summary says the check was cut short, and the
// scratch folder is gone.
TEST_F(CheckWebcamsRun, AnInterruptedCheckKeepsWhatItLearntAndLeavesNoScratchFolder) {
    test::CoreApp();
    HttpTestServer::Answer trickle{{0, HttpTestServer::Head(200, "OK", 100'000)}};
    for (int i = 0; i < 120; ++i)
        trickle.push_back({500, "x"});
    server.Route("/slow.jpg", trickle);
    test::WriteFile(home.path() / "data" / "Orvenda" / "webcams.ini",
                    "[0]\nPictureUrl=" + server.Url("/good.jpg") +
                        "\n[1]\nPictureUrl=" + server.Url("/slow.jpg") + "\n");
    test::RunningProgram program(QStringLiteral(ORVENDA_BINARY),
                                 CheckOptions(QStringLiteral("0,1")));
    ASSERT_TRUE(program.Started());
    const std::string good = "  0  " + catalogue.Caption(0) + ": picture 640x480";
    ASSERT_TRUE(test::ProcessEventsUntil(
        [&] {
            return program.Output().toStdString().find(good) != std::string::npos &&
                   !fs::is_empty(scratch.path());
        },
        20'000))
        << program.Output().toStdString();
    program.Signal(SIGINT);
    ASSERT_TRUE(program.WaitForExit(10'000)) << "the trickle would last a minute";
    const std::string out = program.Output().toStdString();
    EXPECT_EQ(program.ExitCode(), 128 + SIGINT) << out;
    EXPECT_NE(out.find("interrupted after 1 of 2 webcams: 1 gave a picture"), std::string::npos)
        << out;
    EXPECT_EQ(out.find("  1  "), std::string::npos) << "the row cut short is not told:\n" << out;
    EXPECT_TRUE(fs::is_empty(scratch.path())) << "the scratch folder is removed";
    WebcamHealth health(home.str() + "data/Orvenda/webcam-health.ini");
    health.Load();
    ASSERT_NE(health.Of(0, server.Url("/good.jpg")), nullptr);
    EXPECT_GT(health.Of(0, server.Url("/good.jpg"))->LastPicture, 0);
    EXPECT_EQ(health.Of(1, server.Url("/slow.jpg")), nullptr) << "nothing known of the camera";
}

TEST_F(CheckWebcamsRun, AllGoodIsSuccessAndABadListIsRefused) {
    const test::ProgramRun good = Check(QStringLiteral("0"));
    EXPECT_EQ(good.exitCode, 0) << good.output.toStdString();
    EXPECT_TRUE(good.output.contains(QStringLiteral("1 of 1 webcams gave a picture")));

    const test::ProgramRun bad = Check(QStringLiteral("0,500"));
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.output.contains(QStringLiteral("from 0 to 120"))) << bad.output.toStdString();
    EXPECT_TRUE(fs::is_empty(scratch.path()));
}

} // namespace
} // namespace orvenda
