#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Why a download gave nothing.
enum class WebError : std::uint8_t {
    None,
    BadAddress,  // not an http or https address
    Redirect,    // a redirect to another scheme, or more redirects than allowed
    Network,     // no connection: the host is unknown or unreachable, the connection broke
    Tls,         // the server's certificate was refused
    Timeout,     // the connect or total time-out ran out
    TooLarge,    // the body is larger than allowed
    HttpStatus,  // the server answered with an error status (4xx, 5xx)
    Unavailable, // no web service is installed
    Cancelled,   // the caller or the shutdown of the service ended it
};

std::string_view toString(WebError error);

// What one download may do. Every request is bounded: http and https only (also after a
// redirect), a limited number of redirects, a connect and a total time-out, a size cap.
struct WebLimits {
    std::size_t maxBytes = 64 * 1024;
    int connectTimeoutMs = 4000;
    int totalTimeoutMs = 8000;
    int maxRedirects = 5;

    // A small text document (64 KiB within 8 s).
    static WebLimits document() { return {}; }
    // An image (4 MiB within 15 s).
    static WebLimits image() { return {4u << 20, 4000, 15000, 5}; }
};

struct WebResponse {
    WebError error = WebError::None;
    std::string message; // one line for the log; empty on success
    long status = 0;     // the final HTTP status, 0 when no answer came
    std::string body;
    std::string finalAddress; // after redirects

    bool ok() const { return error == WebError::None; }
    static WebResponse failure(WebError error, std::string message) {
        WebResponse r;
        r.error = error;
        r.message = std::move(message);
        return r;
    }
};

// One download, shared between the caller and the web service. The caller polls isDone() (or
// awaits it from a timed sequence, see waitFor in Web.h); the response is set once, on the main
// thread, during the frame loop.
class WebRequest {
public:
    WebRequest(std::string address, WebLimits limits) : address_(std::move(address)), limits_(limits) {}

    const std::string& address() const { return address_; }
    const WebLimits& limits() const { return limits_; }
    bool isDone() const { return done_; }
    const WebResponse& response() const { return response_; }

    // The service drops the transfer at its next poll and reports Cancelled.
    void cancel() { cancelRequested_ = true; }
    bool cancelRequested() const { return cancelRequested_; }

    // For web services: sets the response once (later calls are ignored).
    void finish(WebResponse response);

private:
    std::string address_;
    WebLimits limits_;
    WebResponse response_;
    bool done_ = false;
    bool cancelRequested_ = false;
};

using WebRequestPtr = std::shared_ptr<WebRequest>;

// Whether an address may be downloaded: an absolute http or https address with a host and no
// blanks or control characters. Returns an empty string when it may, else the reason.
std::string checkWebAddress(std::string_view address);

} // namespace engine
