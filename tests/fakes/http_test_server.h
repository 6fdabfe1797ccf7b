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

    ssl_ctx_st* tls_ = nullptr;
    int handshakeDelayMs_ = 0;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    std::map<std::string, Answer> routes_;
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
