// The launcher at the program's end: downloads still running are not waited for, and what they
// bring afterwards reaches nobody. A real server on 127.0.0.1 answers slowly.
#include "engine/worker_launcher.h"
#include "fakes/http_test_server.h"
#include "fakes/qt_test_app.h"
#include "fakes/test_support.h"
#include "platform/picture_cache.h"

#include <QElapsedTimer>
#include <QThread>
#include <filesystem>
#include <gtest/gtest.h>

namespace orvenda {
namespace {

using test::HttpTestServer;

class LauncherShutdown : public ::testing::Test {
protected:
    void SetUp() override {
        test::CoreApp();
        // The body comes after a while, so the download is still running at Shutdown.
        server.Route("/cam.jpg", {{300, HttpTestServer::Head(200, "OK", 7) + "picture"}});
        // Half the body at once, the other half a while later.
        server.Route("/halves.jpg",
                     {{0, HttpTestServer::Head(200, "OK", 8) + "pict"}, {400, "ures"}});
    }

    DownloadRequest Request(const std::string& path = "/cam.jpg") const {
        DownloadRequest request;
        request.Slot = 1;
        request.TempFile = file;
        request.Url = server.Url(path);
        return request;
    }

    // The download's worker has ended: its file is no longer held.
    bool WorkerDone() const { return PictureFileSize(file) >= 0; }

    test::TempDir dir;
    HttpTestServer server;
    std::string file = (dir.path() / "1.tmp").string();
    int completions = 0;
};

TEST_F(LauncherShutdown, ADownloadThatEndedButWhoseCompletionWaitsIsDropped) {
    WorkerLauncher launcher({});
    launcher.Start(Request(),
                   [&](const DownloadRequest&, const DownloadResult&) { ++completions; });
    // No events run here, so the worker, once its file is written, waits for this thread.
    QElapsedTimer waited;
    waited.start();
    while (test::ReadFile(file) != "picture" && waited.elapsed() < 10000)
        QThread::msleep(10);
    ASSERT_EQ(test::ReadFile(file), "picture");
    launcher.Shutdown();
    // The worker lets its file go once its completion has had its turn.
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return WorkerDone(); }, 10000));
    EXPECT_EQ(completions, 0);
}

TEST_F(LauncherShutdown, ADownloadStopsWritingItsFileAtShutdown) {
    for (bool shutDown : {false, true}) {
        SCOPED_TRACE(shutDown ? "shut down" : "running");
        WorkerLauncher launcher({});
        launcher.Start(Request("/halves.jpg"),
                       [&](const DownloadRequest&, const DownloadResult&) { ++completions; });
        ASSERT_TRUE(
            test::ProcessEventsUntil([&] { return test::ReadFile(file) == "pict"; }, 10000));
        if (shutDown)
            launcher.Shutdown();
        // The worker has ended, with or without the second half, once it lets its file go.
        ASSERT_TRUE(test::ProcessEventsUntil([&] { return WorkerDone(); }, 10000));
        EXPECT_EQ(test::ReadFile(file), shutDown ? "pict" : "pictures");
        EXPECT_EQ(completions, shutDown ? 0 : 1);
        completions = 0;
    }
}

TEST_F(LauncherShutdown, NothingStartsAfterShutdown) {
    WorkerLauncher launcher({});
    launcher.Shutdown();
    launcher.Start(Request(),
                   [&](const DownloadRequest&, const DownloadResult&) { ++completions; });
    test::ProcessEventsUntil([] { return false; }, 400);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(completions, 0);
}

} // namespace
} // namespace orvenda
