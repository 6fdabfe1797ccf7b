#include "fakes/http_test_server.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace orvenda::test {

HttpTestServer::HttpTestServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0)
        throw std::runtime_error("socket failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 16) != 0)
        throw std::runtime_error("bind/listen failed");
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

HttpTestServer::~HttpTestServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    ::shutdown(listenFd_, SHUT_RDWR);
    ::close(listenFd_);
    acceptor_.join();
    for (auto& t : connections_)
        t.join();
}

void HttpTestServer::Route(const std::string& path, Answer answer) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(answer);
}

std::string HttpTestServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> HttpTestServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::string HttpTestServer::Head(int status, const std::string& reason, std::size_t contentLength,
                                 const std::string& extraHeaders) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Length: " + std::to_string(contentLength) + "\r\nConnection: close\r\n" +
           extraHeaders + "\r\n";
}

HttpTestServer::Answer HttpTestServer::Ok(const std::string& body) {
    return {{0, Head(200, "OK", body.size(), "Content-Type: image/jpeg\r\n") + body}};
}

HttpTestServer::Answer HttpTestServer::Status(int status, const std::string& reason,
                                              const std::string& body,
                                              const std::string& extraHeaders) {
    return {{0, Head(status, reason, body.size(), extraHeaders) + body}};
}

void HttpTestServer::AcceptLoop() {
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (stopping_)
                return;
            continue;
        }
        std::lock_guard lock(mutex_);
        if (stopping_) {
            ::close(fd);
            return;
        }
        connections_.emplace_back([this, fd] { Serve(fd); });
    }
}

bool HttpTestServer::SleepUnlessStopped(int ms) {
    std::unique_lock lock(mutex_);
    return !stopped_.wait_for(lock, std::chrono::milliseconds(ms),
                              [this] { return stopping_.load(); });
}

void HttpTestServer::Serve(int fd) {
    std::string head;
    char buf[4096];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        head.append(buf, static_cast<std::size_t>(n));
    }
    Answer answer;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(head);
        const auto sp1 = head.find(' ');
        const auto sp2 = head.find(' ', sp1 + 1);
        const std::string path =
            sp1 == std::string::npos ? std::string() : head.substr(sp1 + 1, sp2 - sp1 - 1);
        const auto it = routes_.find(path);
        answer = it != routes_.end() ? it->second : Status(404, "Not Found", "no such picture");
    }
    for (const Step& step : answer) {
        if (step.delayMs > 0 && !SleepUnlessStopped(step.delayMs))
            break;
        if (::send(fd, step.bytes.data(), step.bytes.size(), MSG_NOSIGNAL) < 0)
            break;
    }
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

} // namespace orvenda::test
