/*
 * Drives DownloadToFile against loopback servers, plain and TLS, and compares the outcome with the
 * bytes left in the target file and the requests the server saw. The tests pin the order inside a
 * download: the file is taken first, then the connection is made, then the request goes out, so a
 * held file or a refused certificate means that nothing was sent. Bytes that arrived stay in the
 * file when a download breaks off, so callers must go by the outcome. The last test runs a
 * download in a DownloadWorker and checks where it completes and when it lets go of the file.
 */
#include "catalogue/webcam_table.h"
#include "engine/download_worker.h"
#include "engine/http_download.h"
#include "fakes/http_test_server.h"
#include "fakes/qt_test_app.h"
#include "fakes/test_certificates.h"
#include "fakes/test_support.h"
#include "platform/file_lock.h"
#include "platform/picture_cache.h"

#include <QPointer>
#include <QThread>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace orvenda {
namespace {

using test::HttpTestServer;
using test::ReadFile;

// The line breaks on both sides make this a match of the whole line: "Accept: text/html" would not
// match the longer Accept line that is sent. Lines joined by a line break can be passed as one,
// and then must follow each other directly in that order.
bool HasHeader(const std::string& head, const std::string& line) {
    return head.find("\r\n" + line + "\r\n") != std::string::npos;
}

// A request for url into file, as a row without Referer or Agent asks.
DownloadRequest Get(const std::string& url, const std::string& file, const std::string& cached = {},
                    const PictureValidators& validators = {}) {
    DownloadRequest request;
    request.Url = url;
    request.TempFile = file;
    request.CachedFile = cached;
    request.Validators = validators;
    return request;
}

// The target file lies in the temporary folder, so dir must be declared before it. It does not
// exist when a test starts; the download makes it.
class DownloadTest : public ::testing::Test {
protected:
    test::TempDir dir;
    HttpTestServer server;
    std::string file = (dir.path() / "2.tmp").string();
};

TEST_F(DownloadTest, StreamsA200BodyInPiecesWithTheFixedHeaders) {
    const std::string body(3 * 7000, 'x');
    server.Route("/cam.jpg", {{0, HttpTestServer::Head(200, "OK", body.size())},
                              {0, body.substr(0, 7000)},
                              {150, body.substr(7000, 7000)},
                              {150, body.substr(14000)}});

    const auto result = DownloadToFile(Get(server.Url("/cam.jpg"), file));

    EXPECT_EQ(result.outcome, DownloadOutcome::Complete);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(ReadFile(file), body);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& head = requests[0];
    EXPECT_EQ(head.rfind("GET /cam.jpg HTTP/1.1\r\n", 0), 0u) << head;
    EXPECT_TRUE(HasHeader(head, std::string("User-Agent: Orvenda/") + ORVENDA_VERSION)) << head;
    EXPECT_TRUE(HasHeader(head, "Accept: text/html, */*")) << head;
    EXPECT_EQ(head.find("Referer"), std::string::npos) << "an empty Referer must not be sent";
}

// A picture equal to the cached one is compared as it arrives and never written; any other
// body ends up in the file whole, as without a cached picture.
TEST_F(DownloadTest, ABodyEqualToTheCachedPictureIsNotWritten) {
    const std::string cached = (dir.path() / "2.jpg").string();
    std::string picture(3 * 7000, 'p');
    // Without the second term the pattern would repeat every 256 bytes, and data at a wrong offset
    // could pass for right. With it, byte 44 is 308, kept as 52, while byte 300, one turn of 256
    // later, is 2101, kept as 53.
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = char(i * 7 + i / 300);
    test::WriteFile(cached, picture);
    std::string changedLate = picture;
    // Byte 15000 lies in the last of the three pieces, so 14000 equal bytes have gone by before
    // the difference shows, and they must still reach the file.
    changedLate[15000] ^= 1;
    // Unchanged needs the same bytes and the same length: the 9000-byte part matches to its end
    // and the longer body matches through the whole cached picture, yet both are written. A stall
    // after 14000 equal bytes leaves those in the file, though they had matched so far.
    const struct {
        const char* what;
        std::string body;
        int stallMs; // before the last third
        DownloadOutcome outcome;
        bool unchanged;
        std::string inFile;
    } cases[] = {
        {"the same", picture, 0, DownloadOutcome::Complete, true, ""},
        {"one byte changed late", changedLate, 0, DownloadOutcome::Complete, false, changedLate},
        {"a part of it", picture.substr(0, 9000), 0, DownloadOutcome::Complete, false,
         picture.substr(0, 9000)},
        {"longer", picture + "more", 0, DownloadOutcome::Complete, false, picture + "more"},
        {"stalled while equal", picture, 2500, DownloadOutcome::TimedOut, false,
         picture.substr(0, 14000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cuts the body at 7000 and 14000. The 9000-byte body gives 7000, 2000 and nothing; the
        // min in the last piece keeps substr from starting past the end, which would throw.
        const std::size_t third = std::min<std::size_t>(7000, c.body.size());
        server.Route("/cam.jpg",
                     {{0, HttpTestServer::Head(200, "OK", c.body.size())},
                      {0, c.body.substr(0, third)},
                      {100, c.body.substr(third, 2 * third - third)},
                      {100 + c.stallMs, c.body.substr(std::min(c.body.size(), 2 * third))}});
        HttpOptions options;
        options.readTimeoutMs = 500;
        const auto result = DownloadToFile(Get(server.Url("/cam.jpg"), file, cached), options);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.unchanged, c.unchanged);
        const std::string written = ReadFile(file);
        EXPECT_TRUE(written == c.inFile) << written.size() << " bytes, not " << c.inFile.size();
        EXPECT_TRUE(ReadFile(cached) == picture) << "the cached picture is only read";
    }
}

// What a row asks with: its Referer when it has one, and a browser's User-Agent only when its
// operator answers browsers only; otherwise the program names itself.
TEST_F(DownloadTest, SendsTheRowsRefererAndUserAgent) {
    server.Route("/cam.jpg", HttpTestServer::Ok("jpeg"));
    const struct {
        const char* referer;
        bool browser;
        const char* agent;
    } cases[] = {
        {"", false, kProgramUserAgent},
        {"https://example.org/harbour.html", false, kProgramUserAgent},
        {"", true, kBrowserUserAgent},
        {"https://example.org/harbour.html", true, kBrowserUserAgent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.referer << (c.browser ? " browser" : ""));
        WebcamRecord row;
        row.Index = 7;
        row.PictureUrl = server.Url("/cam.jpg");
        row.RefererUrl = c.referer;
        row.BrowserAgent = c.browser;
        // The request comes from the row, so this also covers how RequestForRow carries over the
        // address, the Referer and the choice of agent; the target file is added here.
        DownloadRequest request = RequestForRow(row);
        request.TempFile = file;
        const std::size_t before = server.Requests().size();
        ASSERT_EQ(DownloadToFile(request).outcome, DownloadOutcome::Complete);
        ASSERT_EQ(server.Requests().size(), before + 1);
        const std::string head = server.Requests().back();
        EXPECT_TRUE(HasHeader(head, std::string("User-Agent: ") + c.agent)) << head;
        EXPECT_EQ(head.find("Referer") != std::string::npos, *c.referer != 0) << head;
        if (*c.referer) {
            EXPECT_TRUE(HasHeader(head, std::string("Referer: ") + c.referer)) << head;
        }
    }
    EXPECT_EQ(std::string(kProgramUserAgent), "Orvenda/" ORVENDA_VERSION);
    EXPECT_NE(std::string(kBrowserUserAgent).find("Firefox/"), std::string::npos);
}

TEST_F(DownloadTest, ErrorStatusesAndRedirectsLeaveAnEmptyFileAndAreNotFollowed) {
    server.Route("/elsewhere.jpg", HttpTestServer::Ok("moved picture"));
    const struct {
        int status;
        const char* reason;
        std::string headers;
    } cases[] = {
        {404, "Not Found", ""},
        {500, "Internal Server Error", ""},
        {301, "Moved Permanently", "Location: " + server.Url("/elsewhere.jpg") + "\r\n"},
        {302, "Found", "Location: " + server.Url("/elsewhere.jpg") + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // Old content first, so that an empty file afterwards shows that the download cleared it
        // and kept the error page out.
        test::WriteFile(file, "old content");
        server.Route("/cam.jpg", HttpTestServer::Status(c.status, c.reason,
                                                        "<html>error page</html>", c.headers));
        // The redirect target is on the same server, so following it would raise the count by 2.
        const auto before = server.Requests().size();

        const auto result = DownloadToFile(Get(server.Url("/cam.jpg"), file));

        EXPECT_EQ(result.outcome, DownloadOutcome::HttpStatus);
        EXPECT_EQ(result.status, c.status);
        EXPECT_TRUE(std::filesystem::exists(file));
        EXPECT_EQ(ReadFile(file), "");
        EXPECT_EQ(server.Requests().size(), before + 1) << "a redirect must not be followed";
        EXPECT_EQ(result.redirect, c.headers.empty() ? "" : server.Url("/elsewhere.jpg"))
            << "where it pointed is told";
    }
}

HttpTestServer::Picture Served(const std::string& body, const std::string& etag,
                               const std::string& lastModified, bool ignoresConditions = false) {
    HttpTestServer::Picture p;
    p.body = body;
    p.etag = etag;
    p.lastModified = lastModified;
    p.ignoresConditions = ignoresConditions;
    return p;
}

// With the validators of the cached picture the request asks only for a change: a 304 to it
// is a complete download of the cached picture and writes nothing. Without them, or from a
// server that answers in full anyway, it is as any other answer.
TEST_F(DownloadTest, AConditionalRequestIsAnsweredWithTheCachedPictureOrANewOne) {
    const std::string cached = (dir.path() / "2.jpg").string();
    const std::string date = "Tue, 15 Dec 2026 10:00:00 GMT";
    const std::string picture(5000, 'p');
    test::WriteFile(cached, picture);
    // Where sentLines holds two lines it also fixes their order, tag before date. In the last case
    // the tag still matches but the server answers in full, so the new body must be taken although
    // the request was conditional.
    const struct {
        const char* what;
        HttpTestServer::Picture served;
        PictureValidators sent;
        const char* sentLines; // in the request
        bool notModified;
        std::string inFile;
    } cases[] = {
        {"the same tag",
         Served(picture, "\"v1\"", date),
         {"\"v1\"", date},
         "If-None-Match: \"v1\"\r\nIf-Modified-Since: Tue, 15 Dec 2026 10:00:00 GMT",
         true,
         ""},
        {"a new tag",
         Served("new picture", "\"v2\"", date),
         {"\"v1\"", date},
         "If-None-Match: \"v1\"",
         false,
         "new picture"},
        {"the same date",
         Served(picture, "", date),
         {"", date},
         "If-Modified-Since: Tue, 15 Dec 2026 10:00:00 GMT",
         true,
         ""},
        {"a later date",
         Served("new picture", "", "Tue, 15 Dec 2026 10:00:30 GMT"),
         {"", date},
         "If-Modified-Since: Tue, 15 Dec 2026 10:00:00 GMT",
         false,
         "new picture"},
        {"conditions ignored",
         Served("new picture", "\"v1\"", "", true),
         {"\"v1\"", ""},
         "If-None-Match: \"v1\"",
         false,
         "new picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.ServePicture("/cam.jpg", c.served);
        const auto before = server.Requests().size();

        const auto result = DownloadToFile(Get(server.Url("/cam.jpg"), file, cached, c.sent));

        ASSERT_EQ(server.Requests().size(), before + 1);
        EXPECT_TRUE(HasHeader(server.Requests().back(), c.sentLines)) << server.Requests().back();
        EXPECT_EQ(result.outcome, DownloadOutcome::Complete);
        EXPECT_EQ(result.status, c.notModified ? 304 : 200);
        EXPECT_EQ(result.notModified, c.notModified);
        // The full answers here differ from the cached picture, so unchanged follows notModified;
        // with an equal body in a 200 the two would part.
        EXPECT_EQ(result.unchanged, c.notModified);
        EXPECT_EQ(ReadFile(file), c.inFile);
        EXPECT_EQ(result.validators, (PictureValidators{c.served.etag, c.served.lastModified}))
            << "a 304 tells its validators too";
        EXPECT_EQ(ReadFile(cached), picture);
    }
    // Over the five cases, the same tag and the same date gave a 304; the new tag, the later date
    // and the ignored conditions gave a full answer.
    EXPECT_EQ(server.NotModifiedAnswers("/cam.jpg"), 2);
    EXPECT_EQ(server.FullAnswers("/cam.jpg"), 3);

    // Without validators nothing conditional goes out, and a 304 is an error status.
    server.Route("/plain.jpg", HttpTestServer::Status(304, "Not Modified", ""));
    const auto result = DownloadToFile(Get(server.Url("/plain.jpg"), file, cached));
    EXPECT_EQ(server.Requests().back().find("If-"), std::string::npos) << server.Requests().back();
    EXPECT_EQ(result.outcome, DownloadOutcome::HttpStatus);
    EXPECT_FALSE(result.unchanged);
}

TEST_F(DownloadTest, TellsHowLongTheAnswerSaysThePictureStays) {
    server.ServePicture("/cam.jpg", [] {
        auto p = Served("jpeg", "\"t\"", "");
        p.extraHeaders = "Cache-Control: max-age=120\r\nAge: 20\r\n";
        return p;
    }());
    // A max-age of 120 less an Age of 20 leaves 100 seconds; an answer without these headers gives
    // 0.
    EXPECT_EQ(DownloadToFile(Get(server.Url("/cam.jpg"), file)).freshForSeconds, 100);
    server.Route("/plain.jpg", HttpTestServer::Ok("jpeg"));
    EXPECT_EQ(DownloadToFile(Get(server.Url("/plain.jpg"), file)).freshForSeconds, 0);
}

TEST_F(DownloadTest, AnEmpty200LeavesAnEmptyFile) {
    server.Route("/cam.jpg", HttpTestServer::Ok(""));
    // A body of no bytes is still Complete here: the download judges the transfer, not whether a
    // picture came.
    const auto result = DownloadToFile(Get(server.Url("/cam.jpg"), file));
    EXPECT_EQ(result.outcome, DownloadOutcome::Complete);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

TEST_F(DownloadTest, AStallOfMoreThanFiveSecondsMidBodyKeepsWhatArrived) {
    const std::string half(20000, 'a');
    // Announces 40000 bytes, sends 20000 and then pauses 7 seconds. The download runs with the
    // default options, so this test takes as long as the default read time-out and holds that
    // below 7 seconds.
    server.Route("/cam.jpg",
                 {{0, HttpTestServer::Head(200, "OK", 2 * half.size()) + half}, {7000, half}});

    const auto result = DownloadToFile(Get(server.Url("/cam.jpg"), file));

    EXPECT_EQ(result.outcome, DownloadOutcome::TimedOut);
    EXPECT_EQ(ReadFile(file), half);
}

TEST_F(DownloadTest, AServerSilentBeforeTheStatusLineTimesOut) {
    server.Route("/cam.jpg", {{3000, HttpTestServer::Head(200, "OK", 4) + "late"}});
    HttpOptions quick;
    quick.readTimeoutMs = 1000;

    const auto result = DownloadToFile(Get(server.Url("/cam.jpg"), file), quick);

    EXPECT_EQ(result.outcome, DownloadOutcome::TimedOut);
    EXPECT_EQ(ReadFile(file), "");
}

// Every way a body can fail to arrive whole: none of them is a complete download, and the file
// never grows past the size bound.
TEST_F(DownloadTest, ABodyThatDoesNotArriveWholeIsNotComplete) {
    HttpOptions quick;
    quick.readTimeoutMs = 600;
    quick.totalTimeoutMs = 2500;
    quick.maxBytes = 10000;
    const std::string part(4000, 'p');
    const auto head = [](std::size_t length) { return HttpTestServer::Head(200, "OK", length); };
    const std::string closeDelimited = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
    // A body that ends with the connection announces no size, so the bound has to work on the
    // bytes as they come: the third part of 4000 would make 12000.
    HttpTestServer::Answer endless{{0, closeDelimited}};
    for (int i = 0; i < 200; ++i)
        endless.push_back({5, part});
    // A byte each 300 ms stays under the 600 ms read limit, and 100 of them would take 30 seconds,
    // so the total limit of 2500 ms must end it, after some eight bytes.
    HttpTestServer::Answer drip{{0, head(100)}};
    for (int i = 0; i < 100; ++i)
        drip.push_back({300, "d"}); // always within the read time-out, never done in time

    // The broken chunk announces hex 10, that is 16 bytes, but 4000 follow without the line break
    // due after the sixteenth. The announced 20000 bytes exceed the bound by the header alone.
    const struct {
        const char* name;
        HttpTestServer::Answer answer;
        DownloadOutcome outcome;
    } cases[] = {
        {"a stall mid-body", {{0, head(8000) + part}, {1500, part}}, DownloadOutcome::TimedOut},
        {"a reset mid-body", {{0, head(8000) + part, true}}, DownloadOutcome::Failed},
        {"shorter than announced", {{0, head(8000) + part}}, DownloadOutcome::Failed},
        {"a broken chunked body",
         {{0, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n" + part}},
         DownloadOutcome::Failed},
        {"announced larger than the bound",
         {{0, head(20000) + part}, {0, part}},
         DownloadOutcome::TooLarge},
        {"a body that never ends", endless, DownloadOutcome::TooLarge},
        {"a drip that never meets the read time-out", drip, DownloadOutcome::TimedOut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Route("/cam.jpg", c.answer);
        const auto result = DownloadToFile(Get(server.Url("/cam.jpg"), file), quick);
        EXPECT_EQ(OutcomeName(result.outcome), std::string(OutcomeName(c.outcome))) << result.error;
        // file_size throws for a missing file, so this also needs the file to exist after a failed
        // download.
        EXPECT_LE(std::filesystem::file_size(file), 10000u);
    }
}

TEST_F(DownloadTest, ASecondWorkerOnAHeldFileNeitherTruncatesNorSends) {
    // Stands for a first worker in mid-download; its 7 bytes must outlast the second attempt.
    auto holder = ExclusiveFile::CreateForWriting(file);
    ASSERT_TRUE(holder);
    ASSERT_TRUE(holder->Write("partial", 7));
    server.Route("/cam.jpg", HttpTestServer::Ok("new picture"));

    EXPECT_EQ(PictureFileSize(file), -1) << "a held file reads as unavailable";
    // The second attempt has to fail at the file, before the server hears of it. Truncating before
    // the hold is won would have wiped the 7 bytes.
    const auto result = DownloadToFile(Get(server.Url("/cam.jpg"), file));

    EXPECT_EQ(result.outcome, DownloadOutcome::FileNotCreated);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(ReadFile(file), "partial");
    holder.reset();
    EXPECT_EQ(PictureFileSize(file), 7);
}

TEST_F(DownloadTest, AMissingFolderSendsNothing) {
    server.Route("/cam.jpg", HttpTestServer::Ok("x"));
    // The download does not make folders: the file cannot be created, and that ends it before a
    // request.
    const auto result =
        DownloadToFile(Get(server.Url("/cam.jpg"), (dir.path() / "no/such/1.tmp").string()));
    EXPECT_EQ(result.outcome, DownloadOutcome::FileNotCreated);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(DownloadTest, IgnoresProxiesNamedByTheEnvironment) {
    server.Route("/cam.jpg", HttpTestServer::Ok("direct"));
    ::setenv("http_proxy", "http://127.0.0.1:9", 1);
    ::setenv("HTTP_PROXY", "http://127.0.0.1:9", 1);
    // A download through the named proxy would not reach the test server. The variables belong to
    // the whole process, so they are unset before the results are checked.
    const auto result = DownloadToFile(Get(server.Url("/cam.jpg"), file));
    ::unsetenv("http_proxy");
    ::unsetenv("HTTP_PROXY");
    EXPECT_EQ(result.outcome, DownloadOutcome::Complete) << result.error;
    EXPECT_EQ(ReadFile(file), "direct");
}

TEST_F(DownloadTest, ARefusedConnectionLeavesAnEmptyFile) {
    // A port that was just free: nothing listens there.
    std::string url;
    {
        HttpTestServer gone;
        url = gone.Url("/cam.jpg");
    }
    const auto result = DownloadToFile(Get(url, file));
    EXPECT_EQ(result.outcome, DownloadOutcome::CouldNotConnect);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

// HTTPS against a loopback server whose certificate comes from an authority made for the
// test, which the download is told to trust; certificates are checked as always.
class TlsDownloadTest : public ::testing::Test {
protected:
    HttpTestServer::Tls Tls(int handshakeDelayMs = 0) const {
        return {certs.ServerCertPem(), certs.ServerKeyPem(), handshakeDelayMs};
    }
    HttpOptions Trusting() const {
        HttpOptions options;
        // The test authority is made known through caFile alone; checking stays on, as the test
        // that leaves it out shows.
        options.caFile = certs.CaFile();
        return options;
    }

    test::TempDir dir;
    test::TestCertificates certs;
    std::string file = (dir.path() / "2.tmp").string();
};

TEST_F(TlsDownloadTest, SpeaksHttp11ToAServerThatWouldTakeHttp2) {
    HttpTestServer server(Tls());
    server.Route("/cam.jpg", HttpTestServer::Ok("picture"));

    const auto result = DownloadToFile(Get(server.Url("/cam.jpg"), file), Trusting());

    EXPECT_EQ(server.Protocols(), std::vector<std::string>{"http/1.1"});
    EXPECT_EQ(result.outcome, DownloadOutcome::Complete) << result.error;
    EXPECT_EQ(ReadFile(file), "picture");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].rfind("GET /cam.jpg HTTP/1.1\r\n", 0), 0u);
}

// The read time-out counts from the request; a slow connection set-up is bounded by the
// connect time-out alone.
TEST_F(TlsDownloadTest, AHandshakeSlowerThanTheReadTimeOutStillGetsThrough) {
    // The same 7 seconds that end a stalled body under the default options pass here, because the
    // read limit does not run yet during the handshake.
    HttpTestServer server(Tls(7000));
    server.Route("/cam.jpg", HttpTestServer::Ok("slow link"));

    const auto result = DownloadToFile(Get(server.Url("/cam.jpg"), file), Trusting());

    EXPECT_EQ(result.outcome, DownloadOutcome::Complete) << result.error;
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(ReadFile(file), "slow link");
}

TEST_F(TlsDownloadTest, AHandshakeLongerThanTheConnectTimeOutFails) {
    HttpTestServer server(Tls(3000));
    server.Route("/cam.jpg", HttpTestServer::Ok("too late"));
    HttpOptions options = Trusting();
    // The connect limit of 1 second lies below the 3-second handshake and the read limit of 10 far
    // above it, so of these two it is the connect limit that can end the attempt. An end within
    // 2500 ms, before the handshake would be through, confirms it.
    options.connectTimeoutMs = 1000;
    options.readTimeoutMs = 10000;

    const auto started = std::chrono::steady_clock::now();
    const auto result = DownloadToFile(Get(server.Url("/cam.jpg"), file), options);

    EXPECT_EQ(result.outcome, DownloadOutcome::TimedOut) << result.error;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500));
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(TlsDownloadTest, ACertificateFromAnAuthorityNotTrustedIsRefused) {
    HttpTestServer server(Tls());
    server.Route("/cam.jpg", HttpTestServer::Ok("picture"));

    // Called without Trusting, so the test authority is unknown and the connection fails before a
    // request can go out.
    const auto result = DownloadToFile(Get(server.Url("/cam.jpg"), file));

    EXPECT_EQ(result.outcome, DownloadOutcome::Failed);
    EXPECT_TRUE(server.Requests().empty()) << "nothing is sent over an unchecked connection";
    EXPECT_EQ(ReadFile(file), "");
}

TEST_F(DownloadTest, AWorkerCompletesOnceOnTheCreatingThreadThenFreesItself) {
    // The completion is delivered to the creating thread, which needs an application object and a
    // running event loop for it.
    test::CoreApp();
    server.Route("/cam.jpg", HttpTestServer::Ok("picture"));
    DownloadRequest request;
    request.TempFile = file;
    request.Url = server.Url("/cam.jpg");
    auto* worker = new DownloadWorker(request, {});
    // Turns null when the worker is deleted. The test must not delete it; the worker does that
    // itself after its completion.
    QPointer<DownloadWorker> alive(worker);
    int calls = 0;
    bool onMainThread = false;
    bool workerWaiting = false;
    std::string seenFile;
    bool heldForTheCompletion = false;
    // The completion collects what it sees and checks nothing itself. The captured locals outlive
    // it because the test waits below for the worker's end.
    worker->OnFinished = [&](const DownloadWorker& w) {
        ++calls;
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        workerWaiting = w.isRunning(); // the worker thread blocks until this returns
        seenFile = ReadFile(w.Request().TempFile);
        // A size of -1 is what a file held elsewhere reports, as in the test of the held file; the
        // 7 afterwards is the length of "picture".
        heldForTheCompletion = PictureFileSize(w.Request().TempFile) == -1;
    };
    worker->start();

    // Waits for the deletion, not for the call, so a second call before the worker's end would be
    // counted too.
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return alive.isNull(); }, 10000));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onMainThread);
    EXPECT_TRUE(workerWaiting);
    EXPECT_EQ(seenFile, "picture") << "the file is complete when the completion runs";
    EXPECT_TRUE(heldForTheCompletion) << "no other download can take it meanwhile";
    EXPECT_EQ(PictureFileSize(file), 7) << "and let go afterwards";
}

} // namespace
} // namespace orvenda
