// At most two downloads at once to one host; the others wait their turn in order, and other
// hosts are not held up. A real server on 127.0.0.1 answers slowly.
#include "engine/worker_launcher.h"
#include "fakes/http_test_server.h"
#include "fakes/qt_test_app.h"
#include "fakes/test_support.h"

#include <QElapsedTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace orvenda {
namespace {

using test::HttpTestServer;

TEST(DownloadHost, IsTheLowerCaseHostNameOfTheAddress) {
    const struct {
        const char* url;
        const char* host;
    } cases[] = {
        {"http://Cam.Example.org/a.jpg", "cam.example.org"},
        {"https://cam.example.org:8443/b.jpg?x=1", "cam.example.org"},
        {"http://user:pw@cam.example.org/c.jpg", "cam.example.org"},
        {"http://127.0.0.1:8080/c.jpg", "127.0.0.1"},
        {"http://[::1]:8080/c.jpg", "[::1]"},
        {"not an address", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DownloadHostOf(c.url), c.host) << c.url;
}

TEST(HostLimit, AtMostTwoDownloadsAtOnceToOneHostAndOthersGoOn) {
    test::CoreApp();
    test::TempDir dir;
    HttpTestServer server;
    // Each answer comes well after the test has looked at what arrived meanwhile.
    server.Route("/slow.jpg", {{1500, HttpTestServer::Head(200, "OK", 7) + "picture"}});
    WorkerLauncher launcher({});
    std::vector<int> completed;
    auto request = [&](int slot, const std::string& host) {
        DownloadRequest r;
        r.Slot = slot;
        r.TempFile = (dir.path() / (std::to_string(slot) + ".tmp")).string();
        r.Url = "http://" + host + ":" + std::to_string(server.port()) + "/slow.jpg";
        return r;
    };
    for (int slot = 1; slot <= 5; ++slot)
        launcher.Start(request(slot, "127.0.0.1"),
                       [&](const DownloadRequest& r, const DownloadResult& result) {
                           EXPECT_EQ(result.outcome, DownloadOutcome::Complete);
                           completed.push_back(r.Slot);
                       });
    // Another host name of the same machine is another host: it does not wait.
    launcher.Start(request(6, "localhost"), [&](const DownloadRequest& r, const DownloadResult&) {
        completed.push_back(r.Slot);
    });
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return server.Requests().size() >= 3; }, 5000));
    // Whatever else could arrive before the first answers does so in this time.
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 700)
        test::ProcessEventsUntil([] { return false; }, 50);
    EXPECT_EQ(server.Requests().size(), 3u);
    EXPECT_TRUE(completed.empty());

    ASSERT_TRUE(test::ProcessEventsUntil([&] { return completed.size() == 6; }, 20000));
    EXPECT_EQ(server.Requests().size(), 6u);
    // The waiting ones went in the order asked.
    std::vector<int> sameHost;
    for (int slot : completed)
        if (slot != 6)
            sameHost.push_back(slot);
    ASSERT_EQ(sameHost.size(), 5u);
    std::sort(sameHost.begin(), sameHost.begin() + 2);
    std::sort(sameHost.begin() + 2, sameHost.begin() + 4);
    EXPECT_EQ(sameHost, (std::vector<int>{1, 2, 3, 4, 5}));
}

} // namespace
} // namespace orvenda
