#pragma once

#include "Engine/Services/Web/WebService.h"

#include <memory>
#include <vector>

struct emscripten_fetch_t;

namespace engine {

// Downloads through the browser (Emscripten's fetch, an XMLHttpRequest into memory), for the
// browser build. The browser does the talking: http and https only, its own TLS checks and its
// redirects (at most its own limit, to http or https), and the page's rules for other sites (the
// server has to allow this page's origin; an https page gets no http answers). The limits hold:
// the total time-out, and the size cap (a download that announces or sends more is dropped).
// Answers arrive between frames and are handed over at the next poll.
class FetchWebService final : public WebService {
public:
    FetchWebService();
    ~FetchWebService() override; // ends every transfer as Cancelled
    FetchWebService(const FetchWebService&) = delete;
    FetchWebService& operator=(const FetchWebService&) = delete;

    void start(const WebRequestPtr& request) override;
    void poll() override;
    std::size_t activeCount() const override { return transfers_.size(); }

private:
    struct Transfer;
    static void drop(Transfer& transfer, WebResponse response);
    static void succeeded(emscripten_fetch_t* fetch);
    static void failed(emscripten_fetch_t* fetch);
    static void progressed(emscripten_fetch_t* fetch);

    std::vector<std::unique_ptr<Transfer>> transfers_;
};

} // namespace engine
