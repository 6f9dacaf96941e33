#pragma once

namespace engine {
class Runtime;
class SceneObject;
} // namespace engine

namespace velkora {

class MenuScreensLayout;

// Template names registered by registerRewardLayouts; each is one screen of the menus.
inline constexpr const char* kDailyRewardTemplate = "DailyReward";     // the seven days, claim pop-up inside
inline constexpr const char* kFreeRewardsTemplate = "FreeRewards";     // free claim, video, social pages
inline constexpr const char* kRewardClaimedTemplate = "RewardClaimed"; // the cash/diamond pop-up
inline constexpr const char* kRatingTemplate = "Rating";               // rate, later, never
inline constexpr const char* kRewardButtonsTemplate =
    "RewardButtons"; // free rewards and share, on the garage

void registerRewardLayouts(engine::Runtime& runtime);

// Puts the reward screens into the menus' rewards layer (above the garage screen, below the
// splash and the dialogs) and their buttons into the garage layer, wired together. The daily
// reward panel decides at the scene's first frame whether it shows (it sits below the splash,
// so a first launch sees it once the splash is gone).
void buildRewardScreens(engine::Runtime& runtime, MenuScreensLayout& menus);

} // namespace velkora
