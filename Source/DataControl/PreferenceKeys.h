#pragma once

#include "Engine/Storage/PreferenceStore.h"

#include <array>
#include <string_view>

namespace velkora {

// Every preference-store key of the game with its kind and the value a read falls back to when
// the key is absent. Date-times are stored as strings: the decimal text of their 64-bit binary
// form in local time, "0" when never set. The analytics and localization services keep keys of
// their own; those are theirs. A HideIfPrefIsOne component reads, as an int defaulting to 0,
// whichever key it is given.
struct PreferenceKeys {
    static constexpr const char* RUN0 = "run0"; // present once the first launch is over
    static constexpr const char* RUN0_VALUE = "check";

    static constexpr const char* USER_CASH = "usercash";
    static constexpr int USER_CASH_DEFAULT = 0;
    static constexpr const char* USER_DIAMONDS = "userdiamonds";
    static constexpr int USER_DIAMONDS_DEFAULT = 0;
    static constexpr const char* HIGHSCORE_ONE_WAY = "highscoreoneway";
    static constexpr int HIGHSCORE_ONE_WAY_DEFAULT = 0;
    static constexpr const char* HIGHSCORE_TWO_WAYS = "highscoretwoways";
    static constexpr int HIGHSCORE_TWO_WAYS_DEFAULT = 0;

    static constexpr const char* MUSIC_VOLUME = "bgmvol";
    static constexpr float MUSIC_VOLUME_DEFAULT = 0.5f;
    static constexpr const char* SFX_VOLUME = "sfxvol";
    static constexpr float SFX_VOLUME_DEFAULT = 0.5f;
    static constexpr const char* QUALITY = "quality";
    static constexpr int QUALITY_DEFAULT = 0; // LOW
    static constexpr const char* INPUT_TYPE = "inputtype";
    static constexpr int INPUT_TYPE_DEFAULT = 1; // BUTTONS

    static constexpr const char* FAVORITE_CAR = "favoritecar";
    static constexpr int FAVORITE_CAR_DEFAULT = 0;
    static constexpr const char* LAST_PLAYED_TIME = "lastplayedtime";
    static constexpr const char* LAST_PLAYED_TIME_DEFAULT = "0";
    static constexpr const char* SLOW_NOTIFIES = "slownotifies";
    static constexpr int SLOW_NOTIFIES_DEFAULT = 0;
    static constexpr const char* PREVIOUS_NOTIFY_ID = "previousnotifyid";
    static constexpr int PREVIOUS_NOTIFY_ID_DEFAULT = -1;
    static constexpr const char* DAILY_REWARD_STREAK = "dailyrewardstreak";
    static constexpr int DAILY_REWARD_STREAK_DEFAULT = 0;
    static constexpr const char* LAST_CLAIM_TIME = "lastclaimtime";
    static constexpr const char* LAST_CLAIM_TIME_DEFAULT = "0";
    static constexpr const char* LAST_CLICK_TIME = "lastclicktime";
    static constexpr const char* LAST_CLICK_TIME_DEFAULT = "0";
    static constexpr const char* FB_CLAIMED = "fbclaimed";
    static constexpr int FB_CLAIMED_DEFAULT = 0;
    static constexpr const char* TWITTER_CLAIMED = "twitterclaimed";
    static constexpr int TWITTER_CLAIMED_DEFAULT = 0;
    static constexpr const char* NUM_TOTAL_PLAYS = "numtotalplays";
    static constexpr int NUM_TOTAL_PLAYS_DEFAULT = 0;
    static constexpr const char* ASK_FOR_RATING_SECONDS_ELAPSED = "AskForRatingSecondsElapsed";
    static constexpr int ASK_FOR_RATING_SECONDS_ELAPSED_DEFAULT = 0;
    static constexpr const char* ASK_FOR_RATING_NEVER_SHOW_AGAIN =
        "AskForRatingNeverShowAgain"; // presence only
    static constexpr const char* ADS_DISABLED = "adsdisabled";
    static constexpr int ADS_DISABLED_DEFAULT = 0;
    static constexpr const char* ZPAD_URL = "zpadurl";
    // Equals no real address, so a cached image is never taken for the current one by accident.
    static constexpr const char* ZPAD_URL_DEFAULT = "https://zpad.invalid/none";
    static constexpr const char* ZPAD_WIDTH = "zpadw";
    static constexpr int ZPAD_WIDTH_DEFAULT = 0;
    static constexpr const char* ZPAD_HEIGHT = "zpadh";
    static constexpr int ZPAD_HEIGHT_DEFAULT = 0;
    static constexpr const char* ZPAD_URL_STORE = "zpadurlstore"; // written only

