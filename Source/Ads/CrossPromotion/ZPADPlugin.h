#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/WeakRef.h"
#include "Engine/Services/Web/WebRequest.h"
#include "Engine/UI/Sprite.h"
#include "Source/Ads/CrossPromotion/CoroutineController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Image;
class SceneObject;
} // namespace engine

namespace velkora {

// The house advertisement for the maker's other games: fetches a small settings document,
// downloads the advertised image (or takes it from the cache file when its address is
// unchanged), refuses the server's invalid-image placeholder, and shows the image over the game,
// paused and muted, until the player closes it or taps it (a tap opens the advertised link).
// One per run; every download is bounded and a failure ends in one log line.
class ZPADPlugin : public engine::Component {
public:
    // The settings document's address for this run: the game's default unless the run names
    // another (--promo URL); empty when the run has no cross-promotion (--promo off, and any
    // runtime the game's runner did not set up, such as a test's).
    static constexpr const char* kDefaultJsonUrl = "https://promo.velkora.game/zpad/settings.json";
    static inline std::string JSON_URL;
    // Bounds of the settings document's and the images' downloads.
    static inline engine::WebLimits documentLimits = engine::WebLimits::document();
    static inline engine::WebLimits imageLimits = engine::WebLimits::image();
    // The cached image in the data folder.
    static constexpr const char* kCacheFile = "zpad.png";

    // Authored.
    bool doNotDestroy = true;
    bool showWhenLoaded = true;
    engine::WeakRef<engine::Image> adImage;
    engine::WeakRef<engine::SceneObject> successPanel;
    engine::WeakRef<engine::SceneObject> hiderPanel;

    // Shared by every instance of the run.
    static inline bool dlsuccess = false;
    static inline std::optional<engine::Sprite> imagestore;
    static inline std::string urlstore;

    std::string imgURL;
    std::string hyperlink;
    std::string bogusURL;
    std::vector<std::uint8_t> bogusImage; // PNG encoding of the invalid-image sample
    float oldvol = 1.0f;
    float oldtimescale = 1.0f;
    float showtimer = 0.0f;
    bool tryingtoshow = false;
    bool zpaddisabled = false;
    bool pauseInvoked = false;

    // The registered plugin, else the first one found in the loaded scenes (nullptr if none).
    static ZPADPlugin* Instance();

    // Opens the overlay after `delay` real seconds, unless an opening is pending already.
    void DoShow(float delay);
    void DoClose();
    void DoClick();
    bool LoadSuccessful() const { return dlsuccess; }

    // The controllers of the three downloads (null until started).
    const std::shared_ptr<CoroutineController>& settingsDownload() const { return json_; }
    const std::shared_ptr<CoroutineController>& sampleDownload() const { return bogus_; }
    const std::shared_ptr<CoroutineController>& imageDownload() const { return image_; }

    // The static state of a fresh run (tests call it between runs).
    static void resetRunState();

protected:
    void awake() override;
    void onEnable() override;
    void update() override;

private:
    engine::Routine DownloadJson();
    engine::Routine DownloadBogusTexture();
    engine::Routine Download();
    // The image on screen and in the run's store, once loaded.
    void loaded(engine::Sprite sprite);

    static inline engine::WeakRef<ZPADPlugin> instance_;
    bool duplicate_ = false;
    std::shared_ptr<CoroutineController> json_, bogus_, image_;
};

} // namespace velkora
