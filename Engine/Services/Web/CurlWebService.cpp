/*
 * Moves downloads from a waiting list through libcurl's multi handle to a finished response, a
 * step at each poll(). Requests wait until the library's load has settled; after that start()
 * begins them directly. A null multi_ after settling means that downloads are unavailable, and
 * begin() then fails them at once. Each running download is a heap-allocated Transfer whose
 * address libcurl holds, so it must outlive its easy handle. The loading thread touches none of
 * the service's members: its result comes back through the future.
 */
#include "Engine/Services/Web/CurlWebService.h"

#include "Engine/Core/Log.h"
#include "Engine/Services/Web/CurlLibrary.h"
#include "Engine/Services/Web/Web.h"

#include <chrono>
#include <utility>

namespace engine {

// What one download needs while it runs. libcurl writes into body (through collect) and errorText
// by address, so a Transfer must not move; transfers_ holds pointers, and its growth leaves the
// objects in place.
struct CurlWebService::Transfer {
    WebRequestPtr request;
    CURL* easy = nullptr;
    std::string body;
    std::size_t maxBytes = 0;
    bool overflow = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

// Sorts libcurl's result codes into the engine's error kinds. A redirect to a scheme outside http
// and https ends as an unsupported protocol, hence Redirect. The write error that collect()
// provokes is not listed, because finish() checks the overflow flag before coming here.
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

// libcurl's write callback, called from within multiPerform() as data arrives; context is the
// Transfer set as CURLOPT_WRITEDATA.
std::size_t CurlWebService::collect(char* data, std::size_t size, std::size_t count, void* context) {
    auto* t = static_cast<Transfer*>(context);
    const std::size_t n = size * count;
    // Tested before appending, so the body never grows past the cap: with a cap of 100 and 90
    // bytes held, 10 more fit exactly, while 20 more end the transfer. The flag lets finish() tell
    // this from other write errors.
    if (t->body.size() + n > t->maxBytes) {
        t->overflow = true;
        return 0; // libcurl ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

CurlWebService::CurlWebService(std::string soname) : soname_(std::move(soname)) {}

CurlWebService::~CurlWebService() {
    for (const WebRequestPtr& request : waiting_) {
        request->finish(WebResponse::failure(WebError::Cancelled, "cancelled"));
    }
    // Taken from the back, so that each removal shifts nothing. The easy handles must be gone
    // before the multi handle is cleaned up below.
    while (!transfers_.empty()) {
        transfers_.back()->request->finish(WebResponse::failure(WebError::Cancelled, "cancelled"));
        remove(transfers_.size() - 1);
    }
    if (multi_) {
        curl_->multiCleanup(static_cast<CURLM*>(multi_));
    }
    // A load still under way ends before the service (the future waits for it).
}

void CurlWebService::start(const WebRequestPtr& request) {
    if (settled_) {
        begin(request);
        return;
    }
    // poll() loads the library and then starts the waiting downloads.
    waiting_.push_back(request);
}

void CurlWebService::startLoading() {
    // On a thread of its own, the frames going on meanwhile. From a poll rather than from the
    // first start(): the frame that asks for the first download (a scene's first, as a rule) is
    // not slowed by it, and a run that ends with that frame does not wait for a library it would
    // never use.
    if (!loading_.valid()) {
        // The name is captured by value and the result returned, so the thread shares no data with
        // the service and needs no lock.
        loading_ = std::async(std::launch::async, [soname = soname_] {
            Loading loading;
            if (std::optional<CurlLibrary> lib = CurlLibrary::load(soname, &loading.problem)) {
                loading.library = std::make_unique<CurlLibrary>(*lib);
            }
            return loading;
        });
    }
}

bool CurlWebService::settle() {
    if (settled_) {
        return true;
    }
    // A zero wait just asks whether the load has ended, so a frame is not held up by it.
    if (!loading_.valid() || loading_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return false;
    }
    // get() empties the future, so it can be called once; settled_ is set with it and answers
    // later calls.
    Loading loading = loading_.get();
    settled_ = true;
    if (loading.library) {
        curl_ = std::move(loading.library);
        // A library that loaded but gives no multi handle is treated like a missing one: multi_
        // stays null and the reason goes into unavailable_.
        multi_ = curl_->multiInit();
        if (!multi_) {
            loading.problem = "it could not start";
        }
    }
    if (!multi_) {
        unavailable_ = "the web library " + soname_ + " is not usable (" + loading.problem + ")";
        Log::warning("Web: " + unavailable_ + "; downloads fail");
    }
    return true;
}

void CurlWebService::begin(const WebRequestPtr& request) {
    if (!multi_) {
        request->finish(WebResponse::failure(WebError::Unavailable, unavailable_));
        return;
    }
    const CurlLibrary& curl = *curl_;
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->maxBytes = request->limits().maxBytes;
    t->easy = curl.easyInit();
    if (!t->easy) {
        request->finish(
            WebResponse::failure(WebError::Unavailable, "the web library could not start a transfer"));
        return;
    }
    CURL* e = t->easy;
    const WebLimits& limits = request->limits();
    curl.easySetopt(e, CURLOPT_URL, request->address().c_str());
    // libcurl speaks other schemes too, so the allowed ones are named for the first address and
    // again for redirects.
    curl.easySetopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easySetopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easySetopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    // easySetopt is variadic and converts nothing, so numbers must be passed as exactly the type
    // libcurl reads: long, or curl_off_t for the size.
    curl.easySetopt(e, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
    curl.easySetopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeoutMs));
    curl.easySetopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeoutMs));
    // Refuses an answer whose announced length is over the cap; collect() enforces the same cap on
    // the bytes that arrive, announced or not.
    curl.easySetopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl.easySetopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easySetopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its time-outs, which does not suit a process with
    // several threads.
    curl.easySetopt(e, CURLOPT_NOSIGNAL, 1L);
    curl.easySetopt(e, CURLOPT_USERAGENT, kUserAgent);
    curl.easySetopt(e, CURLOPT_WRITEFUNCTION, collect);
    curl.easySetopt(e, CURLOPT_WRITEDATA, t.get());
    curl.easySetopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    // Lets poll() get from a finished easy handle back to its Transfer.
    curl.easySetopt(e, CURLOPT_PRIVATE, t.get());
    if (curl.multiAddHandle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
        request->finish(
            WebResponse::failure(WebError::Unavailable, "the web library could not start a transfer"));
        // Transfer does not free its easy handle itself, and remove() works only on entries of
        // transfers_, so it is cleaned up here.
        curl.easyCleanup(e);
        return;
    }
    transfers_.push_back(std::move(t));
}

void CurlWebService::poll() {
    // Cancelled requests leave before the load is considered, so a download dropped while waiting
    // does not cause the library to be loaded.
    std::erase_if(waiting_, [](const WebRequestPtr& request) {
        if (request->cancelRequested()) {
            request->finish(WebResponse::failure(WebError::Cancelled, "cancelled"));
            return true;
        }
        return false;
    });
    if (!waiting_.empty() && !settled_) {
        startLoading();
    }
    if (!waiting_.empty() && settle()) {
        // The list is emptied before the downloads begin, so activeCount() does not count a
        // request in both lists.
        for (const WebRequestPtr& request : std::exchange(waiting_, {})) {
            begin(request);
        }
    }
    auto* multi = static_cast<CURLM*>(multi_);
    // Backwards, because remove(i) shifts the entries after i, which have been visited by then.
    for (std::size_t i = transfers_.size(); i-- > 0;) {
        if (transfers_[i]->request->cancelRequested()) {
            transfers_[i]->request->finish(WebResponse::failure(WebError::Cancelled, "cancelled"));
            remove(i);
        }
    }
    // Also covers an unusable library: without a multi handle no transfer is ever added, so curl_
    // is not touched below.
    if (transfers_.empty()) {
        return;
    }
    int running = 0;
    curl_->multiPerform(multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_->multiInfoRead(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) {
            continue;
        }
        Transfer* t = nullptr;
        curl_->easyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        // Copied now, since the message does not survive the removal of its handle.
        const CURLcode code = msg->data.result;
        for (std::size_t i = 0; i < transfers_.size(); ++i) {
            if (transfers_[i].get() == t) {
                // finish() still reads from the easy handle and the Transfer, so it comes before
                // remove(), which destroys both.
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
    curl_->easyGetinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
    // The string belongs to the easy handle; it is copied before remove() frees it.
    if (char* url = nullptr; curl_->easyGetinfo(t.easy, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url) {
        r.finalAddress = url;
    }
    // libcurl counts a 404 as a success, so the status is judged separately. The order matters: an
    // error page that outgrows the cap has a code other than CURLE_OK and is reported as TooLarge.
    if (code == CURLE_OK && (r.status < 200 || r.status >= 300)) {
        r.error = WebError::HttpStatus;
        r.message = "HTTP " + std::to_string(r.status);
    } else if (t.overflow || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = WebError::TooLarge;
        r.message = "the answer is larger than " + std::to_string(t.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        r.error = classify(code);
        // The buffer holds the more specific text when libcurl wrote one; otherwise the code's
        // general description is used.
        r.message = t.errorText[0] ? t.errorText : curl_->easyStrerror(code);
    } else {
        r.body = std::move(t.body);
    }
    t.request->finish(std::move(r));
}

// Here rather than in Web.cpp: the browser build has no libcurl and leaves this file out.
void Web::installCurl(Runtime& runtime) {
    install(runtime, std::make_unique<CurlWebService>());
}

// Detaches the handle, frees it, then destroys the Transfer: libcurl holds pointers into the
// Transfer until the handle is gone. Indexes after this one move down by one.
void CurlWebService::remove(std::size_t index) {
    Transfer& t = *transfers_[index];
    curl_->multiRemoveHandle(static_cast<CURLM*>(multi_), t.easy);
    curl_->easyCleanup(t.easy);
    transfers_.erase(transfers_.begin() + std::ptrdiff_t(index));
}

} // namespace engine
