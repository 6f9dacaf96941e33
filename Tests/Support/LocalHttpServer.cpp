/*
 * Serves one request per connection from background threads. The accept thread hands each
 * connection to a worker, which reads the request head, logs the target, copies the matching
 * route's reply and sends it. mutex_ guards the routes, the request log and the worker list, and
 * is not held while a reply is sent. Loops that wait for a client wake after 20 ms without news to
 * look at stopping_, which the destructor sets before it joins the threads.
 */
#include "Tests/Support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>

namespace velkora::test {

namespace {

const char* reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// send may take only part of the data, so the rest goes round again. MSG_NOSIGNAL turns a write to
// a closed connection into an error instead of a SIGPIPE that would by default end the test
// process. False also covers a send timeout.
bool sendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        data.remove_prefix(std::size_t(n));
    }
    return true;
}

} // namespace

LocalHttpServer::LocalHttpServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0; // a free port
    ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listenFd_, 16);
    // With port 0 the system picks the number in bind, so it has to be asked for afterwards.
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
    stopping_ = true;
    // Joined before the socket closes, so the loop never polls a closed descriptor, and before the
    // workers are collected, so none is added later.
    acceptThread_.join();
    ::close(listenFd_);
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        // The list is taken out under the lock and joined without it: a worker may still need
        // mutex_ in serve, and joining while holding it would deadlock.
        workers.swap(workers_);
    }
    for (std::thread& w : workers) {
        w.join();
    }
}

void LocalHttpServer::route(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(reply);
}

void LocalHttpServer::redirect(const std::string& path, const std::string& location, int status) {
    Reply r;
    r.status = status;
    r.location = location;
    route(path, std::move(r));
}

std::string LocalHttpServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<std::string> LocalHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int LocalHttpServer::count(std::string_view path) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const std::string& target : requests_) {
        n += std::string_view(target).substr(0, target.find('?')) == path ? 1 : 0;
    }
    return n;
}

void LocalHttpServer::acceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) {
            continue;
        }
        const int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) {
            continue;
        }
        // A client that stops reading holds a send no longer than this.
        timeval sendTimeout{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
        std::lock_guard lock(mutex_);
        workers_.emplace_back([this, fd] {
            serve(fd);
            ::close(fd);
        });
    }
}

void LocalHttpServer::serve(int fd) {
    // The request head, read with a bound on size and time.
    std::string head;
    char buffer[4096];
    // waited counts only polls that bring nothing, so 150 of them end the wait. The size is tested
    // before each read, so the head can reach 16383 + 4096 bytes.
    for (int waited = 0;
         head.find("\r\n\r\n") == std::string::npos && head.size() < 16384 && waited < 3000;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) {
            waited += 20;
            if (stopping_) {
                return;
            }
            continue;
        }
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return;
        }
        head.append(buffer, std::size_t(n));
    }
    const std::size_t sp1 = head.find(' ');
    // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, which gives the six characters /a?x=1.
    // Without the test of sp1, npos + 1 would wrap to 0 and the search would start over.
    const std::size_t sp2 = sp1 == std::string::npos ? sp1 : head.find(' ', sp1 + 1);
    if (sp2 == std::string::npos) {
        return;
    }
    const std::string target = head.substr(sp1 + 1, sp2 - sp1 - 1);
    Reply reply;
    {
        std::lock_guard lock(mutex_);
        // Logged before anything is sent, so a test that has its answer also finds the request in
        // requests().
        requests_.push_back(target);
        auto it = routes_.find(target.substr(0, target.find('?')));
        if (it != routes_.end()) {
            reply = it->second;
        } else {
            reply.status = 404;
            reply.body = "<html><body>404 Not Found</body></html>";
            reply.contentType = "text/html";
        }
    }
    std::string headers =
        "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonPhrase(reply.status) + "\r\n";
    headers += "Content-Type: " + reply.contentType + "\r\nConnection: close\r\n";
    if (!reply.location.empty()) {
        headers += "Location: " + reply.location + "\r\n";
    }
    switch (reply.behaviour) {
    case Behaviour::Normal:
        headers += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n";
        sendAll(fd, headers) && sendAll(fd, reply.body);
        break;
    case Behaviour::Endless: {
        // No length: the body goes on until the client hangs up.
        sendAll(fd, headers + "\r\n");
        const std::string chunk(16384, 'x');
        while (!stopping_ && sendAll(fd, chunk)) {
        }
        break;
    }
    case Behaviour::Stall:
        // Accepts, reads the request, then says nothing until the client gives up.
        while (!stopping_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0 && ::recv(fd, buffer, sizeof buffer, 0) <= 0) {
                break;
            }
        }
        break;
    }
    ::shutdown(fd, SHUT_WR);
}

} // namespace velkora::test
