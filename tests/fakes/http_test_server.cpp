/*
 * Answers HTTP/1.1 requests on a loopback port with what a test has set up, over plain TCP or TLS.
 * One thread accepts connections and gives each its own thread, which reads one request head,
 * picks a picture, a route or a 404, sends the answer step by step and closes. One mutex guards
 * the answers, logs, counters and connection list, and is not held while an answer is sent.
 * Stopping wakes waiting answers, then joins the acceptor before the connection threads.
 */
#include "fakes/http_test_server.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <csignal>
#include <ctime>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace orvenda::test {
namespace {

// Prefers HTTP/2 like most servers, so that a client offering it would get it.
int SelectProtocol(SSL*, const unsigned char** out, unsigned char* outLength,
                   const unsigned char* offered, unsigned int offeredLength, void*) {
    // Each name follows a byte with its length, as ALPN wants it, and `sizeof - 1` leaves out the
    // closing zero. It is static because the chosen name points into this array after the return.
    static const unsigned char preferred[] = "\x02h2\x08http/1.1";
    unsigned char* chosen = nullptr;
    // The server's list goes first, so its order decides. With no name in common the handshake
    // goes on without ALPN.
    if (SSL_select_next_proto(&chosen, outLength, preferred, sizeof preferred - 1, offered,
                              offeredLength) != OPENSSL_NPN_NEGOTIATED)
        return SSL_TLSEXT_ERR_NOACK;
    *out = chosen;
    return SSL_TLSEXT_ERR_OK;
}

// The caller owns the context returned. Certificate and key come as PEM text in memory, and any
// failure throws.
SSL_CTX* NewServerContext(const HttpTestServer::Tls& tls) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    auto load = [&](const std::string& pem, bool isKey) {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(
            BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
        if (isKey) {
            EVP_PKEY* key = PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr);
            // The context takes its own reference, so the local one is freed whether or not this
            // worked; the certificate below is treated alike.
            const bool ok = key && SSL_CTX_use_PrivateKey(ctx, key) == 1;
            EVP_PKEY_free(key);
            return ok;
        }
        X509* cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr);
        const bool ok = cert && SSL_CTX_use_certificate(ctx, cert) == 1;
        X509_free(cert);
        return ok;
    };
    // The certificate goes in before the key, so that OpenSSL refuses a key that does not belong
    // to it.
    if (!ctx || !load(tls.certPem, false) || !load(tls.keyPem, true)) {
        SSL_CTX_free(ctx);
        throw std::runtime_error("TLS set-up of the test server failed");
    }
    SSL_CTX_set_alpn_select_cb(ctx, &SelectProtocol, nullptr);
    return ctx;
}

// The value of a request header, "" when absent (the name compared without regard to case).
std::string RequestHeader(const std::string& head, const std::string& name) {
    // Lower-casing keeps the length, so positions found in this copy hold for `head`, from which
    // the value is taken with its case intact.
    std::string lowerHead = head;
    std::transform(lowerHead.begin(), lowerHead.end(), lowerHead.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string lowerName = name;
    std::transform(lowerName.begin(), lowerName.end(), lowerName.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The line break in front ties the match to the start of a line, so the name is not found
    // inside another header's name or value.
    const auto at = lowerHead.find("\r\n" + lowerName + ":");
    if (at == std::string::npos)
        return {};
    // Skips the line break, the name and the colon: 2 + 13 + 1 = 16 characters for If-None-Match.
    // With a blank value the search stops at the line's end, `begin` equals `end`, and the result
    // is empty.
    const auto begin = head.find_first_not_of(' ', at + 3 + name.size());
    const auto end = head.find("\r\n", at + 2);
    return begin == std::string::npos || begin >= end ? std::string()
                                                      : head.substr(begin, end - begin);
}

// Whether an If-None-Match list names the tag, by the weak comparison servers use for GET.
bool NamesTag(const std::string& list, const std::string& etag) {
    // Trims blanks and drops the weak mark, so W/"a" and "a" compare equal.
    const auto strong = [](std::string tag) {
        tag.erase(0, tag.find_first_not_of(' '));
        tag.erase(tag.find_last_not_of(' ') + 1);
        return tag.rfind("W/", 0) == 0 ? tag.substr(2) : tag;
    };
    std::size_t from = 0;
    for (;;) {
        const auto comma = list.find(',', from);
        // After the last comma `comma` is npos, and the huge length makes substr take the rest.
        const std::string tag = strong(list.substr(from, comma - from));
        if (tag == "*" || tag == strong(etag))
            return true;
        if (comma == std::string::npos)
            return false;
        from = comma + 1;
    }
}

// An HTTP date as a Unix time; -1 when it is not one.
long long HttpTime(const std::string& text) {
    std::tm tm{};
    const char* end = strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &tm);
    // Text left over after the date makes it invalid. timegm reads the fields as UTC, whatever the
    // machine's time zone.
    return end && *end == '\0' ? static_cast<long long>(timegm(&tm)) : -1;
}

} // namespace

