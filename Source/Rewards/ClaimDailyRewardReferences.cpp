/*
 * Swaps the claim pop-up between its two icons, switching both objects on each call so they don't
 * show together.
 */
#include "Source/Rewards/ClaimDailyRewardReferences.h"

namespace velkora {

void ClaimDailyRewardReferences::UseCashIcon() {
    engine::setShown(imgCash, true);
    engine::setShown(imgDiamond, false);
}

void ClaimDailyRewardReferences::UseDiamondIcon() {
    engine::setShown(imgDiamond, true);
    engine::setShown(imgCash, false);
}

} // namespace velkora
