/*
 * Runs the cross-promotion advert against a local HTTP server and checks what it shows, caches,
 * logs and reports. One helper struct stands for a launch of the game: it sets the document
 * address, builds the overlay and steps frames until a condition holds. The plugin fetches a
 * settings document, then an optional sample of an invalid image, then the advert, or takes the
 * advert from its cache file. The fixture swaps in an analytics sink and an address opener that
 * record, and puts the old ones back. Plugin settings, time scale, volume and preferences are
 * shared state, so runs and services are scoped and follow one another.
 */
#include "Source/Ads/CrossPromotion/ZPADPlugin.h"

#include "Content/Layouts/CrossPromotion/CrossPromotion.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/InputState.h"
#include "Engine/Render/ImageCodec.h"
#include "Engine/Render/Texture.h"
#include "Engine/Services/Analytics/Analytics.h"
#include "Engine/Services/Browser/Browser.h"
#include "Engine/Services/Services.h"
#include "Engine/Services/Web/Web.h"
#include "Engine/Storage/AtomicFile.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/UiSystem.h"
#include "Source/DataControl/PreferenceKeys.h"
#include "Tests/Support/LocalHttpServer.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <regex>
#include <thread>

namespace velkora {
namespace {

using engine::LogLevel;
using engine::Preferences;
using test::LocalHttpServer;
using Reply = LocalHttpServer::Reply;

// Red follows x and green follows y in steps of 4, so no two pixels are alike up to 64 x 64: the
// last column gives 63 * 4 = 252, and beyond that the byte would wrap. The shade tells one picture
// from another.
engine::Bitmap picture(int w, int h, std::uint8_t shade) {
    engine::Bitmap image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.set(x, y, {std::uint8_t(x * 4), std::uint8_t(y * 4), shade, 255});
        }
    }
    return image;
}

std::string bytes(const std::vector<std::uint8_t>& v) {
    return {v.begin(), v.end()};
}

// Builds the settings JSON by joining strings, so the arguments must not hold quotes or
// backslashes. A link or sample address that is empty leaves its key out altogether. With just an
// image A the result is {"Settings":{"enable":true,"img":"A"}}.
std::string document(const std::string& img, const std::string& link, const std::string& invalid,
                     bool enable = true) {
    std::string settings =
        std::string("\"enable\":") + (enable ? "true" : "false") + ",\"img\":\"" + img + "\"";
    if (!link.empty()) {
        settings += ",\"link\":\"" + link + "\"";
    }
    if (!invalid.empty()) {
        settings += ",\"invalid_image\":\"" + invalid + "\"";
    }
    return "{\"Settings\":{" + settings + "}}";
}