    // The game's outside addresses: settings read through GameLinks, absent unless set.
    static constexpr const char* STORE_LINK = "storelink";
    static constexpr const char* SHARE_LINK = "sharelink";
    static constexpr const char* FACEBOOK_LINK = "facebooklink";
    static constexpr const char* TWITTER_LINK = "twitterlink";
};

// The key table as data, for listings and checks. `defaultValue` is the text form of the
// fallback (as `prefs list` prints values); null where the key has no default (presence keys).
struct PreferenceKeyInfo {
    std::string_view key;
    engine::PreferenceKind kind;
    const char* defaultValue;
};

inline constexpr auto kPreferenceKeyTable = std::to_array<PreferenceKeyInfo>({
    {PreferenceKeys::RUN0, engine::PreferenceKind::String, nullptr},
    {PreferenceKeys::USER_CASH, engine::PreferenceKind::Int, "0"},
    {PreferenceKeys::USER_DIAMONDS, engine::PreferenceKind::Int, "0"},
    {PreferenceKeys::HIGHSCORE_ONE_WAY, engine::PreferenceKind::Int, "0"},
    {PreferenceKeys::HIGHSCORE_TWO_WAYS, engine::PreferenceKind::Int, "0"},
    {PreferenceKeys::MUSIC_VOLUME, engine::PreferenceKind::Float, "0.5"},
    {PreferenceKeys::SFX_VOLUME, engine::PreferenceKind::Float, "0.5"},
    {PreferenceKeys::QUALITY, engine::PreferenceKind::Int, "0"},
    {PreferenceKeys::INPUT_TYPE, engine::PreferenceKind::Int, "1"},
    {PreferenceKeys::FAVORITE_CAR, engine::PreferenceKind::Int, "0"},
    {PreferenceKeys::LAST_PLAYED_TIME, engine::PreferenceKind::String, "0"},
    {PreferenceKeys::SLOW_NOTIFIES, engine::PreferenceKind::Int, "0"},
    {PreferenceKeys::PREVIOUS_NOTIFY_ID, engine::PreferenceKind::Int, "-1"},
    {PreferenceKeys::DAILY_REWARD_STREAK, engine::PreferenceKind::Int, "0"},
    {PreferenceKeys::LAST_CLAIM_TIME, engine::PreferenceKind::String, "0"},
    {PreferenceKeys::LAST_CLICK_TIME, engine::PreferenceKind::String, "0"},
    {PreferenceKeys::FB_CLAIMED, engine::PreferenceKind::Int, "0"},
    {PreferenceKeys::TWITTER_CLAIMED, engine::PreferenceKind::Int, "0"},
    {PreferenceKeys::NUM_TOTAL_PLAYS, engine::PreferenceKind::Int, "0"},
    {PreferenceKeys::ASK_FOR_RATING_SECONDS_ELAPSED, engine::PreferenceKind::Int, "0"},
    {PreferenceKeys::ASK_FOR_RATING_NEVER_SHOW_AGAIN, engine::PreferenceKind::Int, nullptr},
    {PreferenceKeys::ADS_DISABLED, engine::PreferenceKind::Int, "0"},
    {PreferenceKeys::ZPAD_URL, engine::PreferenceKind::String, PreferenceKeys::ZPAD_URL_DEFAULT},
    {PreferenceKeys::ZPAD_WIDTH, engine::PreferenceKind::Int, "0"},
    {PreferenceKeys::ZPAD_HEIGHT, engine::PreferenceKind::Int, "0"},
    {PreferenceKeys::ZPAD_URL_STORE, engine::PreferenceKind::String, nullptr},
    {PreferenceKeys::STORE_LINK, engine::PreferenceKind::String, nullptr},
    {PreferenceKeys::SHARE_LINK, engine::PreferenceKind::String, nullptr},
    {PreferenceKeys::FACEBOOK_LINK, engine::PreferenceKind::String, nullptr},
    {PreferenceKeys::TWITTER_LINK, engine::PreferenceKind::String, nullptr},
});

} // namespace velkora
