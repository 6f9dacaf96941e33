/*
 * Creates the cross-promotion canvas and hands its parts to the plugin component, which the two
 * buttons then call. The function checks the switch first and an existing instance second, so a
 * repeated call returns the same plugin and builds nothing. The overlay and the advertisement
 * panel are separate objects, both hidden at the end, and both have to be activated before
 * anything can be seen.
 */
#include "Content/Layouts/CrossPromotion/CrossPromotion.h"

#include "Content/Layouts/Common/HudSprites.h"
#include "Content/Layouts/Common/UiBuilder.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/TouchReceiver.h"
#include "Source/Ads/CrossPromotion/ZPADPlugin.h"

namespace velkora {

using namespace ui;

ZPADPlugin* createCrossPromotion(engine::Runtime& runtime) {
    if (ZPADPlugin::JSON_URL.empty()) {
        return nullptr;
    }
    if (ZPADPlugin* existing = ZPADPlugin::Instance()) {
        return existing;
    }
    HudSprites sprites;
    UiBuilder ui(runtime, sprites);
    // The scope lasts until the function returns, so the plugin's fields are filled and both
    // panels are hidden before it ends.
    engine::Runtime::BuildScope scope(runtime);

    engine::SceneObject* root = runtime.createObject("CrossPromotion");
    auto* canvas = root->addComponent<engine::Canvas>();
    canvas->setScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
    canvas->setReferenceResolution({1280.0f, 720.0f});
    canvas->setMatchWidthOrHeight(0.5f);
    canvas->setSortOrder(1000); // above every screen of the game
    root->addComponent<engine::TouchReceiver>();

    // The overlay itself draws nothing and lets every touch through; only the advertisement
    // panel inside it covers and blocks the game.
    engine::SceneObject* overlay = ui.stretch("Overlay", tf(root));
    engine::SceneObject* advert = ui.stretch("Advert", tf(overlay));
    ui.image(advert, nullptr, {0.0f, 0.0f, 0.0f, 0.85f}, true);

    // The 16:9 frame leaves 120 on each side of the 1280 x 720 canvas, which keeps the close
    // button clear of it.
    engine::SceneObject* picture = ui.node("Image", tf(advert), kCentre, {0.0f, 0.0f}, {1040.0f, 585.0f});
    engine::Image* adImage = ui.image(picture, nullptr, kWhite, true);
    adImage->setPreserveAspect(true);
    auto* tap = picture->addComponent<engine::Button>();

    engine::Button* close = ui.button("Close", tf(advert), kTopRight, {-56.0f, 56.0f}, {72.0f, 72.0f},
                                      nullptr, "IconClose", kButtonQuiet);

    auto* plugin = root->addComponent<ZPADPlugin>();
    plugin->adImage = adImage;
    plugin->successPanel = advert;
    plugin->hiderPanel = overlay;
    tap->onClick.addListener([plugin] { plugin->DoClick(); });
    close->onClick.addListener([plugin] { plugin->DoClose(); });

    advert->setActive(false);
    overlay->setActive(false);
    return plugin;
}

} // namespace velkora
