#pragma once

#include "Engine/Services/Web/WebService.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct CurlLibrary;

// Downloads with libcurl's multi interface, driven from poll() on the main thread: name lookups
// run on libcurl's resolver threads and sockets are never waited on, so a frame never blocks.
// TLS peers and host names are verified; only http and https are spoken, redirects included.
// libcurl (`soname`) is loaded at the first download; without it, downloads fail as Unavailable
// after one warning in the log.
class CurlWebService final : public WebService {
public:
    explicit CurlWebService(std::string soname = "libcurl.so.4");
    ~CurlWebService() override; // ends every transfer as Cancelled
    CurlWebService(const CurlWebService&) = delete;
    CurlWebService& operator=(const CurlWebService&) = delete;

    void start(const WebRequestPtr& request) override;
    void poll() override;
    std::size_t activeCount() const override { return transfers_.size(); }

    static constexpr const char* kUserAgent = "Velkora/1.0";

private:
    struct Transfer;
    static std::size_t collect(char* data, std::size_t size, std::size_t count, void* context);
    void finish(Transfer& transfer, int curlCode);
    void remove(std::size_t index);
    bool ready(); // loads the library on first need

    std::string soname_;
    bool loadTried_ = false;
    std::string unavailable_; // why downloads fail, when the library is not usable
    std::unique_ptr<CurlLibrary> curl_;
    void* multi_ = nullptr; // CURLM*
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

} // namespace engine