// The plain constructor has finished by the time this body runs, so if NewServerContext throws,
// the destructor still runs and joins the acceptor thread.
HttpTestServer::HttpTestServer(const Tls& tls) : HttpTestServer() {
    tls_ = NewServerContext(tls);
    handshakeDelayMs_ = tls.handshakeDelayMs;
}

HttpTestServer::HttpTestServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0)
        throw std::runtime_error("socket failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which getsockname then tells, so servers in parallel
    // tests do not collide.
    addr.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 16) != 0)
        throw std::runtime_error("bind/listen failed");
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, when the socket is listening and the port is known.
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

HttpTestServer::~HttpTestServer() {
    {
        // Set under the mutex, so that a thread about to wait in SleepUnlessStopped cannot miss
        // the wake-up.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    ::shutdown(listenFd_, SHUT_RDWR);
    ::close(listenFd_);
    // The acceptor adds and removes connections, so it must have ended before the list is walked
    // without the lock.
    acceptor_.join();
    for (auto& c : connections_)
        c.thread.join();
    // Only now, since the connection threads make their sessions from this context.
    SSL_CTX_free(tls_);
}

void HttpTestServer::Route(const std::string& path, Answer answer) {
    // A change holds for later requests; an answer already chosen is a copy and goes on as it was.
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(answer);
}

void HttpTestServer::ServePicture(const std::string& path, Picture picture) {
    std::lock_guard lock(mutex_);
    pictures_[path] = std::move(picture);
}

int HttpTestServer::FullAnswers(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto it = fullAnswers_.find(path);
    return it == fullAnswers_.end() ? 0 : it->second;
}

int HttpTestServer::NotModifiedAnswers(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto it = notModifiedAnswers_.find(path);
    return it == notModifiedAnswers_.end() ? 0 : it->second;
}

// Called with the mutex held.
HttpTestServer::Answer HttpTestServer::PictureAnswer(const std::string& path,
                                                     const std::string& head) {
    const Picture& p = pictures_.at(path);
    std::string validators;
    if (!p.etag.empty())
        validators += "ETag: " + p.etag + "\r\n";
    if (!p.lastModified.empty())
        validators += "Last-Modified: " + p.lastModified + "\r\n";
    bool unchanged = false;
    if (!p.ignoresConditions) {
        // If-None-Match decides alone when it is sent: a tag that does not match gives the full
        // picture even if the date would have said unchanged.
        const std::string ifNoneMatch = RequestHeader(head, "If-None-Match");
        const std::string ifModifiedSince = RequestHeader(head, "If-Modified-Since");
        if (!ifNoneMatch.empty()) {
            unchanged = !p.etag.empty() && NamesTag(ifNoneMatch, p.etag);
        } else if (!ifModifiedSince.empty() && !p.lastModified.empty()) {
            const long long since = HttpTime(ifModifiedSince);
            const long long modified = HttpTime(p.lastModified);
            // A picture dated the same second as the client's copy counts as unchanged, one a
            // second newer does not. An unreadable date on either side gives the full picture.
            unchanged = since >= 0 && modified >= 0 && modified <= since;
        }
    }
    if (unchanged) {
        ++notModifiedAnswers_[path];
        return {{0, "HTTP/1.1 304 Not Modified\r\nConnection: close\r\n" + validators +
                        p.extraHeaders + "\r\n"}};
    }
    // Counted when the answer is chosen, before any of it is sent.
    ++fullAnswers_[path];
    return {{0, Head(200, "OK", p.body.size(),
                     "Content-Type: image/jpeg\r\n" + validators + p.extraHeaders) +
                    p.body}};
}

std::string HttpTestServer::Url(const std::string& path) const {
    return (tls_ ? "https" : "http") + std::string("://127.0.0.1:") + std::to_string(port_) + path;
}

std::vector<std::string> HttpTestServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> HttpTestServer::Protocols() const {
    std::lock_guard lock(mutex_);
    return protocols_;
}

std::string HttpTestServer::Head(int status, const std::string& reason, std::size_t contentLength,
                                 const std::string& extraHeaders) {
    // The empty line that ends the head follows `extraHeaders` directly, so each header passed in
    // must bring its own line end, as in "Retry-After: 120\r\n".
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
        // Asked again under the lock: a client accepted while the server stops is closed, and no
        // new thread starts.
        if (stopping_) {
            ::close(fd);
            return;
        }
        // Finished threads are joined whenever a client connects, so the list stays short. `done`
        // is set after Serve has returned, so such a thread no longer needs the mutex held here.
        for (auto it = connections_.begin(); it != connections_.end();) {
            if (it->done) {
                it->thread.join();
                it = connections_.erase(it);
            } else {
                ++it;
            }
        }
        // The thread keeps a reference to its entry, so `connections_` must be a container whose
        // elements stay in place while others come and go.
        Connection& c = connections_.emplace_back();
        c.thread = std::thread([this, fd, &c] {
            Serve(fd);
            c.done = true;
        });
    }
}

