/*
 * Starts browser downloads and turns their callbacks into responses that poll() delivers. The
 * callbacks only store an outcome in the Transfer and close the fetch; poll() or the destructor
 * then finishes the request and lets the Transfer go. The ended flag marks the first outcome as
 * settled, so later callbacks for that download change nothing. The browser holds a plain pointer
 * to the Transfer, which therefore stays at one heap address until its fetch is closed.
 */
#include "Engine/Services/Web/Wasm/FetchWebService.h"

#include "Engine/Services/Web/Web.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>

namespace engine {

// One download. Once ended is set, response holds the outcome and waits for poll() to hand it
// over.
struct FetchWebService::Transfer {
    WebRequestPtr request;
    emscripten_fetch_t* fetch = nullptr; // open until the answer is taken or the transfer dropped
    double startedMs = 0.0;
    bool ended = false;
    WebResponse response;
};

namespace {

WebResponse tooLarge(std::size_t maxBytes) {
    return WebResponse::failure(WebError::TooLarge,
                                "the answer is larger than " + std::to_string(maxBytes) + " bytes");
}

} // namespace

// Closing a download still under way calls its error handler at once: the transfer is marked
// ended first, so that call changes nothing.
void FetchWebService::drop(Transfer& t, WebResponse response) {
    emscripten_fetch_t* fetch = t.fetch;
    t.fetch = nullptr;
    t.ended = true;
    t.response = std::move(response);
    // Null when succeeded() or failed() has closed the fetch already, so it is not closed twice.
    if (fetch) {
        emscripten_fetch_close(fetch);
    }
}

FetchWebService::FetchWebService() = default;

FetchWebService::~FetchWebService() {
    for (const auto& t : transfers_) {
        // This also replaces an answer that arrived but was not yet handed over: it ends as
        // Cancelled too.
        drop(*t, WebResponse::failure(WebError::Cancelled, "cancelled"));
        t->request->finish(std::move(t->response));
    }
}

void FetchWebService::start(const WebRequestPtr& request) {
    auto t = std::make_unique<Transfer>();
    t->request = request;
    // Read before the fetch starts; failed() measures the elapsed time from here.
    t->startedMs = emscripten_get_now();
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.timeoutMSecs = static_cast<unsigned long>(request->limits().totalTimeoutMs);
    // The callbacks find their Transfer through this pointer. Moving the unique_ptr into
    // transfers_ below leaves the object where it is.
    attributes.userData = t.get();
    attributes.onsuccess = succeeded;
    attributes.onerror = failed;
    attributes.onprogress = progressed;
    t->fetch = emscripten_fetch(&attributes, request->address().c_str());
    if (!t->fetch) {
        request->finish(
            WebResponse::failure(WebError::Unavailable, "the browser could not start a download"));
        return;
    }
    transfers_.push_back(std::move(t));
}

void FetchWebService::succeeded(emscripten_fetch_t* fetch) {
    auto* t = static_cast<Transfer*>(fetch->userData);
    if (t->ended) {
        return;
    }
    t->ended = true;
    WebResponse& r = t->response;
    r.status = fetch->status;
    // The address asked for, not one reached through redirects.
    r.finalAddress = t->request->address();
    const std::size_t maxBytes = t->request->limits().maxBytes;
    if (fetch->status < 200 || fetch->status >= 300) {
        r.error = WebError::HttpStatus;
        r.message = "HTTP " + std::to_string(fetch->status);
    } else if (fetch->numBytes > maxBytes) {
        r = tooLarge(maxBytes);
        // The line above replaced the whole response, so the status has to be set again.
        r.status = fetch->status;
    } else {
        // Copied out before the close below, which frees the fetch's buffer.
        r.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    emscripten_fetch_close(fetch);
    t->fetch = nullptr;
}

void FetchWebService::failed(emscripten_fetch_t* fetch) {
    auto* t = static_cast<Transfer*>(fetch->userData);
    if (t->ended) {
        return; // dropped: closing it called this
    }
    t->ended = true;
    WebResponse& r = t->response;
    r.status = fetch->status;
    // A status of 400 or more means that the server did answer, so this is an HTTP error and not a
    // network one.
    if (fetch->status >= 400) {
        r.error = WebError::HttpStatus;
        r.message = "HTTP " + std::to_string(fetch->status);
    } else {
        // No answer: the browser tells no more (the host, the connection, another site's refusal
        // to this page and the time-out all look alike), so the clock tells the time-out apart.
        const double elapsed = emscripten_get_now() - t->startedMs;
        // With a limit of 10000 ms, a failure after 9500 ms or more counts as a time-out, and one
        // after 9000 ms as a network error.
        const bool timedOut = elapsed >= t->request->limits().totalTimeoutMs * 0.95;
        r.error = timedOut ? WebError::Timeout : WebError::Network;
        r.message = timedOut
                        ? "no answer within " + std::to_string(t->request->limits().totalTimeoutMs) + " ms"
                        : "the browser could not download " + t->request->address() +
                              (fetch->statusText[0] ? std::string(" (") + fetch->statusText + ")" : "");
    }
    emscripten_fetch_close(fetch);
    t->fetch = nullptr;
}

// Stops an oversized download early: with a cap of 65536, an announced 70000 bytes is dropped at
// the first progress call, and an unannounced size as soon as the bytes received pass the cap.
void FetchWebService::progressed(emscripten_fetch_t* fetch) {
    auto* t = static_cast<Transfer*>(fetch->userData);
    const std::size_t maxBytes = t->request->limits().maxBytes;
    // totalBytes is what the server announced (0 when it did not); dataOffset + numBytes arrived.
    if (!t->ended && (fetch->totalBytes > maxBytes || fetch->dataOffset + fetch->numBytes > maxBytes)) {
        // This closes the fetch, so nothing may use it afterwards.
        drop(*t, tooLarge(maxBytes)); // aborts the download
    }
}

void FetchWebService::poll() {
    // Backwards, so that erasing an entry does not make the loop skip another.
    for (std::size_t i = transfers_.size(); i-- > 0;) {
        Transfer& t = *transfers_[i];
        // An outcome that is already stored wins over a late cancel. A download cancelled here is
        // marked ended by drop(), so the next test finishes and erases it in the same pass.
        if (!t.ended && t.request->cancelRequested()) {
            drop(t, WebResponse::failure(WebError::Cancelled, "cancelled"));
        }
        if (t.ended) {
            t.request->finish(std::move(t.response));
            transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

} // namespace engine
