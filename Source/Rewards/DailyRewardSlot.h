#pragma once

#include "Engine/Core/Component.h"

#include <string_view>

namespace engine {
class Text;
}

namespace velkora {

// One day of the daily reward panel: its amount and which of its three looks shows.
class DailyRewardSlot : public engine::Component {
public:
    enum class RewardState { GREY = 0, GREEN = 1, GREEN_CANNOT_CLAIM = 2 };

    engine::Text* txtActiveAmount = nullptr;
    engine::Text* txtDisabledAmount = nullptr;
    engine::SceneObject* activeGroup = nullptr;     // today's reward
    engine::SceneObject* disabledGroup = nullptr;   // a later day
    engine::SceneObject* activeDoneGroup = nullptr; // already claimed

    // Shows the state's group only; each group is switched only when it differs.
    void SetState(RewardState state);
    // Both amount texts, each written only when it differs.
    void UpdateAmountText(std::string_view text);
};

} // namespace velkora
