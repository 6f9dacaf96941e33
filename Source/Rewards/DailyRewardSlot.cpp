#include "Source/Rewards/DailyRewardSlot.h"

#include "Engine/UI/Text.h"

namespace velkora {

namespace {
void show(engine::SceneObject* o, bool on) {
    if (o && o->activeSelf() != on) {
        o->setActive(on);
    }
}
void write(engine::Text* t, std::string_view text) {
    if (t && t->text() != text) {
        t->setText(text);
    }
}
} // namespace

void DailyRewardSlot::SetState(RewardState state) {
    show(disabledGroup, state == RewardState::GREY);
    show(activeGroup, state == RewardState::GREEN);
    show(activeDoneGroup, state == RewardState::GREEN_CANNOT_CLAIM);
}

void DailyRewardSlot::UpdateAmountText(std::string_view text) {
    write(txtActiveAmount, text);
    write(txtDisabledAmount, text);
}

} // namespace velkora