// One launch of the game as far as the cross-promotion is concerned: a runtime with the systems
// it uses, the overlay built as the start scene builds it.
struct PromoRun {
    explicit PromoRun(const std::string& documentAddress) {
        // The plugin keeps static state between launches, so it is reset before the address is
        // set. The overlay is built last, once the systems and the web transport it uses are
        // there.
        ZPADPlugin::resetRunState();
        ZPADPlugin::JSON_URL = documentAddress;
        runtime.system<engine::InputState>();
        runtime.system<engine::UiSystem>();
        runtime.addSystem<engine::AudioSystem>(false);
        engine::Web::installCurl(runtime);
        // Can be null when the promotion is switched off, so a test that expects an advert checks
        // it or waits on it.
        plugin = createCrossPromotion(runtime);
    }
    ~PromoRun() {
        // The runtime shuts down while the plugin's static settings are still those of this
        // launch, and they are cleared after that.
        runtime.shutdown();
        ZPADPlugin::JSON_URL.clear();
        ZPADPlugin::resetRunState();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            runtime.frame(1.0f / 60.0f);
        }
    }
    // Frames until `done` holds, for at most 5 s of wall time.
    bool until(const std::function<bool()>& done) {
        // The limit is wall time, not game time, because the server answers in real time. The
        // short sleep leaves the transport and the server room to work between frames, and the
        // condition is tested before the first frame, so one that already holds costs none.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return true;
    }
    // Every download this launch started has ended.
    bool downloadsEnded() const {
        auto ended = [](const std::shared_ptr<CoroutineController>& c) {
            return !c || c->state() == CoroutineState::Finished;
        };
        // A download that was not started counts as ended, except for the settings, which must
        // exist. Once there is a sample download, an image download must exist too, so the moment
        // between the two is not taken for the end.
        return plugin->settingsDownload() && ended(plugin->settingsDownload()) &&
               ended(plugin->sampleDownload()) && ended(plugin->imageDownload()) &&
               (!plugin->sampleDownload() || plugin->imageDownload());
    }
    engine::SceneObject* object(const char* path) { return runtime.findByPath(path); }
    bool click(const char* path) {
        engine::SceneObject* o = object(path);
        // False both for a missing object and for a refused click. The object must carry a Button.
        return o && o->getComponent<engine::Button>()->click();
    }
    bool advertShown() {
        engine::SceneObject* advert = runtime.findByPath("CrossPromotion/Overlay/Advert");
        return advert && advert->activeInHierarchy();
    }

    engine::Runtime runtime;
    ZPADPlugin* plugin = nullptr;
};

class ZPADPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEchoToStderr(false);
        auto sink = std::make_unique<engine::MemoryAnalyticsSink>();
        // The raw pointers are kept before ownership moves away. They stay usable until TearDown
        // puts the earlier sink and opener back.
        events = sink.get();
        previousSink = engine::Analytics::setSink(std::move(sink));
        auto opener = std::make_unique<engine::RecordingAddressOpener>();
        opened = opener.get();
        previousOpener = engine::Browser::install(std::move(opener));
        // The two pictures differ in size and shade, so the sample can't be mistaken for the
        // advert.
        ad = engine::encodePng(picture(64, 32, 200));
        sample = engine::encodePng(picture(8, 8, 30));
    }
    void TearDown() override {
        engine::Analytics::setSink(std::move(previousSink));
        engine::Browser::install(std::move(previousOpener));
        engine::Log::setEchoToStderr(true);
    }
    // Keeps the order in which the events were sent, so a comparison with a list also checks the
    // sequence. Events of other features are left out.
    std::vector<std::string> promoEvents() const {
        std::vector<std::string> out;
        for (const std::string& name : events->names()) {
            if (name.starts_with("ZPADStart:")) {
                out.push_back(name);
            }
        }
        return out;
    }
    // Lines that reach the console by default.
    std::vector<std::string> loudLines() const {
        std::vector<std::string> out;
        for (const auto& line : log.lines()) {
            if (line.level != LogLevel::Info) {
                out.push_back(line.text);
            }
        }
        return out;
    }
    std::filesystem::path cacheFile() const { return engine::Services::dataFile(ZPADPlugin::kCacheFile); }

    engine::LogCapture log;
    engine::MemoryAnalyticsSink* events = nullptr;
    engine::RecordingAddressOpener* opened = nullptr;
    std::unique_ptr<engine::AnalyticsSink> previousSink;
    std::unique_ptr<engine::AddressOpener> previousOpener;
    std::vector<std::uint8_t> ad, sample;
};

// What a launch that reaches the advert reports, in this order. A tap on the image adds ClickAD
// after these.
const std::vector<std::string> kShownEvents = {"ZPADStart:RequestAD", "ZPADStart:LoadedAD",
                                               "ZPADStart:ShowAD"};

