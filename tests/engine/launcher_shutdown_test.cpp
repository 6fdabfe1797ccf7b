// The launcher at the program's end: downloads still running are not waited for, and what they
// bring afterwards reaches nobody. A real server on 127.0.0.1 answers slowly.
#include "engine/thread_http_launcher.h"
#include "fakes/http_test_server.h"
#include "fakes/qt_test_app.h"
#include "fakes/test_support.h"

#include <QElapsedTimer>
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
    }

    DownloadJob Job() const {
        DownloadJob job;
        job.Slot = 1;
        job.FileName = file;
        job.URL = server.Url("/cam.jpg");
        return job;
    }

    // Runs events until the body is in the file and a while longer, time enough for a
    // completion to arrive.
    void RunPastTheDownload() {
        ASSERT_TRUE(
            test::ProcessEventsUntil([&] { return test::ReadFile(file) == "picture"; }, 10000));
        QElapsedTimer after;
        after.start();
        test::ProcessEventsUntil([&] { return completions > 0 || after.elapsed() > 500; }, 1000);
    }

    test::TempDir dir;
    HttpTestServer server;
    std::string file = (dir.path() / "1.tmp").string();
    int completions = 0;
};

TEST_F(LauncherShutdown, WithoutShutdownTheCompletionRuns) {
    ThreadHttpLauncher launcher({});
    launcher.Start(Job(), [&](const DownloadJob&) { ++completions; });
    RunPastTheDownload();
    EXPECT_EQ(completions, 1);
}

TEST_F(LauncherShutdown, ACompletionAfterShutdownIsDropped) {
    ThreadHttpLauncher launcher({});
    launcher.Start(Job(), [&](const DownloadJob&) { ++completions; });
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return !server.Requests().empty(); }, 10000));
    launcher.Shutdown();
    RunPastTheDownload();
    EXPECT_EQ(completions, 0);
}

TEST_F(LauncherShutdown, NothingStartsAfterShutdown) {
    ThreadHttpLauncher launcher({});
    launcher.Shutdown();
    launcher.Start(Job(), [&](const DownloadJob&) { ++completions; });
    test::ProcessEventsUntil([] { return false; }, 400);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(completions, 0);
}

} // namespace
} // namespace orvenda
