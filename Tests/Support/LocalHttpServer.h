#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace velkora::test {

// A small HTTP/1.1 server on 127.0.0.1 and a free port, run by a test in its own process. Each
// path answers as routed (the query is ignored when matching); anything else is a 404. Hostile
// answers are routes too: a redirect anywhere, an endless body, a server that never answers.
class LocalHttpServer {
public:
    enum class Behaviour { Normal, Endless, Stall };
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/octet-stream";
        std::string location; // sent as Location (redirects)
        Behaviour behaviour = Behaviour::Normal;

        static Reply ok(std::string body, std::string contentType = "application/octet-stream") {
            Reply r;
            r.body = std::move(body);
            r.contentType = std::move(contentType);
            return r;
        }
        static Reply withStatus(int code, std::string body = {}) {
            Reply r;
            r.status = code;
            r.body = std::move(body);
            return r;
        }
        static Reply behaving(Behaviour behaviour) {
            Reply r;
            r.behaviour = behaviour;
            return r;
        }
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void route(const std::string& path, Reply reply);
    void redirect(const std::string& path, const std::string& location, int status = 302);

    int port() const { return port_; }
    // "http://127.0.0.1:PORT" + path
    std::string url(std::string_view path) const;
    // Request targets (path and query) in the order they came.
    std::vector<std::string> requests() const;
    // Requests of one path, whatever their query.
    int count(std::string_view path) const;

private:
    void acceptLoop();
    void serve(int fd);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Reply> routes_;
    std::vector<std::string> requests_;
    std::vector<std::thread> workers_;
    std::thread acceptThread_;
};

} // namespace velkora::test
