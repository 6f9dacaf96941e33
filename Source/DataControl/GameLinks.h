#pragma once

#include <string>

namespace velkora {

// The game's addresses outside itself: its store page, the link in the share text and its two
// social pages. Each is a setting: the preference key of the same name ("storelink",
// "sharelink", "facebooklink", "twitterlink", strings) overrides the built-in default, e.g.
// `velkora prefs set storelink string https://...`. They are opened through engine::Browser,
// which refuses anything but http and https.
struct GameLinks {
    static constexpr const char* STORE_DEFAULT =
        "https://play.google.com/store/apps/details?id=game.velkora.rally";
    static constexpr const char* SHARE_DEFAULT = "https://velkora.game/download";
    static constexpr const char* FACEBOOK_DEFAULT = "https://www.facebook.com/velkoragame";
    static constexpr const char* TWITTER_DEFAULT = "https://twitter.com/velkoragame";

    static std::string store();
    static std::string share();
    static std::string facebook();
    static std::string twitter();
    // The store page as the rating prompt opens it: with the query parameter "referrer" =
    // "utm_source%3DratingPanel".
    static std::string ratingStore();
};

} // namespace velkora
