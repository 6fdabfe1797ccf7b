// Real downloads against a loopback server that misbehaves, each completed by the refresh
// engine: only a whole download replaces the slot's cached picture.
#include "catalogue/webcam_addresses.h"
#include "engine/refresh_engine.h"
#include "engine/worker_launcher.h"
#include "fakes/fake_refresh_ports.h"
#include "fakes/http_test_server.h"
#include "fakes/qt_test_app.h"
#include "fakes/test_support.h"
#include "platform/data_folder.h"
#include "platform/picture_cache.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <vector>

namespace orvenda {
namespace {

namespace fs = std::filesystem;
using test::HttpTestServer;
using test::ReadFile;

// Runs a real download for slot 1 of layout 1 and passes its result to an engine whose other
// partners are fakes. The engine is built from the members above it, so it must stay last; the
// constructor body then fills settings after the engine already exists.
class DownloadFaultsTest : public ::testing::Test {
protected:
    DownloadFaultsTest() {
        settings = FirstRunDefaults();
        settings.DataFolder = dir.str();
        settings.Layout = 1;
        PrepareDataFolder(settings.DataFolder, LayoutIds());
        // The 1500 ms pauses in the failure cases outlast this limit, so they end as stalls before
        // the total time is used up.
        options.readTimeoutMs = 600;
        options.totalTimeoutMs = 3000;
        options.maxBytes = 10000; // far below the real bound, to keep the test small
    }

