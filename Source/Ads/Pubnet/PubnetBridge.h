#pragma once

#include "Engine/Services/JavaBridge/JavaBridge.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace velkora {

// The publisher's ad SDK (Pubnet) over the engine's Java bridge: one static Java method per
// operation, the current activity first wherever it is passed. Nothing in the game's own flows
// calls it (they go through AdManager); its test panel (PubnetEntry) does. A Java exception, or
// "not available on this platform" on the desktop, is not caught: it comes back as the status.
class PubnetBridge {
public:
    // The SDK's bridge class, and the engine's Android player class with the current activity.
    static constexpr const char* kBridgeClass = "net.pubnet.sdk.PubnetBridge";
    static constexpr const char* kPlayerClass = "org.velkora.engine.VelkoraPlayer";
    static constexpr const char* kActivityField = "currentActivity";

    // Interstitial points.
    static constexpr const char* IAD_TYPE_GAMESTART = "gamestart";
    static constexpr const char* IAD_TYPE_GAMEPAUSE = "gamepause";
    static constexpr const char* IAD_TYPE_GAMEGIFT = "gamegift";
    static constexpr const char* IAD_TYPE_GAMEEXIT = "gameexit";
    // Banner positions.
    static constexpr int BAD_POS_TOP_LEFT = 0;
    static constexpr int BAD_POS_TOP_CENTER = 1;
    static constexpr int BAD_POS_TOP_RIGHT = 2;
    static constexpr int BAD_POS_CENTER_LEFT = 3;
    static constexpr int BAD_POS_CENTER_CENTER = 4;
    static constexpr int BAD_POS_CENTER_RIGHT = 5;
    static constexpr int BAD_POS_BOTTOM_LEFT = 6;
    static constexpr int BAD_POS_BOTTOM_CENTER = 7;
    static constexpr int BAD_POS_BOTTOM_RIGHT = 8;
    // Links.
    static constexpr const char* LINK_TYPE_MOREGAME = "moregame";
    static constexpr const char* LINK_TYPE_GAMESCORE = "gamescore";

    // The single bridge, created on first use; every access runs init().
    static PubnetBridge& Instance();
    // Drops the instance (and its Java references), as a new process starts (tests).
    static void resetInstance();

    engine::JavaObject mPubnetCls;
    engine::JavaObject mActivity;

    // Acquires the SDK's class and the current activity where they are missing; the status of
    // the first failure (an exception during the read is passed on).
    engine::JavaStatus init();

    engine::JavaStatus setHandleName(const std::string& name);
    engine::JavaStatus preloadInterstitialAd();
    engine::JavaStatus showInterstitial(const std::string& point);
    engine::JavaStatus showInterstitialAd(const std::string& type);
    engine::JavaStatus stopLoadingInterstitialAd();
    engine::JavaStatus preloadBannerAd();
    engine::JavaStatus showBannerAd(int position);
    engine::JavaStatus closeBannerAd();
    engine::JavaStatus destroyBannerAd();
    engine::JavaStatus linkTo(const std::string& type);
    // Calls the SDK's destroy, then drops both Java references (the next access acquires them).
    engine::JavaStatus destroy();

private:
    engine::JavaStatus call(std::string_view method, std::initializer_list<engine::JavaValue> args);
    engine::JavaStatus callWithActivity(std::string_view method,
                                        std::initializer_list<engine::JavaValue> args = {});

    engine::JavaStatus initStatus_;
    static inline std::unique_ptr<PubnetBridge> mInstance;
};

} // namespace velkora
