#pragma once

#include "Engine/Core/Component.h"

namespace velkora {

// The daily reward's claim pop-up: the icon beside the amount is cash or diamonds.
class ClaimDailyRewardReferences : public engine::Component {
public:
    engine::SceneObject* imgDiamond = nullptr;
    engine::SceneObject* imgCash = nullptr;

    void UseCashIcon();
    void UseDiamondIcon();
};

} // namespace velkora
