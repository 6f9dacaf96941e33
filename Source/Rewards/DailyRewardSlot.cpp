/*
 * Maps a slot's state to one of three exclusive groups and mirrors its amount into the active and
 * disabled looks, so a later state change needs no new text.
 */
#include "Source/Rewards/DailyRewardSlot.h"

#include "Engine/UI/Text.h"

namespace velkora {

namespace {
// A missing text is skipped.
void write(engine::Text* t, std::string_view text) {
    if (t && t->text() != text) {
        t->setText(text);
    }
}
} // namespace

void DailyRewardSlot::SetState(RewardState state) {
    engine::setShown(disabledGroup, state == RewardState::GREY);
    engine::setShown(activeGroup, state == RewardState::GREEN);
    engine::setShown(activeDoneGroup, state == RewardState::GREEN_CANNOT_CLAIM);
}

void DailyRewardSlot::UpdateAmountText(std::string_view text) {
    write(txtActiveAmount, text);
    write(txtDisabledAmount, text);
}

} // namespace velkora