// Three launches share one server and one set of stored data. The first downloads and caches, the
// second uses the cache, and the third finds a new image address. Request counts, opened addresses
// and the log add up over all three.
TEST_F(ZPADPluginTest, ShowsTheAdvertPausedAndMutedRestoresOnCloseAndCachesItForTheNextRun) {
    test::ScopedServices services;
    LocalHttpServer server;
    const std::string link = "https://store.example/velkora-rally?from=zpad";
    server.route(
        "/settings.json",
        Reply::ok(document(server.url("/ad.png"), link, server.url("/invalid.png")), "application/json"));
    server.route("/ad.png", Reply::ok(bytes(ad), "image/png"));
    server.route("/invalid.png", Reply::ok(bytes(sample), "image/png"));
    {
        PromoRun run(server.url("/settings.json"));
        ASSERT_TRUE(run.plugin);
        // A volume other than full, so that a close which merely set the volume to 1 would be
        // caught.
        engine::AudioSystem::setListenerVolume(0.8f);
        run.frames(1);
        EXPECT_FALSE(run.advertShown()) << "nothing covers the game before the image is there";
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);

        // The flag marks the moment the advert is up and the game paused, and the checks below
        // depend on that moment.
        ASSERT_TRUE(run.until([&] { return run.plugin->pauseInvoked; }))
            << testing::PrintToString(loudLines());
        EXPECT_TRUE(run.advertShown());
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_EQ(engine::AudioSystem::listenerVolume(), 0.0f);
        const engine::Sprite* shown = run.plugin->adImage->sprite();
        ASSERT_TRUE(shown && shown->texture);
        EXPECT_EQ(shown->texture->width(), 64);
        EXPECT_EQ(shown->texture->height(), 32);
        EXPECT_EQ(promoEvents(), kShownEvents);
        EXPECT_TRUE(loudLines().empty()) << testing::PrintToString(loudLines());

        // The settings document was asked for under a fresh GUID, so no cache answers.
        const std::vector<std::string> requests = server.requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_TRUE(std::regex_match(
            requests.front(),
            std::regex(
                R"(/settings\.json\?[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12})")))
            << requests.front();
        // The cache: the file and its three keys.
        const auto cached = engine::AtomicFile::readWholeFile(cacheFile(), 1u << 20);
        ASSERT_TRUE(cached) << cached.error();
        const auto decoded =
            engine::decodeImage({reinterpret_cast<const std::uint8_t*>(cached->data()), cached->size()});
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded.image->pixels, picture(64, 32, 200).pixels);
        EXPECT_EQ(Preferences::getString(PreferenceKeys::ZPAD_URL), server.url("/ad.png"));
        EXPECT_EQ(Preferences::getInt(PreferenceKeys::ZPAD_WIDTH), 64);
        EXPECT_EQ(Preferences::getInt(PreferenceKeys::ZPAD_HEIGHT), 32);
        EXPECT_EQ(Preferences::getString(PreferenceKeys::ZPAD_URL_STORE), link);

        // Half a second of frames at 60 a second, enough to show that nothing lifts the pause by
        // itself.
        run.frames(30);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the game stays paused while the advert is open";
        ASSERT_TRUE(run.click("CrossPromotion/Overlay/Advert/Close"));
        // Checked before another frame runs: time scale and volume are restored within the click
        // itself.
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_EQ(engine::AudioSystem::listenerVolume(), 0.8f);
        run.frames(10);
        EXPECT_FALSE(run.advertShown());
        EXPECT_FALSE(run.plugin->pauseInvoked);
        EXPECT_TRUE(opened->opened().empty()) << "closing opens nothing";
    }

    // The next launch, same address: the image comes from the cache; a tap opens the link.
    services.relaunch();
    events->clear();
    {
        PromoRun run(server.url("/settings.json"));
        ASSERT_TRUE(run.until([&] { return run.plugin->pauseInvoked; }))
            << testing::PrintToString(loudLines());
        // The count covers both launches, so 1 means the second asked for no image, while the
        // document has been fetched twice.
        EXPECT_EQ(server.count("/ad.png"), 1) << "no image request when the cache holds it";
        EXPECT_EQ(server.count("/settings.json"), 2) << "the document is still fetched";
        EXPECT_EQ(run.plugin->adImage->sprite()->texture->width(), 64);
        ASSERT_TRUE(run.click("CrossPromotion/Overlay/Advert/Image"));
        EXPECT_EQ(opened->opened(), std::vector<std::string>{link});
        // A tap on the image opens the link and closes the advert too, so the game runs again.
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        std::vector<std::string> expected = kShownEvents;
        expected.push_back("ZPADStart:ClickAD");
        EXPECT_EQ(promoEvents(), expected);
    }

    // A changed image address downloads the new image over the cache file and its keys.
    services.relaunch();
    // The stored address still names the first image. The cache file is intact, so the difference
    // in address alone has to cause the new download.
    server.route("/settings.json", Reply::ok(document(server.url("/ad2.png"), "", ""), "application/json"));
    server.route("/ad2.png", Reply::ok(bytes(engine::encodePng(picture(16, 16, 90))), "image/png"));
    {
        PromoRun run(server.url("/settings.json"));
        ASSERT_TRUE(run.until([&] { return run.plugin->pauseInvoked; }))
            << testing::PrintToString(loudLines());
        EXPECT_EQ(server.count("/ad2.png"), 1);
        EXPECT_EQ(Preferences::getString(PreferenceKeys::ZPAD_URL), server.url("/ad2.png"));
        EXPECT_EQ(Preferences::getInt(PreferenceKeys::ZPAD_WIDTH), 16);
        // Without a link a tap only closes the advert.
        ASSERT_TRUE(run.click("CrossPromotion/Overlay/Advert/Image"));
        // The one address was opened in the second launch; this tap added none, though the click
        // is still reported.
        EXPECT_EQ(opened->opened().size(), 1u);
        EXPECT_EQ(promoEvents().back(), "ZPADStart:ClickAD");
        EXPECT_FALSE(run.plugin->pauseInvoked);
    }
    // The log was not cleared in between, so this covers all three launches, cache hits and the
    // replaced image included.
    EXPECT_TRUE(loudLines().empty()) << testing::PrintToString(loudLines());
}

