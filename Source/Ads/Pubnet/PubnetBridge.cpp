/*
 * Forwards calls to static methods of a Java class and hands back each call's status to the
 * caller. Instance() looks up the two references the calls depend on, the bridge class and the
 * player's current activity, and keeps them for later calls. A failed lookup is remembered and
 * returned by the next call in place of its own result. After destroy() both references are empty
 * until Instance() is used again.
 */
#include "Source/Ads/Pubnet/PubnetBridge.h"

#include "Engine/Services/JavaBridge/Java.h"

#include <vector>

namespace velkora {

using engine::Java;
using engine::JavaStatus;
using engine::JavaValue;

PubnetBridge& PubnetBridge::Instance() {
    // The object is made once, but init() runs on each access: it does nothing for references
    // already held and tries a failed lookup again.
    if (!mInstance) {
        mInstance = std::make_unique<PubnetBridge>();
    }
    (void)mInstance->init();
    return *mInstance;
}

void PubnetBridge::resetInstance() {
    if (mInstance) {
        Java::bridge().release(mInstance->mPubnetCls);
        Java::bridge().release(mInstance->mActivity);
    }
    mInstance.reset();
}

JavaStatus PubnetBridge::init() {
    engine::JavaBridge& java = Java::bridge();
    initStatus_ = {};
    if (!mPubnetCls) {
        auto cls = java.findClass(kBridgeClass);
        if (!cls.ok()) {
            initStatus_ = cls.status;
            return initStatus_;
        }
        mPubnetCls = *cls.value;
    }
    // Looked up separately from the class, so when only this half fails, the next attempt keeps
    // the class and repeats just this part.
    if (!mActivity) {
        auto player = java.findClass(kPlayerClass);
        if (!player.ok()) {
            initStatus_ = player.status;
            return initStatus_;
        }
        // The player class is released before the result is checked, so it is given back on
        // success and failure alike.
        auto activity = java.getStaticObject(*player.value, kActivityField);
        java.release(*player.value); // the player class is only needed for the read
        if (!activity.ok()) {
            initStatus_ = activity.status;
            return initStatus_;
        }
        mActivity = *activity.value;
    }
    return initStatus_;
}

JavaStatus PubnetBridge::call(std::string_view method, std::initializer_list<JavaValue> args) {
    // The status can be a success while the class is empty, as after destroy(); the caller then
    // gets the exception text, not a false success.
    if (!mPubnetCls) {
        // What init() ran into reaches the caller in place of the call.
        return initStatus_.ok() ? JavaStatus{"java.lang.NullPointerException: no bridge class"} : initStatus_;
    }
    const std::vector<JavaValue> boxed(args);
    return Java::bridge().callStatic(mPubnetCls, method, boxed);
}

JavaStatus PubnetBridge::callWithActivity(std::string_view method, std::initializer_list<JavaValue> args) {
    std::vector<JavaValue> boxed;
    boxed.reserve(args.size() + 1);
    // The activity becomes the first Java argument, ahead of the method's own: showBannerAd(2)
    // calls the Java method with (activity, 2).
    boxed.emplace_back(mActivity);
    boxed.insert(boxed.end(), args.begin(), args.end());
    if (!mPubnetCls) {
        return initStatus_.ok() ? JavaStatus{"java.lang.NullPointerException: no bridge class"} : initStatus_;
    }
    return Java::bridge().callStatic(mPubnetCls, method, boxed);
}

// The one method here that is called without the activity.
JavaStatus PubnetBridge::setHandleName(const std::string& name) {
    return call("setHandleName", {name});
}
JavaStatus PubnetBridge::preloadInterstitialAd() {
    return callWithActivity("preloadInterstitialAd");
}
JavaStatus PubnetBridge::showInterstitial(const std::string& point) {
    return callWithActivity("showInterstitial", {point});
}
JavaStatus PubnetBridge::showInterstitialAd(const std::string& type) {
    return callWithActivity("showInterstitialAd", {type});
}
JavaStatus PubnetBridge::stopLoadingInterstitialAd() {
    return callWithActivity("stopLoadingInterstitialAd");
}
JavaStatus PubnetBridge::preloadBannerAd() {
    return callWithActivity("preloadBannerAd");
}
JavaStatus PubnetBridge::showBannerAd(int position) {
    return callWithActivity("showBannerAd", {position});
}
JavaStatus PubnetBridge::closeBannerAd() {
    return callWithActivity("closeBannerAd");
}
JavaStatus PubnetBridge::destroyBannerAd() {
    return callWithActivity("destroyBannerAd");
}
JavaStatus PubnetBridge::linkTo(const std::string& type) {
    return callWithActivity("linkTo", {type});
}

JavaStatus PubnetBridge::destroy() {
    // The Java call needs both references, so it comes before their release. They are then
    // emptied, which makes the next init() look them up anew.
    const JavaStatus status = callWithActivity("destroy");
    Java::bridge().release(mPubnetCls);
    Java::bridge().release(mActivity);
    mPubnetCls = {};
    mActivity = {};
    return status;
}

} // namespace velkora
