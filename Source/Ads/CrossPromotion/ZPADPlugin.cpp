/*
 * Loads an advertisement through a chain of sequences and shows it over the paused, muted game.
 * Enabling the component starts the settings download; that starts the sample's download, and the
 * end of that one, good or bad, starts the image's. A loaded image goes into static storage, where
 * a later instance in the same run finds it. The sequences only set fields and flags, while
 * update() turns these into visible panels and the pause, which starts when both panels are shown.
 * DoClose() undoes that pause from the saved volume and time scale.
 */
#include "Source/Ads/CrossPromotion/ZPADPlugin.h"

#include "Engine/Audio/AudioSystem.h"
#include "Engine/Compat/Background.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Render/ImageCodec.h"
#include "Engine/Render/Texture.h"
#include "Engine/Services/Browser/Browser.h"
#include "Engine/Services/Services.h"
#include "Engine/Services/Web/BoundedJson.h"
#include "Engine/Services/Web/Web.h"
#include "Engine/Storage/AtomicFile.h"
#include "Engine/UI/Image.h"
#include "Source/Analytics/AnalyticsHelper.h"
#include "Source/Analytics/DesignEvents.h"
#include "Source/DataControl/PreferenceKeys.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <random>
#include <stdexcept>

namespace velkora {

using engine::Log;
using engine::Routine;
using engine::WebLimits;
using engine::WebRequestPtr;

namespace {

// The cache file holds our own PNG encoding of an image of at most 4096 x 4096, which can be
// larger than the download it came from.
constexpr std::size_t kMaxCacheBytes =
    std::size_t(engine::kMaxImageDimension) * engine::kMaxImageDimension * 4 + (1u << 20);

// A version 4 GUID in its hyphenated text form. Drawn from the system's entropy, not from the
// game's seeded random source, so a run's draws are the same with or without the advertisement.
std::string newGuid() {
    // Four draws of 32 bits fill the 16 bytes, each draw split into four bytes, lowest first.
    std::random_device device;
    std::uint8_t b[16];
    for (int i = 0; i < 16; i += 4) {
        const std::uint32_t r = device();
        for (int k = 0; k < 4; ++k) {
            b[i + k] = std::uint8_t(r >> (8 * k));
        }
    }
    // The high half of byte 6 becomes the version, 4, and the top two bits of byte 8 the variant,
    // binary 10. For example 0xAB turns into 0x4B in byte 6, and 0xFF into 0xBF in byte 8.
    b[6] = std::uint8_t((b[6] & 0x0F) | 0x40);
    b[8] = std::uint8_t((b[8] & 0x3F) | 0x80);
    // 32 hex digits, 4 hyphens and the terminating zero make 37.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return text;
}

// Messages from the server or the decoder may contain line breaks; replacing them keeps each
// failure to one log line.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

// A JSON string gives its bare text, without quotes. Other values give their JSON notation, so the
// number 5 becomes "5" and null becomes "null".
std::string textForm(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

void logError(const std::string& what) {
    Log::error("ZPADPlugin Error: " + oneLine(what));
}

bool shown(const engine::WeakRef<engine::SceneObject>& o) {
    return o && o->activeSelf();
}

void setShown(const engine::WeakRef<engine::SceneObject>& o, bool on) {
    engine::setShown(o.get(), on);
}

// Decoding, encoding and file work run beside the frame loop; a sequence awaits the result.
struct PreparedImage {
    std::optional<engine::Bitmap> image;
    std::vector<std::uint8_t> png; // our PNG encoding of the image
    std::string failure;           // why there is no image
    bool invalidSample = false;    // the image is the server's invalid-image sample
    std::string cacheFailure;      // the image is fine, the cache file could not be written
};

// Polls with a zero timeout, so the frame loop is not blocked. The future is captured by reference
// and must outlive the wait; the callers keep it as a local of the waiting sequence.
template <class T> engine::WaitAwaiter waitReady(const std::future<T>& future) {
    return engine::waitUntil(
        [&future] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
}

engine::ImageLimits downloadLimits() {
    engine::ImageLimits limits;
    limits.maxEncodedBytes = ZPADPlugin::imageLimits.maxBytes;
    return limits;
}

// Takes its arguments by value, so the work shares no data with the plugin while the frame loop
// runs on. The image is encoded again as PNG because the sample was stored in that same encoding:
// what is compared is the decoded content, not the bytes the server sent.
PreparedImage prepareDownload(std::string bytes, engine::ImageLimits limits, std::vector<std::uint8_t> sample,
                              std::filesystem::path cache) {
    PreparedImage p;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    engine::ImageDecodeResult decoded = engine::decodeImage({data, bytes.size()}, limits);
    if (!decoded) {
        p.failure = decoded.reason;
        return p;
    }
    p.png = engine::encodePng(*decoded.image);
    // Only a whole match is the sample: a download that is a mere prefix of it, or empty, is not.
    if (!sample.empty() && p.png == sample) {
        p.invalidSample = true;
        return p;
    }
    // A failed write does not cost the image: it is still returned, and only the reason is passed
    // on for the log.
    if (auto written = engine::AtomicFile::write(cache, std::span<const std::uint8_t>(p.png)); !written) {
        p.cacheFailure = written.error();
    }
    p.image = std::move(decoded.image);
    return p;
}

// Reads back what prepareDownload wrote, hence the larger byte limit and the refusal of JPEG. A
// missing, oversized or damaged file gives a failure text, and the caller then downloads the
// image.
PreparedImage prepareCached(std::filesystem::path cache) {
    PreparedImage p;
    auto bytes = engine::AtomicFile::readWholeFile(cache, kMaxCacheBytes);
    if (!bytes) {
        p.failure = bytes.error();
        return p;
    }
    engine::ImageLimits limits;
    limits.maxEncodedBytes = kMaxCacheBytes;
    limits.allowJpeg = false;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    engine::ImageDecodeResult decoded = engine::decodeImage({data, bytes->size()}, limits);
    if (!decoded) {
        p.failure = decoded.reason;
        return p;
    }
    p.image = std::move(decoded.image);
    return p;
}

engine::Sprite spriteOf(engine::Bitmap image) {
    engine::Sprite sprite;
    sprite.name = "ZPAD";
    sprite.texture = std::make_shared<const engine::Texture>(std::move(image), engine::TextureFilter::Linear);
    return sprite;
}

} // namespace

ZPADPlugin* ZPADPlugin::Instance() {
    if (ZPADPlugin* registered = instance_.get()) {
        return registered;
    }
    return engine::Runtime::hasCurrent() ? engine::Runtime::current().findComponent<ZPADPlugin>() : nullptr;
}

void ZPADPlugin::resetRunState() {
    instance_.reset();
    dlsuccess = false;
    imagestore.reset();
    urlstore.clear();
}

void ZPADPlugin::awake() {
    // Instance() can return this very object through its scene search, so only a different plugin
    // makes this one a duplicate. The flag keeps onEnable() and update() idle should they still be
    // called on the destroyed object.
    if (ZPADPlugin* other = Instance(); other && other != this) {
        duplicate_ = true;
        runtime().destroyImmediate(&sceneObject());
        return;
    }
    instance_ = this;
    if (doNotDestroy) {
        runtime().dontDestroyOnLoad(&sceneObject());
    }
}

void ZPADPlugin::onEnable() {
    if (duplicate_) {
        return;
    }
    // An earlier instance of this run has already loaded the image, so picture and link are taken
    // over from the static store.
    if (imagestore) {
        if (engine::Image* image = adImage.get()) {
            image->setSprite(*imagestore);
        }
        hyperlink = urlstore;
    }
    if (!dlsuccess) {
        AnalyticsHelper::SendDesignEvent(DesignEvents::ZPAD_REQUEST);
        json_ = CoroutineExtensions::ZPADStartCoroutineEx(*this, DownloadJson());
    }
    // A timer of 0 makes the next update() open the overlay, whether or not the image has arrived
    // by then.
    if (showWhenLoaded && !tryingtoshow) {
        showtimer = 0.0f;
        tryingtoshow = true;
    }
}

void ZPADPlugin::update() {
    if (duplicate_) {
        return;
    }
    // Counts in unscaled time, so a pending opening also runs down while the game's time scale is
    // 0. With a delay of 2 and frames of 0.5 seconds, the fourth update opens the panel.
    if (tryingtoshow) {
        showtimer -= engine::Time::unscaledDeltaTime();
        if (showtimer <= 0.0f) {
            tryingtoshow = false;
            setShown(hiderPanel, true);
        }
    }
    // Comes after the timer and before the pause: a disabled advertisement that was opened just
    // above is hidden again in the same update and never pauses the game.
    if (shown(hiderPanel) && zpaddisabled) {
        setShown(hiderPanel, false);
    }
    if (dlsuccess && successPanel && !shown(successPanel)) {
        setShown(successPanel, true);
    }
    // Both panels must be shown, so an overlay opened before the image is loaded leaves the game
    // running until the success panel appears. pauseInvoked lets the old values be saved once;
    // saving them again in the next frame would store the zeros set here, and closing would
    // restore silence and a standstill.
    if (shown(successPanel) && shown(hiderPanel) && !pauseInvoked) {
        pauseInvoked = true;
        AnalyticsHelper::SendDesignEvent(DesignEvents::ZPAD_SHOW);
        oldvol = engine::AudioSystem::listenerVolume();
        oldtimescale = engine::Time::timeScale();
        engine::AudioSystem::setListenerVolume(0.0f);
        engine::Time::setTimeScale(0.0f);
    } else if (pauseInvoked && shown(hiderPanel)) {
        // Someone else set the time scale or the volume while the advertisement is open (a scene
        // load that ends sets the time scale to 1): the game stays paused and muted, and the
        // close restores what was set last.
        if (const float scale = engine::Time::timeScale(); scale != 0.0f) {
            oldtimescale = scale;
            engine::Time::setTimeScale(0.0f);
        }
        if (const float volume = engine::AudioSystem::listenerVolume(); volume != 0.0f) {
            oldvol = volume;
            engine::AudioSystem::setListenerVolume(0.0f);
        }
    }
}

// A pending opening keeps its timer: DoShow(5) followed at once by DoShow(1) still opens after 5
// seconds.
void ZPADPlugin::DoShow(float delay) {
    if (!tryingtoshow) {
        showtimer = delay;
        tryingtoshow = true;
    }
}

void ZPADPlugin::DoClose() {
    // Closing also cancels an opening that is still counting down.
    tryingtoshow = false;
    setShown(hiderPanel, false);
    // Only a pause of ours is undone: closing an overlay that never paused the game leaves the
    // volume and the time scale as they are.
    if (pauseInvoked) {
        pauseInvoked = false;
        engine::AudioSystem::setListenerVolume(oldvol);
        engine::Time::setTimeScale(oldtimescale);
    }
}

// Without a link the tap still counts as a click and closes the overlay.
void ZPADPlugin::DoClick() {
    if (!hyperlink.empty()) {
        engine::Browser::openURL(hyperlink);
    }
    AnalyticsHelper::SendDesignEvent(DesignEvents::ZPAD_CLICK);
    DoClose();
}

Routine ZPADPlugin::DownloadJson() {
    // The new GUID in the query gives each request an address of its own, so a copy cached under
    // an earlier address does not answer it.
    const WebRequestPtr request = engine::Web::get(JSON_URL + "?" + newGuid(), documentLimits);
    co_await engine::waitFor(request);
    if (!request->response().ok()) {
        logError(request->response().message);
        co_return;
    }
    const engine::JsonParse parsed = engine::parseBoundedJson(request->response().body);
    if (!parsed) {
        logError("the settings document is not JSON (" + parsed.reason + ")");
        co_return;
    }
    const nlohmann::json& document = *parsed.value;
    // A document that is no object gives end() as well, so one comparison below covers both cases.
    // The iterator points into `parsed`, which lives as long as this sequence.
    const auto settings = document.is_object() ? document.find("Settings") : document.end();
    if (settings == document.end() || !settings->is_object() || !settings->contains("enable") ||
        !settings->contains("img")) {
        logError("the settings document has no \"Settings\" with \"enable\" and \"img\"");
        co_return;
    }
    const nlohmann::json& enable = (*settings)["enable"];
    // Only true and false are accepted; 1 or the string "true" ends the download here, before any
    // field has been changed.
    if (!enable.is_boolean()) {
        logError("\"enable\" of the settings document is no boolean");
        co_return;
    }
    imgURL = textForm((*settings)["img"]);
    // The link and the sample's address are optional: when absent, the fields keep the values they
    // had.
    if (settings->contains("link")) {
        hyperlink = textForm((*settings)["link"]);
    }
    if (settings->contains("invalid_image")) {
        bogusURL = textForm((*settings)["invalid_image"]);
    }
    if (enable.get<bool>()) {
        // The image download runs once the sample's has ended, whichever way it ended.
        bogus_ = CoroutineExtensions::ZPADStartCoroutineEx(
            *this, DownloadBogusTexture(), [this](CoroutineController&) {
                // Without a sample address the sample's sequence ends inside the start call, so
                // this runs and sets image_ before bogus_ is assigned.
                image_ = CoroutineExtensions::ZPADStartCoroutineEx(*this, Download());
            });
    } else {
        // No image is requested; update() reads the flag and keeps the overlay hidden.
        zpaddisabled = true;
    }
}

Routine ZPADPlugin::DownloadBogusTexture() {
    if (bogusURL.empty()) {
        co_return; // no sample: no download can be mistaken for it
    }
    const WebRequestPtr request = engine::Web::get(bogusURL, imageLimits);
    co_await engine::waitFor(request);
    if (!request->response().ok()) {
        // Throwing ends only this sequence: the controller logs the message and still calls
        // onFinish, which starts the image download. bogusImage stays as it was, and while it is
        // empty no download is compared with a sample.
        throw std::runtime_error("the invalid-image sample could not be downloaded: " +
                                 request->response().message);
    }
    const std::string& body = request->response().body;
    const engine::ImageDecodeResult decoded = engine::decodeImage(
        {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()}, downloadLimits());
    if (!decoded) {
        throw std::runtime_error("the invalid-image sample is not an image: " + decoded.reason);
    }
    bogusImage = engine::encodePng(*decoded.image);
}

Routine ZPADPlugin::Download() {
    const std::filesystem::path cache = engine::Services::dataFile(kCacheFile);
    std::optional<engine::Sprite> sprite;
    // With an error code, exists() reports false instead of throwing when the path can't be
    // examined, which leads to the download.
    std::error_code ec;
    if (std::filesystem::exists(cache, ec) &&
        engine::Preferences::getString(PreferenceKeys::ZPAD_URL, PreferenceKeys::ZPAD_URL_DEFAULT) ==
            imgURL) {
        std::future<PreparedImage> task = engine::runInBackground(prepareCached, cache);
        co_await waitReady(task);
        PreparedImage cached = task.get();
        if (cached.image) {
            // The file's own size counts, whatever the keys say.
            engine::Preferences::setInt(PreferenceKeys::ZPAD_WIDTH, cached.image->width);
            engine::Preferences::setInt(PreferenceKeys::ZPAD_HEIGHT, cached.image->height);
            sprite = spriteOf(std::move(*cached.image));
        } else {
            Log::warning("ZPADPlugin: the cached image can't be used (" + oneLine(cached.failure) +
                         "); downloading it again");
        }
    }
    // Reached with no sprite when there was no cache file, when the image's address has changed,
    // or when the cached file could not be used.
    if (!sprite) {
        const WebRequestPtr request = engine::Web::get(imgURL, imageLimits);
        co_await engine::waitFor(request);
        if (!request->response().ok()) {
            logError(request->response().message);
            co_return;
        }
        std::future<PreparedImage> task = engine::runInBackground(prepareDownload, request->response().body,
                                                                  downloadLimits(), bogusImage, cache);
        co_await waitReady(task);
        PreparedImage prepared = task.get();
        // dlsuccess stays false on this path, so the success panel is not opened, and the stored
        // address is left alone.
        if (prepared.invalidSample) {
            Log::warning("Invalid image file detected, exiting.");
            co_return;
        }
        if (!prepared.image) {
            logError("the image can't be used (" + prepared.failure + ")");
            co_return;
        }
        if (!prepared.cacheFailure.empty()) {
            Log::warning("ZPADPlugin: the image is not cached (" + oneLine(prepared.cacheFailure) + ")");
        } else {
            // The address is stored only after the file has been written. Otherwise a failed write
            // could make a later run take an older file for the image at this address.
            engine::Preferences::setString(PreferenceKeys::ZPAD_URL, imgURL);
        }
        engine::Preferences::setInt(PreferenceKeys::ZPAD_WIDTH, prepared.image->width);
        engine::Preferences::setInt(PreferenceKeys::ZPAD_HEIGHT, prepared.image->height);
        sprite = spriteOf(std::move(*prepared.image));
    }
    loaded(std::move(*sprite));
}

// Ends the chain for a cached and a downloaded image alike. The image component may be gone by
// now; the sprite is stored even so, for a later instance. It is handed to the component first
// because the store then takes it by move, and dlsuccess is set last, once image and link are both
// in place.
void ZPADPlugin::loaded(engine::Sprite sprite) {
    if (engine::Image* image = adImage.get()) {
        image->setSprite(sprite);
    }
    AnalyticsHelper::SendDesignEvent(DesignEvents::ZPAD_LOADED);
    imagestore = std::move(sprite);
    urlstore = hyperlink;
    engine::Preferences::setString(PreferenceKeys::ZPAD_URL_STORE, urlstore);
    // Also covers the size and address keys that Download() set before calling here.
    engine::Preferences::save();
    dlsuccess = true;
}

} // namespace velkora
