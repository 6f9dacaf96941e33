/*
 * Decides whether an address may be fetched and records how a download ended. Web::get runs
 * checkWebAddress first and finishes a refused request at once with the reason as its message, so
 * such a request never reaches a service. For a request that is started, the service hands over
 * the result through finish, which is what makes isDone true for the waiting caller. toString
 * gives short names for the errors.
 */
#include "Engine/Services/Web/WebRequest.h"

#include <cctype>

namespace engine {

std::string_view toString(WebError error) {
    switch (error) {
    case WebError::None:
        return "none";
    case WebError::BadAddress:
        return "bad address";
    case WebError::Redirect:
        return "redirect";
    case WebError::Network:
        return "network";
    case WebError::Tls:
        return "tls";
    case WebError::Timeout:
        return "timeout";
    case WebError::TooLarge:
        return "too large";
    case WebError::HttpStatus:
        return "http status";
    case WebError::Unavailable:
        return "unavailable";
    case WebError::Cancelled:
        return "cancelled";
    }
    return "unknown";
}

// The first result stands, so a response read once isDone is true does not change under the
// reader.
void WebRequest::finish(WebResponse response) {
    if (done_) {
        return;
    }
    response_ = std::move(response);
    done_ = true;
}

std::string checkWebAddress(std::string_view address) {
    constexpr std::size_t kMaxLength = 2048;
    if (address.empty()) {
        return "empty address";
    }
    if (address.size() > kMaxLength) {
        return "address longer than " + std::to_string(kMaxLength) + " characters";
    }
    for (char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) {
            return "address with blanks or control characters";
        }
    }
    auto hasScheme = [&](std::string_view scheme) {
        if (address.size() < scheme.size()) {
            return false;
        }
        for (std::size_t i = 0; i < scheme.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) {
                return false;
            }
        }
        return true;
    };
    std::size_t hostStart = 0;
    if (hasScheme("https://")) {
        hostStart = 8;
    } else if (hasScheme("http://")) {
        hostStart = 7;
    } else {
        return "only http and https addresses are downloaded";
    }
    const std::size_t hostEnd = address.find_first_of("/?#", hostStart);
    const std::string_view authority = address.substr(
        hostStart, hostEnd == std::string_view::npos ? std::string_view::npos : hostEnd - hostStart);
    const std::size_t at = authority.rfind('@');
    const std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (host.empty() || host[0] == ':') {
        return "address without a host";
    }
    return {};
}

} // namespace engine