bool HttpTestServer::SleepUnlessStopped(int ms) {
    // True after the full delay, false when the server stops. The wait releases the mutex, so
    // other connections carry on meanwhile.
    std::unique_lock lock(mutex_);
    return !stopped_.wait_for(lock, std::chrono::milliseconds(ms),
                              [this] { return stopping_.load(); });
}

// Owns `fd` and closes it on each way out. SSL_set_fd leaves the descriptor to its caller, so
// freeing the session does not close it.
void HttpTestServer::Serve(int fd) {
    std::unique_ptr<SSL, decltype(&SSL_free)> ssl(nullptr, &SSL_free);
    if (tls_) {
        // OpenSSL writes without MSG_NOSIGNAL: a client that has gone would raise SIGPIPE and
        // end the test program. Blocked in this thread, it is dropped when the thread ends.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        if (handshakeDelayMs_ > 0)
            SleepUnlessStopped(handshakeDelayMs_);
        ssl.reset(SSL_new(tls_));
        SSL_set_fd(ssl.get(), fd);
        if (SSL_accept(ssl.get()) != 1) {
            ::close(fd);
            return;
        }
        const unsigned char* protocol = nullptr;
        unsigned int length = 0;
        // When no protocol was agreed the length is 0, and an empty entry is logged for the
        // connection.
        SSL_get0_alpn_selected(ssl.get(), &protocol, &length);
        std::lock_guard lock(mutex_);
        protocols_.emplace_back(reinterpret_cast<const char*>(protocol), length);
    }
    auto receive = [&](char* buf, int size) -> long {
        return ssl ? SSL_read(ssl.get(), buf, size) : ::recv(fd, buf, size, 0);
    };
    auto send = [&](const std::string& bytes) {
        // A step may hold only a delay or a reset. SSL_write must return more than 0 to count as
        // sent, so an empty write would look like a failure.
        if (bytes.empty())
            return true;
        return ssl ? SSL_write(ssl.get(), bytes.data(), static_cast<int>(bytes.size())) > 0
                   : ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) >= 0;
    };

    std::string head;
    char buf[4096];
    // Reads up to the empty line that ends the head, or until about 64 KiB have come. If the
    // client stops early, what came is still logged and answered.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        const long n = receive(buf, sizeof buf);
        if (n <= 0)
            break;
        head.append(buf, static_cast<std::size_t>(n));
    }
    Answer answer;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(head);
        // The path lies between the first two spaces: in "GET /500.jpg HTTP/1.1" they are at 3 and
        // 12, so 8 characters are taken from position 4.
        const auto sp1 = head.find(' ');
        const auto sp2 = head.find(' ', sp1 + 1);
        const std::string path =
            sp1 == std::string::npos ? std::string() : head.substr(sp1 + 1, sp2 - sp1 - 1);
        const auto it = routes_.find(path);
        // A picture wins over a route of the same path. The answer is copied, so the mutex can be
        // let go before the delays and the sending.
        answer = pictures_.count(path) ? PictureAnswer(path, head)
                 : it != routes_.end() ? it->second
                                       : Status(404, "Not Found", "no such picture");
    }
    for (const Step& step : answer) {
        // Stopping during a delay drops the rest of the answer, but the connection is still closed
        // in the orderly way below.
        if (step.delayMs > 0 && !SleepUnlessStopped(step.delayMs))
            break;
        if (!send(step.bytes))
            break;
        if (step.reset) {
            // No lingering: close sends a reset instead of the orderly end.
            const linger abort{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            ::close(fd);
            return;
        }
    }
    // Tells a TLS client that the data ended on purpose. It has to go out before the sending side
    // is shut.
    if (ssl)
        SSL_shutdown(ssl.get());
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

} // namespace orvenda::test
