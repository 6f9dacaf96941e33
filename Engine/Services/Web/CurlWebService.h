#pragma once

#include "Engine/Services/Web/WebService.h"

#include <memory>
#include <vector>

namespace engine {

// Downloads with libcurl's multi interface, driven from poll() on the main thread: name lookups
// run on libcurl's resolver threads and sockets are never waited on, so a frame never blocks.
// TLS peers and host names are verified; only http and https are spoken, redirects included.
class CurlWebService final : public WebService {
public:
    CurlWebService();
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

    void* multi_ = nullptr; // CURLM*
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

} // namespace engine