    // Downloads the route for slot 1 of layout 1 on a real worker and runs its completion.
    DownloadOutcome DownloadSlot1(const HttpTestServer::Answer& answer) {
        server.Route("/cam.jpg", answer);
        WorkerLauncher launcher([](const std::exception& e) { FAIL() << e.what(); }, options);
        DownloadRequest request;
        request.Layout = 1;
        request.Slot = 1;
        request.TempFile = SlotTempFile(settings.DataFolder, 1, 1);
        request.CachedFile = SlotPictureFile(settings.DataFolder, 1, 1);
        request.Url = server.Url("/cam.jpg");
        bool done = false;
        DownloadOutcome outcome = DownloadOutcome::Failed;
        // The completion writes to locals by reference, so it has to run before this function
        // returns. It waits for the event loop, which ProcessEventsUntil turns; done is set last,
        // once the engine has dealt with the result.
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
    const WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    RefreshEngine engine{settings, view, composer, unused, ticks, catalogue};
};

TEST_F(DownloadFaultsTest, AFailedDownloadLeavesTheOldPictureByteForByte) {
    // The explicit length carries the string past the zero byte inside it, where conversion from a
    // plain literal would stop.
    const std::string old("\xff\xd8\xff\xe0 old picture \0 with every byte", 32);
    const std::string part(4000, 'p');
    const auto head = [](std::size_t length) { return HttpTestServer::Head(200, "OK", length); };
    // Without a Content-Length the client cannot refuse this body by its header. The hundred parts
    // add up to 400000 bytes against a bound of 10000, so the running count has to end it.
    HttpTestServer::Answer endless{{0, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"}};
    for (int i = 0; i < 100; ++i)
        endless.push_back({5, part});

    HttpTestServer elsewhere;
    elsewhere.Route("/cam.jpg", HttpTestServer::Ok("moved picture"));

    // The first eleven cases end with an outcome other than Complete, the 304 among them because
    // the request carried no validators. The last two are Complete as far as HTTP goes, so there
    // it is the engine that must turn the body down.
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
        {"200 with a web page", HttpTestServer::Ok("<html><body>Forbidden</body></html>"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the old picture and emptied fakes, so the checks below see one
        // completion.
        test::WriteFile(SlotPictureFile(settings.DataFolder, 1, 1), old);
        composer.composed.clear();
        composer.always.clear();
        view.events.clear();

        EXPECT_EQ(DownloadSlot1(c.answer) == DownloadOutcome::Complete, c.complete);

        EXPECT_EQ(Picture(), old);
        EXPECT_FALSE(fs::exists(SlotTempFile(settings.DataFolder, 1, 1)));
        EXPECT_EQ(composer.always, std::vector<bool>{false}) << "the composer finds nothing new";
        EXPECT_EQ(view.Of(1, 1).back().kind, test::FakeRefreshView::Kind::FailedKeptPicture)
            << "the old picture stays in the preview";
    }
    EXPECT_TRUE(elsewhere.Requests().empty()) << "redirects are not followed";
}

TEST_F(DownloadFaultsTest, AWholeDownloadReplacesThePicture) {
    test::WriteFile(SlotPictureFile(settings.DataFolder, 1, 1), "old picture");
    const std::string body(9000, 'n');

    // The body comes as 10 and then 8990 bytes, with a pause below the read time-out and a total
    // below the 10000-byte bound, so neither limit may end it.
    EXPECT_EQ(DownloadSlot1({{0, HttpTestServer::Head(200, "OK", body.size()) + body.substr(0, 10)},
                             {200, body.substr(10)}}),
              DownloadOutcome::Complete);

    EXPECT_EQ(Picture(), body);
    EXPECT_EQ(composer.composed, std::vector<int>{1});
    EXPECT_EQ(view.Of(1, 1).back().file, SlotPictureFile(settings.DataFolder, 1, 1));
}

// Lines the download workers log, gathered from every thread.
class DownloadLog {
public:
    // Qt takes a plain function pointer as handler, so the lambda cannot capture and finds the
    // object through instance_. That must be set before the handler is installed, and it allows
    // one DownloadLog at a time. Messages are not passed on to the previous handler meanwhile.
    DownloadLog() {
        instance_ = this;
        QLoggingCategory::setFilterRules(QStringLiteral("orvenda.download.info=true"));
        previous_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& message) {
                // The handler runs on whichever thread logs, while WaitFor reads the same list.
                const std::lock_guard<std::mutex> lock(instance_->mutex_);
                instance_->lines_.push_back(message.toStdString());
            });
    }
    ~DownloadLog() {
        // The handler goes before instance_ is cleared, since a message arriving in between would
        // reach a null pointer.
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules(QString());
        instance_ = nullptr;
    }
    // Waits, without running any event, until a line starts with text.
    bool WaitFor(const std::string& text, int ms) {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                // Lines logged before the call count too. The scan comes before the time check, so
                // it is made at least once, and the lock is let go before the sleep so the workers
                // can log.
                for (const std::string& line : lines_)
                    if (line.rfind(text, 0) == 0)
                        return true;
            }
            if (waited.elapsed() > ms)
                return false;
            QThread::msleep(5);
        }
    }

private:
    static inline DownloadLog* instance_ = nullptr;
    QtMessageHandler previous_ = nullptr;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// The user picks the same webcam twice in a row while the desktop keeps the main thread busy:
// the second download cannot make the slot's file (the first is writing it) and ends at once;
// the first then finishes. Both completions run only after that, the second's first. It made
// no file, so it must not remove the first one's finished picture.
TEST_F(DownloadFaultsTest, ACompletionThatMadeNoFileNeverRemovesAnotherDownloadsPicture) {
    test::WriteFile(SlotPictureFile(settings.DataFolder, 1, 1), "old picture");
    const std::string body = "the new picture";
    server.Route("/cam.jpg", {{0, HttpTestServer::Head(200, "OK", body.size())}, {800, body}});
    // Webcam 0 of this catalogue gets the loopback address, so that PickWebcam downloads from the
    // test server.
    WebcamCatalogue addresses = WebcamCatalogue::Shipped();
    ASSERT_TRUE(
        ApplyUserWebcams(addresses, "[0]\nPictureUrl=" + server.Url("/cam.jpg") + "\n").empty());
    WorkerLauncher threads([](const std::exception& e) { FAIL() << e.what(); }, options);
    int completions = 0;
    // Passes downloads on to the worker launcher and counts a completion after the engine's own
    // has returned, so a count of 2 means both results are fully handled.
    struct Counting : DownloadLauncher {
        Counting(DownloadLauncher& real, int& count) : real(real), count(count) {}
        void Start(const DownloadRequest& request, Completion done) override {
            real.Start(request,
                       [this, done](const DownloadRequest& ended, const DownloadResult& result) {
                           done(ended, result);
                           ++count;
                       });
        }
        DownloadLauncher& real;
        int& count;
    } launcher(threads, completions);
    RefreshEngine real(settings, view, composer, launcher, ticks, addresses);
    DownloadLog log;

    real.PickWebcam(1, 1, 0);
    QElapsedTimer waited;
    waited.start();
    // A worker has its file before it sends, so a request at the server shows that the first
    // download holds the slot's file. Sleeping instead of turning the event loop keeps its
    // completion pending.
    while (server.Requests().empty() && waited.elapsed() < 10'000)
        QThread::msleep(5);
    ASSERT_EQ(server.Requests().size(), 1u);
    real.PickWebcam(1, 1, 0);
    ASSERT_TRUE(log.WaitFor("slot 1: file not created", 10'000));
    ASSERT_TRUE(log.WaitFor("slot 1: complete", 10'000));

    // The waits above ran no event, so both completions are still queued; this lets them run.
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return completions == 2; }, 10'000));
    EXPECT_EQ(Picture(), body);
    EXPECT_EQ(server.Requests().size(), 1u) << "the second download sent nothing";
    EXPECT_FALSE(std::filesystem::exists(SlotTempFile(settings.DataFolder, 1, 1)));
}

} // namespace
} // namespace orvenda
