#include "Engine/Services/Web/CurlWebService.h"

#include "Engine/Services/Web/Web.h"

#include <curl/curl.h>

#include <mutex>

namespace engine {

struct CurlWebService::Transfer {
    WebRequestPtr request;
    CURL* easy = nullptr;
    std::string body;
    std::size_t maxBytes = 0;
    bool overflow = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

WebError classify(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return WebError::None;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_TOO_MANY_REDIRECTS:
        return WebError::Redirect;
    case CURLE_URL_MALFORMAT:
        return WebError::BadAddress;
    case CURLE_OPERATION_TIMEDOUT:
        return WebError::Timeout;
    case CURLE_FILESIZE_EXCEEDED:
        return WebError::TooLarge;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return WebError::Tls;
    default:
        return WebError::Network;
    }
}

} // namespace

std::size_t CurlWebService::collect(char* data, std::size_t size, std::size_t count, void* context) {
    auto* t = static_cast<Transfer*>(context);
    const std::size_t n = size * count;
    if (t->body.size() + n > t->maxBytes) {
        t->overflow = true;
        return 0; // libcurl ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

CurlWebService::CurlWebService() {
    initialiseCurlOnce();
    multi_ = curl_multi_init();
}

CurlWebService::~CurlWebService() {
    while (!transfers_.empty()) {
        transfers_.back()->request->finish(WebResponse::failure(WebError::Cancelled, "cancelled"));
        remove(transfers_.size() - 1);
    }
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlWebService::start(const WebRequestPtr& request) {
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->maxBytes = request->limits().maxBytes;
    t->easy = curl_easy_init();
    if (!t->easy || !multi_) {
        request->finish(
            WebResponse::failure(WebError::Unavailable, "the web library could not start a transfer"));
        if (t->easy) {
            curl_easy_cleanup(t->easy);
        }
        return;
    }
    CURL* e = t->easy;
    const WebLimits& limits = request->limits();
    curl_easy_setopt(e, CURLOPT_URL, request->address().c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeoutMs));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeoutMs));
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
        request->finish(
            WebResponse::failure(WebError::Unavailable, "the web library could not start a transfer"));
        curl_easy_cleanup(e);
        return;
    }
    transfers_.push_back(std::move(t));
}

void CurlWebService::poll() {
    auto* multi = static_cast<CURLM*>(multi_);
    for (std::size_t i = transfers_.size(); i-- > 0;) {
        if (transfers_[i]->request->cancelRequested()) {
            transfers_[i]->request->finish(WebResponse::failure(WebError::Cancelled, "cancelled"));
            remove(i);
        }
    }
    if (transfers_.empty()) {
        return;
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) {
            continue;
        }
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        const CURLcode code = msg->data.result;
        for (std::size_t i = 0; i < transfers_.size(); ++i) {
            if (transfers_[i].get() == t) {
                finish(*t, code);
                remove(i);
                break;
            }
        }
    }
}

void CurlWebService::finish(Transfer& t, int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    WebResponse r;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
    if (char* url = nullptr; curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url) {
        r.finalAddress = url;
    }
    if (code == CURLE_OK && (r.status < 200 || r.status >= 300)) {
        r.error = WebError::HttpStatus;
        r.message = "HTTP " + std::to_string(r.status);
    } else if (t.overflow || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = WebError::TooLarge;
        r.message = "the answer is larger than " + std::to_string(t.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        r.error = classify(code);
        r.message = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
    } else {
        r.body = std::move(t.body);
    }
    t.request->finish(std::move(r));
}

// Here rather than in Web.cpp: the browser build has no libcurl and leaves this file out.
void Web::installCurl(Runtime& runtime) {
    install(runtime, std::make_unique<CurlWebService>());
}

void CurlWebService::remove(std::size_t index) {
    Transfer& t = *transfers_[index];
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
    curl_easy_cleanup(t.easy);
    transfers_.erase(transfers_.begin() + std::ptrdiff_t(index));
}

} // namespace engine