// The advert opens while the time scale is 0 for another reason. Had the plugin simply saved the
// scale on opening and written it back on closing, the game would stay frozen.
TEST_F(ZPADPluginTest, AnAdvertOpenedDuringASceneLoadKeepsTheGamePausedUntilItIsClosed) {
    test::ScopedServices services;
    LocalHttpServer server;
    server.route("/settings.json", Reply::ok(document(server.url("/ad.png"), "", ""), "application/json"));
    server.route("/ad.png", Reply::ok(bytes(ad), "image/png"));
    PromoRun run(server.url("/settings.json"));
    engine::Time::setTimeScale(0.0f); // a scene load under way freezes the old scene
    // Downloads must go on although the time scale is 0, or this wait would run out.
    ASSERT_TRUE(run.until([&] { return run.plugin->pauseInvoked; }));
    engine::Time::setTimeScale(1.0f); // the load ends and lets the new scene run
    // Within these frames the plugin has to notice the outside change, keep the 1 as the value to
    // restore and set the pause again.
    run.frames(2);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the advert still covers the game";
    ASSERT_TRUE(run.click("CrossPromotion/Overlay/Advert/Close"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the close restores what the load set, not the frozen 0";
}

// In each case the stored address matches the document, so the plugin would use the cache if it
// went by the address alone. The file has to decode first.
TEST_F(ZPADPluginTest, ATruncatedOrForeignCacheFileIsDownloadedAgainAndItsKeysAreNotTrusted) {
    test::ScopedServices services;
    LocalHttpServer server;
    server.route("/settings.json", Reply::ok(document(server.url("/ad.png"), "", ""), "application/json"));
    server.route("/ad.png", Reply::ok(bytes(ad), "image/png"));
    // Half of a real PNG: its start looks right, and it fails when it is decoded.
    const std::vector<std::uint8_t> truncated(ad.begin(), ad.begin() + std::ptrdiff_t(ad.size() / 2));
    struct Case {
        const char* name;
        std::string file;
        int storedWidth, storedHeight;
        int imageRequests; // for this case
    };
    // The third file is a good image with wrong size keys: it is used without a request, and the
    // keys are corrected from the image. The other two each cost one request.
    const Case cases[] = {
        {"truncated file", bytes(truncated), 64, 32, 1},
        {"foreign file", "GIF89a not ours", 64, 32, 1},
        {"keys that lie about the size", bytes(ad), 30000, 30000, 0},
    };
    for (const Case& c : cases) {
        // Written anew for each case, since the case before has left a good file and right keys
        // behind.
        ASSERT_TRUE(engine::AtomicFile::write(cacheFile(), c.file));
        Preferences::setString(PreferenceKeys::ZPAD_URL, server.url("/ad.png"));
        Preferences::setInt(PreferenceKeys::ZPAD_WIDTH, c.storedWidth);
        Preferences::setInt(PreferenceKeys::ZPAD_HEIGHT, c.storedHeight);
        // The server counts over all cases, so the requests of one case are a difference.
        const int before = server.count("/ad.png");
        log.clear();
        PromoRun run(server.url("/settings.json"));
        ASSERT_TRUE(run.until([&] { return run.plugin->pauseInvoked; })) << c.name;
        EXPECT_EQ(server.count("/ad.png") - before, c.imageRequests) << c.name;
        EXPECT_EQ(run.plugin->adImage->sprite()->texture->width(), 64) << c.name;
        // Both keys must show the decoded size, whether the image came from the server or from the
        // file. In the third case that means 30000 is overwritten with 64.
        EXPECT_EQ(Preferences::getInt(PreferenceKeys::ZPAD_WIDTH), 64) << c.name;
        EXPECT_EQ(Preferences::getInt(PreferenceKeys::ZPAD_HEIGHT), 32) << c.name;
        // A cache file that can't be used gives one loud line along with its new download, and one
        // that can be used gives none, so the two numbers agree.
        EXPECT_EQ(loudLines().size(), std::size_t(c.imageRequests))
            << c.name << testing::PrintToString(loudLines());
    }
}

// Each case sets up a server that misbehaves in one way, then runs a first launch to the end of
// its downloads. The result must be one loud line, no advert, no pause and no cache file.
TEST_F(ZPADPluginTest, HostileAnswersAreRefusedWithOneLogLineAndLeaveTheGameAlone) {
    using Setup = std::function<void(LocalHttpServer&)>;
    // Serves a proper document and sample, so the image reply is the one thing that can go wrong.
    // The reply is captured by value, as the setup runs long after this call has returned.
    auto withImage = [](Reply image) {
        return [image](LocalHttpServer& s) {
            s.route("/settings.json",
                    Reply::ok(document(s.url("/ad.png"), "https://x.example", s.url("/invalid.png")),
                              "application/json"));
            s.route("/invalid.png", Reply::ok(bytes(engine::encodePng(picture(8, 8, 30))), "image/png"));
            s.route("/ad.png", image);
        };
    };
    auto withDocument = [](Reply doc) {
        return [doc](LocalHttpServer& s) { s.route("/settings.json", doc); };
    };
    std::vector<std::uint8_t> huge = engine::encodePng(picture(2, 2, 0));
    for (int i = 0; i < 4; ++i) { // IHDR width and height: 30000 x 30000
        // Width sits at byte 16 of a PNG and height at byte 20, both with the high byte first.
        // 30000 becomes 0, 0, 117, 48, since 117 * 256 + 48 = 30000. The checksum of the chunk is
        // left as it was, and the expected line names the size, so the size has to be judged from
        // the header.
        huge[16 + i] = huge[20 + i] = std::uint8_t(30000u >> (24 - 8 * i));
    }
    struct Case {
        const char* name;
        Setup setup;
        const char* line;
    };
    // The last field is the start of the expected line, not the whole of it. Where it stops after
    // "Error: ", the wording of the reason is left open. The 404 document comes from a server with
    // no routes, and the sample case serves the same picture as advert and as sample.
    const Case cases[] = {
        {"document redirected to file://",
         [](LocalHttpServer& s) { s.redirect("/settings.json", "file:///etc/passwd"); },
         "ZPADPlugin Error: "},
        {"redirect loop", [](LocalHttpServer& s) { s.redirect("/settings.json", "/settings.json"); },
         "ZPADPlugin Error: Maximum (5) redirects"},
        {"endless document", withDocument(Reply::behaving(LocalHttpServer::Behaviour::Endless)),
         "ZPADPlugin Error: the answer is larger than 65536 bytes"},
        {"stalling server", withDocument(Reply::behaving(LocalHttpServer::Behaviour::Stall)),
         "ZPADPlugin Error: Operation timed out"},
        {"document that is not JSON", withDocument(Reply::ok("<html>hello</html>", "text/html")),
         "ZPADPlugin Error: the settings document is not JSON"},
        {"document without its keys", withDocument(Reply::ok(R"({"Settings":{"enable":true}})")),
         "ZPADPlugin Error: the settings document has no \"Settings\" with \"enable\" and \"img\""},
        {"document nested too deep", withDocument(Reply::ok(std::string(100, '[') + std::string(100, ']'))),
         "ZPADPlugin Error: the settings document is not JSON (nested deeper than 32 levels)"},
        {"document 404", [](LocalHttpServer&) {}, "ZPADPlugin Error: HTTP 404"},
        {"image that is not an image", withImage(Reply::ok("<html>hello</html>", "text/html")),
         "ZPADPlugin Error: the image can't be used (not a PNG or JPEG image)"},
        {"empty image", withImage(Reply::ok("", "image/png")),
         "ZPADPlugin Error: the image can't be used (not a PNG or JPEG image)"},
        {"30000 x 30000 PNG header", withImage(Reply::ok(bytes(huge), "image/png")),
         "ZPADPlugin Error: the image can't be used (PNG image 30000x30000 exceeds 4096x4096)"},
        {"the invalid-image sample",
         withImage(Reply::ok(bytes(engine::encodePng(picture(8, 8, 30))), "image/png")),
         "Invalid image file detected, exiting."},
        {"image 404", withImage(Reply::withStatus(404)), "ZPADPlugin Error: HTTP 404"},
        {"image redirected to file://", withImage([] {
             // A redirect built by hand, since the setup helper takes a finished reply for the
             // image.
             Reply r = Reply::withStatus(302);
             r.location = "file:///etc/passwd";
             return r;
         }()),
         "ZPADPlugin Error: "},
    };
    // Cuts the stalling case to 0.3 s, well inside the 5 s that the wait allows. The limits are
    // static, so they are set back after the loop.
    ZPADPlugin::documentLimits.totalTimeoutMs = 300;
    for (const Case& c : cases) {
        test::ScopedServices services; // a first launch every time
        LocalHttpServer server;
        c.setup(server);
        log.clear();
        events->clear();
        PromoRun run(server.url("/settings.json"));
        // An odd volume, so that both a mute left in place and a reset to full would show.
        engine::AudioSystem::setListenerVolume(0.7f);
        ASSERT_TRUE(run.until([&] { return run.downloadsEnded(); })) << c.name;
        // The downloads are over, so these frames give a wrongly accepted image time to appear or
        // to pause the game.
        run.frames(30);
        const std::vector<std::string> lines = loudLines();
        // Exactly one line: a failure that is silent, or logged twice, fails the case. The assert
        // also guards the access to the first line below.
        ASSERT_EQ(lines.size(), 1u) << c.name << testing::PrintToString(lines);
        EXPECT_TRUE(lines[0].starts_with(c.line)) << c.name << ": " << lines[0];
        EXPECT_FALSE(run.plugin->LoadSuccessful()) << c.name;
        EXPECT_FALSE(run.advertShown()) << c.name;
        EXPECT_FALSE(run.plugin->pauseInvoked) << c.name;
        EXPECT_EQ(engine::Time::timeScale(), 1.0f) << c.name;
        EXPECT_EQ(engine::AudioSystem::listenerVolume(), 0.7f) << c.name;
        // A refused image must not be stored either, or the next launch would find it in the
        // cache.
        EXPECT_FALSE(std::filesystem::exists(cacheFile())) << c.name;
        // The request is reported, but neither loading nor showing, even in the cases where an
        // image did arrive and was refused.
        EXPECT_EQ(promoEvents(), std::vector<std::string>{"ZPADStart:RequestAD"}) << c.name;
    }
    ZPADPlugin::documentLimits = engine::WebLimits::document();
}

TEST_F(ZPADPluginTest, SwitchedOffOrWithoutASampleTheDocumentDecidesWhatShows) {
    {
        // "enable" false: the overlay closes again at once and never pauses the game.
        test::ScopedServices services;
        LocalHttpServer server;
        server.route("/settings.json", Reply::ok(document(server.url("/ad.png"), "", "", false)));
        server.route("/ad.png", Reply::ok(bytes(ad), "image/png"));
        PromoRun run(server.url("/settings.json"));
        // No advert will come, so the wait is for the flag that records the switch-off.
        ASSERT_TRUE(run.until([&] { return run.plugin->zpaddisabled; }));
        run.frames(2);
        EXPECT_FALSE(run.runtime.findByPath("CrossPromotion/Overlay")->activeSelf());
        // The image is on offer, but the plugin must read "enable" before it asks for it.
        EXPECT_EQ(server.count("/ad.png"), 0);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_EQ(promoEvents(), std::vector<std::string>{"ZPADStart:RequestAD"});
    }
    {
        // A sample that can't be had is logged; the advert still comes.
        test::ScopedServices services;
        LocalHttpServer server;
        // No route answers for the sample, so the server gives 404. The image has its route and
        // must still be fetched.
        server.route("/settings.json", Reply::ok(document(server.url("/ad.png"), "", server.url("/gone.png")),
                                                 "application/json"));
        server.route("/ad.png", Reply::ok(bytes(ad), "image/png"));
        log.clear();
        events->clear();
        PromoRun run(server.url("/settings.json"));
        ASSERT_TRUE(run.until([&] { return run.plugin->pauseInvoked; }));
        // The failure ends the sample's coroutine as a logged exception and goes no further: the
        // download of the advert carries on.
        EXPECT_EQ(loudLines(),
                  std::vector<std::string>{
                      "Exception in coroutine: the invalid-image sample could not be downloaded: HTTP 404"});
        EXPECT_EQ(promoEvents(), kShownEvents);
        // Closes by calling the plugin directly instead of through a button, and the time scale
        // has to come back just the same.
        run.plugin->DoClose();
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    }
}

// Here the builder returns null and adds no object to the scene. The frames then show that the
// runtime runs without the promotion and that no event is sent later. Helpers that read the
// plugin, such as downloadsEnded, must not be called in such a run.
TEST_F(ZPADPluginTest, SwitchedOffForTheRunNothingIsBuilt) {
    test::ScopedServices services;
    PromoRun run("");
    EXPECT_EQ(run.plugin, nullptr);
    run.frames(3);
    EXPECT_EQ(run.runtime.findByPath("CrossPromotion"), nullptr);
    EXPECT_TRUE(promoEvents().empty());
}

} // namespace
} // namespace velkora
