#pragma once

#include "Engine/Services/Web/WebService.h"

#include <future>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct CurlLibrary;

// Downloads with libcurl's multi interface, driven from poll() on the main thread: name lookups
// run on libcurl's resolver threads and sockets are never waited on, so a frame never blocks.
// TLS peers and host names are verified; only http and https are spoken, redirects included.
// libcurl (`soname`) is loaded for the first download, on a thread of its own from the poll after
// it was asked for, and the downloads asked for meanwhile start once it is there; without it,
// they fail as Unavailable after one warning in the log.
class CurlWebService final : public WebService {
public:
    explicit CurlWebService(std::string soname = "libcurl.so.4");
    ~CurlWebService() override; // ends every transfer as Cancelled
    CurlWebService(const CurlWebService&) = delete;
    CurlWebService& operator=(const CurlWebService&) = delete;

    void start(const WebRequestPtr& request) override;
    void poll() override;
    std::size_t activeCount() const override { return waiting_.size() + transfers_.size(); }

    static constexpr const char* kUserAgent = "Velkora/1.0";

private:
    struct Transfer;
    static std::size_t collect(char* data, std::size_t size, std::size_t count, void* context);
    void finish(Transfer& transfer, int curlCode);
    void remove(std::size_t index);
    void begin(const WebRequestPtr& request);
    void startLoading();
    bool settle(); // true once the library's load has ended, either way

    struct Loading {
        std::unique_ptr<CurlLibrary> library;
        std::string problem;
    };

    std::string soname_;
    std::future<Loading> loading_;
    bool settled_ = false;
    std::vector<WebRequestPtr> waiting_; // asked for while the library loads
    std::string unavailable_;            // why downloads fail, when the library is not usable
    std::unique_ptr<CurlLibrary> curl_;
    void* multi_ = nullptr; // CURLM*
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

} // namespace engine
