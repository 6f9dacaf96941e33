/*
 * Holds the event names as compile-time string constants, so that senders such as AnalyticsHelper
 * and LanguageTrack share one spelling. Most are complete names with colon-separated parts; those
 * ending in a colon need a suffix from the caller. The constants are plain character pointers, so
 * one operand must be a std::string before + can join them.
 */
#pragma once

namespace velkora {

// Every design event name the game sends (a prefix where the name ends in a dynamic part).
struct DesignEvents {
    static constexpr const char* MENU_INIT_LOADED = "menuprogression:initloaded";
    // A 1920 by 1080 screen gives "trackReso:1920x1080".
    static constexpr const char* TRACK_RESOLUTION_PREFIX = "trackReso:"; // + width + "x" + height
    static constexpr const char* MENU_PLAY_CLICKED = "menuprogression:menuplayclicked";
    static constexpr const char* GARAGE_PLAY_CLICKED = "menuprogression:garageplayclicked";
    static constexpr const char* CHOOSE_GAME_TYPE_ONE_WAY = "choosegametype:oneway";
    static constexpr const char* CHOOSE_GAME_TYPE_TWO_WAY = "choosegametype:twoway";
    // Sent at most once per process, through AnalyticsHelper::TrackGametypeSelect, whichever type
    // is picked; the two choosegametype names above tell the types apart.
    static constexpr const char* GAME_TYPE_CHOSEN = "menuprogression:gametypechosen";
    static constexpr const char* CHOOSE_LOCATION_GRASS = "chooselocation:grassworld";
    static constexpr const char* CHOOSE_LOCATION_DESERT = "chooselocation:desertworld";
    static constexpr const char* LOCATION_CHOSEN = "menuprogression:locationchosen";
    // LanguageTrack appends the code directly, since the colon is already here: "en" gives
    // "languagetrack:en".
    static constexpr const char* LANGUAGE_TRACK_PREFIX = "languagetrack:"; // + language code
    static constexpr const char* GAME_STARTED = "gameplay:gamestarted";
    // Sent on every TrackRestartClick, with no once-per-process limit.
    static constexpr const char* GAME_RESTART = "gameplay:restart";
    static constexpr const char* CONTINUE_PANEL_SHOW = "accidentcontinueprogression:panelshow";
    static constexpr const char* CONTINUE_CLICK_WATCH_VIDEO = "accidentcontinueprogression:clickwatchvideo";
    static constexpr const char* CONTINUE_WATCH_SUCCESSFUL = "accidentcontinueprogression:watchsuccessful";
    static constexpr const char* CONTINUE_PAY_DIAMOND =
        "accidentcontinueprogression:paydiamond"; // value: diamonds
    static constexpr const char* CONTINUE_QUIT_TIMEOUT = "accidentcontinueprogression:quit_timeout";
    // The player's own quit, sent by TrackAccidentContinueQuitByUser on each call. Its text is
    // also the beginning of the timeout name above, so the two must be told apart by exact match,
    // not by prefix.
    static constexpr const char* CONTINUE_QUIT = "accidentcontinueprogression:quit";
    // This name sits under "gameplay:", unlike the figures below, which use "gameover:".
    static constexpr const char* GAME_OVER_SHOW = "gameplay:gameovershow";
    static constexpr const char* GAME_OVER_TIME_TAKEN = "gameover:timetakensec"; // value: seconds
    static constexpr const char* GAME_OVER_DISTANCE_CASH = "gameover:distancecash";
    static constexpr const char* GAME_OVER_OVERTAKE_CASH = "gameover:overtakecash";
    static constexpr const char* GAME_OVER_SPEED_CASH = "gameover:speedcash";
    static constexpr const char* GAME_OVER_OPPOSITE_CASH = "gameover:oppositecash";
    static constexpr const char* GAME_OVER_BONUS_CASH = "gameover:bonuscash";
    static constexpr const char* GAME_OVER_TOTAL_CASH = "gameover:totalcashearned";
    // The three purchase prefixes are incomplete without a slot name, while the upgrade names
    // below are sent as they stand.
    static constexpr const char* GARAGE_BUY_CAR_PREFIX = "garagebuy:car:";     // + slot name
    static constexpr const char* GARAGE_BUY_WHEEL_PREFIX = "garagebuy:wheel:"; // + slot name
    static constexpr const char* GARAGE_BUY_PAINT_PREFIX = "garagebuy:paint:"; // + slot name
    static constexpr const char* GARAGE_BUY_UPGRADE_SPEED = "garagebuy:upgrade:speed";
    static constexpr const char* GARAGE_BUY_UPGRADE_HANDLING = "garagebuy:upgrade:handling";
    static constexpr const char* GARAGE_BUY_UPGRADE_BRAKES = "garagebuy:upgrade:brakes";
    static constexpr const char* FREE_REWARD_CLAIM_FREE = "freerewardtrack:claimfreeclick";
    static constexpr const char* FREE_REWARD_CLAIM_VIDEO = "freerewardtrack:claimvideo";
    // Extends the text of the claim event above, so a prefix search for that one finds both.
    static constexpr const char* FREE_REWARD_CLAIM_VIDEO_SUCCESS = "freerewardtrack:claimvideosuccess";
    static constexpr const char* FREE_REWARD_CLAIM_FB = "freerewardtrack:claimfb";
    static constexpr const char* FREE_REWARD_CLAIM_TWITTER = "freerewardtrack:claimtwitter";
    // These four names mix upper and lower case, unlike most others; changing the case would make
    // a different string.
    static constexpr const char* ZPAD_REQUEST = "ZPADStart:RequestAD";
    static constexpr const char* ZPAD_LOADED = "ZPADStart:LoadedAD";
    static constexpr const char* ZPAD_SHOW = "ZPADStart:ShowAD";
    static constexpr const char* ZPAD_CLICK = "ZPADStart:ClickAD";
};

} // namespace velkora
