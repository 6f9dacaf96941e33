#include "Source/Rewards/ClaimDailyRewardReferences.h"

namespace velkora {

namespace {
void show(engine::SceneObject* o, bool on) {
    if (o && o->activeSelf() != on) {
        o->setActive(on);
    }
}
} // namespace

void ClaimDailyRewardReferences::UseCashIcon() {
    show(imgCash, true);
    show(imgDiamond, false);
}

void ClaimDailyRewardReferences::UseDiamondIcon() {
    show(imgDiamond, true);
    show(imgCash, false);
}

} // namespace velkora
