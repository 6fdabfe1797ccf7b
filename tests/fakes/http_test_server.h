#pragma once

#include <atomic>
#include <condition_variable>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ssl_ctx_st;

namespace orvenda::test {

// A real HTTP server on 127.0.0.1 with scripted answers, plain or over TLS. Each answer is a
// list of steps: wait so many milliseconds, then send these bytes; the connection is closed
// after the last step, or reset by a step that asks for it. It records the head of every
// request it receives and, over TLS, the protocol each connection agreed on.
class HttpTestServer {
public:
    struct Step {
        int delayMs = 0;
        std::string bytes;
        bool reset = false; // after the bytes, reset the connection instead of closing it
    };
    using Answer = std::vector<Step>;

    // TLS with the server's certificate and key (PEM). Like most servers it prefers HTTP/2
    // when a client offers it, though it speaks only HTTP/1.1.
    struct Tls {
        std::string certPem;
        std::string keyPem;
        int handshakeDelayMs = 0; // silence after the TCP accept, before the handshake
    };

    HttpTestServer();
    explicit HttpTestServer(const Tls& tls);
    ~HttpTestServer();

    void Route(const std::string& path, Answer answer);

    // A picture served as a server that knows its versions serves it: sent with the validators
    // given, and answered "304 Not Modified" (no body) to a request whose If-None-Match names
    // its ETag or, without If-None-Match, whose If-Modified-Since is not before its
    // Last-Modified; unless it ignores such requests. Serving another picture at the path
    // keeps the counts.
    struct Picture {
        std::string body;
        std::string etag;         // sent as ETag unless empty
        std::string lastModified; // sent as Last-Modified unless empty
        std::string extraHeaders; // more header lines, each ending in "\r\n"
        bool ignoresConditions = false;
    };
    void ServePicture(const std::string& path, Picture picture);
    // Answers given for a path served by ServePicture: in full (200), or 304.
    int FullAnswers(const std::string& path) const;
    int NotModifiedAnswers(const std::string& path) const;
    std::string Url(const std::string& path) const;
    int port() const { return port_; }

    std::vector<std::string> Requests() const;
    // The protocol agreed by ALPN on each TLS connection that completed its handshake, in
    // order; "" where none was agreed.
    std::vector<std::string> Protocols() const;

    // Common answers.
    static std::string Head(int status, const std::string& reason, std::size_t contentLength,
                            const std::string& extraHeaders = {});
    static Answer Ok(const std::string& body);
    static Answer Status(int status, const std::string& reason, const std::string& body,
                         const std::string& extraHeaders = {});

private:
    void AcceptLoop();
    void Serve(int fd);
    bool SleepUnlessStopped(int ms);
    Answer PictureAnswer(const std::string& path, const std::string& head);

    ssl_ctx_st* tls_ = nullptr;
    int handshakeDelayMs_ = 0;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    std::map<std::string, Answer> routes_;
    std::map<std::string, Picture> pictures_;
    std::map<std::string, int> fullAnswers_;
    std::map<std::string, int> notModifiedAnswers_;
    std::vector<std::string> requests_;
    std::vector<std::string> protocols_;
    struct Connection {
        std::thread thread;
        std::atomic<bool> done{false};
    };
    // Finished connections are joined as new ones arrive, so a long test does not keep the
    // stacks of thousands of ended threads.
    std::list<Connection> connections_;
    std::thread acceptor_;
};

} // namespace orvenda::test
