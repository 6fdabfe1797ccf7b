#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvenda::test {

// A real HTTP server on 127.0.0.1 with scripted answers. Each answer is a list of steps: wait
// so many milliseconds, then send these bytes; the connection is closed after the last step.
// It records the head of every request it receives.
class HttpTestServer {
public:
    struct Step {
        int delayMs = 0;
        std::string bytes;
    };
    using Answer = std::vector<Step>;

    HttpTestServer();
    ~HttpTestServer();

    void Route(const std::string& path, Answer answer);
    std::string Url(const std::string& path) const;
    int port() const { return port_; }

    std::vector<std::string> Requests() const;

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

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    std::map<std::string, Answer> routes_;
    std::vector<std::string> requests_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

} // namespace orvenda::test
