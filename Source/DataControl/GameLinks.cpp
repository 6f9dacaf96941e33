/*
 * Looks each address up afresh on every call: the stored preference first, the built-in default
 * otherwise.
 */
#include "Source/DataControl/GameLinks.h"

#include "Engine/Services/Services.h"
#include "Source/DataControl/PreferenceKeys.h"

namespace velkora {

namespace {
std::string setting(const char* key, const char* fallback) {
    std::string value = engine::Preferences::getString(key, fallback);
    // A key stored as empty text also yields the default.
    return value.empty() ? fallback : value;
}
} // namespace

std::string GameLinks::store() {
    return setting(PreferenceKeys::STORE_LINK, STORE_DEFAULT);
}
std::string GameLinks::share() {
    return setting(PreferenceKeys::SHARE_LINK, SHARE_DEFAULT);
}
std::string GameLinks::facebook() {
    return setting(PreferenceKeys::FACEBOOK_LINK, FACEBOOK_DEFAULT);
}
std::string GameLinks::twitter() {
    return setting(PreferenceKeys::TWITTER_LINK, TWITTER_DEFAULT);
}

std::string GameLinks::ratingStore() {
    const std::string link = store();
    // The default store link already has a query (?id=...), so it gets "&"; a link without "?"
    // starts one.
    return link + (link.find('?') == std::string::npos ? "?" : "&") + "referrer=utm_source%3DratingPanel";
}

} // namespace velkora
