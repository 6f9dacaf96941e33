/*
 * Exercises downloads end to end: a request is checked, handed to the installed service, moved on
 * by polling and finished with a response or an error. Most tests run CurlWebService against a
 * local server and poll it by hand; the others go through Web and let the runtime's frames do the
 * polling. A request is shared between caller and service, so its outcome can be read after the
 * service has gone. Limits on size, time and redirects travel with each request.
 */
#include "Engine/Services/Web/Web.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Services/Web/CurlWebService.h"
#include "Tests/Support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace engine {
namespace {

using velkora::test::LocalHttpServer;

// Polls until the request ends (or 5 s of wall time pass).
void await(CurlWebService& web, const WebRequestPtr& request) {
    // A steady clock isn't moved by changes to the system time. Running out of time is not
    // reported here, so callers check isDone themselves.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!request->isDone() && std::chrono::steady_clock::now() < deadline) {
        web.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Runs one download to its end on the caller's service, so several can follow one another on the
// same one.
WebRequestPtr fetch(CurlWebService& web, const std::string& address,
                    WebLimits limits = WebLimits::document()) {
    auto request = std::make_shared<WebRequest>(address, limits);
    web.start(request);
    await(web, request);
    return request;
}

TEST(WebTest, DownloadsFollowingRedirectsWithinTheLimit) {
    LocalHttpServer server;
    server.route("/doc.json", LocalHttpServer::Reply::ok(R"({"Settings":{}})", "application/json"));
    server.redirect("/a", "/b");
    server.redirect("/b", server.url("/doc.json"));
    CurlWebService web;
    // The path goes from /a to a relative target, then to an absolute one. The final address is
    // the document's, and the query given to /a isn't carried along.
    const WebRequestPtr r = fetch(web, server.url("/a?x=1"));
    ASSERT_TRUE(r->isDone());
    ASSERT_TRUE(r->response().ok()) << r->response().message;
    EXPECT_EQ(r->response().status, 200);
    EXPECT_EQ(r->response().body, R"({"Settings":{}})");
    EXPECT_EQ(r->response().finalAddress, server.url("/doc.json"));
    EXPECT_EQ(web.activeCount(), 0u);
}

TEST(WebTest, HostileAnswersEndInAnErrorWithinTheirLimits) {
    LocalHttpServer server;
    server.redirect("/to-file", "file:///etc/passwd");
    server.redirect("/loop", "/loop");
    server.route("/endless", LocalHttpServer::Reply::behaving(LocalHttpServer::Behaviour::Endless));
    server.route("/stall", LocalHttpServer::Reply::behaving(LocalHttpServer::Behaviour::Stall));
    server.route("/big", LocalHttpServer::Reply::ok(std::string(64 * 1024 + 1, 'b')));
    server.route("/exact", LocalHttpServer::Reply::ok(std::string(64 * 1024, 'e')));

    // The stalled answer never ends by itself, so its limit is cut to 300 ms, well inside the 5 s
    // that await allows.
    WebLimits quick = WebLimits::document();
    quick.totalTimeoutMs = 300;
    // `message` is only a fragment that the full error text has to contain.
    struct Case {
        const char* path;
        WebLimits limits;
        WebError error;
        const char* message;
    };
    // The cap is 64 * 1024 = 65536 bytes: /big is one byte over it, and /exact, fetched after the
    // loop, just meets it. /loop has to name the limit of 5 redirects.
    const Case cases[] = {
        {"/to-file", WebLimits::document(), WebError::Redirect, "file"},
        {"/loop", WebLimits::document(), WebError::Redirect, "5"},
        {"/endless", WebLimits::document(), WebError::TooLarge, "larger than 65536 bytes"},
        {"/big", WebLimits::document(), WebError::TooLarge, "larger than 65536 bytes"},
        {"/stall", quick, WebError::Timeout, "timed out"},
        {"/missing", WebLimits::document(), WebError::HttpStatus, "HTTP 404"},
    };
    CurlWebService web;
    // One service takes all the cases in turn, so a failed download must not spoil the next.
    for (const Case& c : cases) {
        const WebRequestPtr r = fetch(web, server.url(c.path), c.limits);
        ASSERT_TRUE(r->isDone()) << c.path;
        EXPECT_EQ(r->response().error, c.error) << c.path << ": " << r->response().message;
        EXPECT_NE(r->response().message.find(c.message), std::string::npos)
            << c.path << ": " << r->response().message;
        // What arrived before the failure is dropped, so a partial body can't be taken for a whole
        // one.
        EXPECT_TRUE(r->response().body.empty()) << c.path;
    }
    EXPECT_TRUE(fetch(web, server.url("/exact"))->response().ok()) << "a body of exactly the cap is allowed";
    EXPECT_EQ(server.count("/loop"), 6) << "the first request and five redirects";
}

TEST(WebTest, WithoutAUsableLibraryDownloadsFailAfterOneWarning) {
    struct Case {
        const char* soname;
        const char* why;
    };
    // The two ways to fail: the first name can't be loaded at all, the second loads as the maths
    // library but lacks the functions needed.
    const Case cases[] = {{"libvelkora-no-such-curl.so.4", "no-such-curl"}, // not installed
                          {"libm.so.6", "has no curl_global_init"}};        // not libcurl at all
    for (const Case& c : cases) {
        LogCapture log;
        CurlWebService web(c.soname);
        // The second attempt shows that the failure is remembered: the request still gets the full
        // reason, while the log stays at one line.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const WebRequestPtr request = fetch(web, "http://127.0.0.1:9/doc");
            ASSERT_TRUE(request->isDone()) << c.soname;
            EXPECT_EQ(request->response().error, WebError::Unavailable) << c.soname;
            EXPECT_NE(request->response().message.find(c.why), std::string::npos)
                << request->response().message;
        }
        EXPECT_EQ(web.activeCount(), 0u);
        EXPECT_EQ(log.lines().size(), 1u) << c.soname << ": one warning, not one a download";
        EXPECT_TRUE(log.contains(LogLevel::Warning, std::string("Web: the web library ") + c.soname));
    }
}

TEST(WebTest, DownloadsAskedForWhileTheLibraryLoadsCanBeCancelled) {
    LocalHttpServer server;
    server.route("/doc.json", LocalHttpServer::Reply::ok("{}", "application/json"));
    // Declared outside the block so that it can be looked at after its service is destroyed.
    auto dropped = std::make_shared<WebRequest>(server.url("/doc.json"), WebLimits::document());
    {
        CurlWebService web;
        auto cancelled = std::make_shared<WebRequest>(server.url("/doc.json"), WebLimits::document());
        web.start(cancelled);
        EXPECT_FALSE(cancelled->isDone()) << "waits for the library";
        // Cancelled before the first poll, while the request is still queued for the library.
        cancelled->cancel();
        // Fetching another document polls the same service, and that also brings the cancelled
        // request to its end.
        const WebRequestPtr kept = fetch(web, server.url("/doc.json"));
        ASSERT_TRUE(cancelled->isDone());
        EXPECT_EQ(cancelled->response().error, WebError::Cancelled);
        // Both requests name the same path, so a count of one can only be the kept download.
        EXPECT_EQ(server.count("/doc.json"), 1) << "the cancelled download never went out";
        EXPECT_TRUE(kept->response().ok()) << kept->response().message;
        // A service going away while its first download waits for the library ends it too.
        CurlWebService leaving;
        // Never polled: the block ends here, and the destructor itself has to finish the request
        // with Cancelled.
        leaving.start(dropped);
    }
    ASSERT_TRUE(dropped->isDone());
    EXPECT_EQ(dropped->response().error, WebError::Cancelled);
}

TEST(WebTest, RefusedAddressesAndNoServiceFinishAtOnce) {
    // No service is installed on this runtime, so whatever finishes here was finished by Web::get
    // alone.
    Runtime runtime;
    for (const char* address : {"file:///etc/passwd", "ftp://example.com/x", "javascript:alert(1)", "http://",
                                "https://:80/x", "http://host/a b", "", "HTTPX://host"}) {
        // The address is checked before a service is looked for; in the other order these would
        // end as Unavailable.
        const WebRequestPtr r = Web::get(address);
        ASSERT_TRUE(r->isDone()) << address;
        EXPECT_EQ(r->response().error, WebError::BadAddress) << address;
    }
    const WebRequestPtr noService = Web::get("http://127.0.0.1:9/doc");
    ASSERT_TRUE(noService->isDone());
    EXPECT_EQ(noService->response().error, WebError::Unavailable);
    // An empty result means accepted. The scheme may be in capitals, and a port, query and
    // fragment are allowed.
    EXPECT_EQ(checkWebAddress("HTTPS://Example.com:8443/a?b=c#d"), "");
}

// A run's first frame does not move the web on: a download asked for before it or in it goes out
// from the second frame (the desktop's libcurl loads no earlier), and from then on every frame.
TEST(WebTest, TheServiceIsPolledFromTheRunsSecondFrameOn) {
    // Never finishes a request, so `started` only grows. The count is kept outside through a
    // pointer, and that int is declared before the runtime so that it outlives the service.
    struct CountingService : WebService {
        int* polls;
        std::vector<WebRequestPtr> started;
        explicit CountingService(int* p) : polls(p) {}
        void start(const WebRequestPtr& request) override { started.push_back(request); }
        void poll() override { ++*polls; }
        std::size_t activeCount() const override { return started.size(); }
    };
    int polls = 0;
    Runtime runtime;
    auto& service =
        static_cast<CountingService&>(Web::install(runtime, std::make_unique<CountingService>(&polls)));
    const WebRequestPtr asked = Web::get("https://example.com/doc.json");
    EXPECT_EQ(service.started.size(), 1u) << "handed to the service at once";
    EXPECT_FALSE(asked->isDone());
    // Three frames give 0, 1 and 2 polls: the first is left out, the following ones poll once
    // each.
    runtime.frame(1.0f / 60.0f);
    EXPECT_EQ(polls, 0);
    runtime.frame(1.0f / 60.0f);
    EXPECT_EQ(polls, 1);
    runtime.frame(1.0f / 60.0f);
    EXPECT_EQ(polls, 2);
}

TEST(WebTest, ARoutineAwaitsADownloadWithoutBlockingFrames) {
    LocalHttpServer server;
    server.route("/slow", LocalHttpServer::Reply::behaving(LocalHttpServer::Behaviour::Stall));
    server.route("/doc", LocalHttpServer::Reply::ok("hello"));
    Runtime runtime;
    Web::installCurl(runtime);

    struct Fetcher : Component {
        std::string body;
        int framesWhileWaiting = 0;
        // The request is a local of the coroutine, so it stays alive while the routine is
        // suspended. Once the wait is over, the response can be read.
        Routine run() {
            WebRequestPtr r = Web::get(address);
            co_await waitFor(r);
            body = r->response().body;
        }
        // Counts frames through the component's ordinary update, which would stand still if the
        // routine blocked.
        void update() override { ++framesWhileWaiting; }
        std::string address;
    };
    Fetcher* fetcher = nullptr;
    {
        Runtime::BuildScope scope(runtime);
        fetcher = runtime.createObject("Fetcher")->addComponent<Fetcher>();
    }
    // The routine reads the address when it runs, so it has to be set before the start.
    fetcher->address = server.url("/doc");
    fetcher->startRoutine(fetcher->run());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // A body that isn't empty marks the end, so the served document must have content. The short
    // sleep gives the server real time between frames.
    while (fetcher->body.empty() && std::chrono::steady_clock::now() < deadline) {
        runtime.frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(fetcher->body, "hello");
    EXPECT_GT(fetcher->framesWhileWaiting, 0);
}

} // namespace
} // namespace engine
