// Real downloads against a loopback server that misbehaves, each completed by the refresh
// engine: only a whole download replaces the slot's cached picture.
#include "engine/refresh_engine.h"
#include "engine/worker_launcher.h"
#include "fakes/fake_refresh_ports.h"
#include "fakes/http_test_server.h"
#include "fakes/qt_test_app.h"
#include "fakes/test_support.h"
#include "platform/data_folder.h"
#include "platform/picture_cache.h"

#include <gtest/gtest.h>

namespace orvenda {
namespace {

using test::HttpTestServer;
using test::ReadFile;

class DownloadFaultsTest : public ::testing::Test {
protected:
    DownloadFaultsTest() {
        settings = FirstRunDefaults();
        settings.DataFolder = dir.str();
        settings.Layout = 1;
        PrepareDataFolder(settings.DataFolder, LayoutIds());
        options.readTimeoutMs = 600;
        options.totalTimeoutMs = 3000;
        options.maxBytes = 10000; // far below the real bound, to keep the test small
        view.visible = true;
        view.pictures = {1};
    }

    // Downloads the route for slot 1 of layout 1 on a real worker and runs its completion.
    DownloadOutcome DownloadSlot1(const HttpTestServer::Answer& answer) {
        server.Route("/cam.jpg", answer);
        WorkerLauncher launcher([](const std::exception& e) { FAIL() << e.what(); }, options);
        DownloadRequest request;
        request.Slot = 1;
        request.TempFile = SlotTempFile(settings.DataFolder, 1, 1);
        request.CachedFile = SlotPictureFile(settings.DataFolder, 1, 1);
        request.Url = server.Url("/cam.jpg");
        bool done = false;
        DownloadOutcome outcome = DownloadOutcome::Failed;
        launcher.Start(request, [&](const DownloadRequest& ended, const DownloadResult& result) {
            outcome = result.outcome;
            engine.DownloadDone(ended, result);
            done = true;
        });
        EXPECT_TRUE(test::ProcessEventsUntil([&] { return done; }, 20000));
        return outcome;
    }
    std::string Picture() const { return ReadFile(SlotPictureFile(settings.DataFolder, 1, 1)); }

    test::TempDir dir;
    HttpTestServer server;
    HttpOptions options;
    Settings settings;
    test::FakeRefreshView view;
    test::FakeComposer composer;
    test::FakeLauncher unused;
    test::ManualTicks ticks;
    RefreshEngine engine{settings, view, composer, unused, ticks};
};

TEST_F(DownloadFaultsTest, AFailedDownloadLeavesTheOldPictureByteForByte) {
    const std::string old("\xff\xd8\xff\xe0 old picture \0 with every byte", 32);
    const std::string part(4000, 'p');
    const auto head = [](std::size_t length) { return HttpTestServer::Head(200, "OK", length); };
    HttpTestServer::Answer endless{{0, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"}};
    for (int i = 0; i < 100; ++i)
        endless.push_back({5, part});

    HttpTestServer elsewhere;
    elsewhere.Route("/cam.jpg", HttpTestServer::Ok("moved picture"));

    const struct {
        const char* name;
        HttpTestServer::Answer answer;
        bool complete = false; // ends without error, yet gives nothing to keep
    } cases[] = {
        {"no answer after the connection", {{1500, ""}}},
        {"headers and then silence", {{0, head(8000)}, {1500, part}}},
        {"a stall mid-body", {{0, head(8000) + part}, {1500, part}}},
        {"a reset mid-body", {{0, head(8000) + part, true}}},
        {"shorter than announced", {{0, head(8000) + part}}},
        {"a broken chunked body",
         {{0, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n" + part}}},
        {"larger than the bound", {{0, head(12000) + part}, {0, part}, {0, part}}},
        {"a body that never ends", endless},
        {"an error status with a body", HttpTestServer::Status(500, "Internal Server Error", part)},
        {"not modified", HttpTestServer::Status(304, "Not Modified", "")},
        {"a redirect to another port",
         HttpTestServer::Status(302, "Found", part,
                                "Location: " + elsewhere.Url("/cam.jpg") + "\r\n")},
        {"200 with nothing", HttpTestServer::Ok(""), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteFile(SlotPictureFile(settings.DataFolder, 1, 1), old);
        composer.composed.clear();
        view.shown.clear();

        EXPECT_EQ(DownloadSlot1(c.answer) == DownloadOutcome::Complete, c.complete);

        EXPECT_EQ(Picture(), old);
        EXPECT_TRUE(composer.composed.empty());
        EXPECT_EQ(view.shown.at(1), "placeholder");
    }
    EXPECT_TRUE(elsewhere.Requests().empty()) << "redirects are not followed";
}

TEST_F(DownloadFaultsTest, AWholeDownloadReplacesThePicture) {
    test::WriteFile(SlotPictureFile(settings.DataFolder, 1, 1), "old picture");
    const std::string body(9000, 'n');

    EXPECT_EQ(DownloadSlot1({{0, HttpTestServer::Head(200, "OK", body.size()) + body.substr(0, 10)},
                             {200, body.substr(10)}}),
              DownloadOutcome::Complete);

    EXPECT_EQ(Picture(), body);
    EXPECT_EQ(composer.composed, std::vector<int>{1});
    EXPECT_EQ(view.shown.at(1), SlotPictureFile(settings.DataFolder, 1, 1));
}

} // namespace
} // namespace orvenda
