/*
 * Polls the race each frame and, once its ending is near, opens the crash panel, adds the speed
 * bonus and writes it along with a random quote.
 */
#include "Source/UI/KilledPopup.h"

#include "Engine/Core/Random.h"
#include "Engine/Localization/Localization.h"
#include "Engine/UI/Text.h"
#include "Source/Audio/AudioObject.h"
#include "Source/Game/Race/RaceMaster.h"
#include "Source/Vehicles/BasePlayerCar.h"

#include <array>

namespace velkora {

namespace {
constexpr std::array<const char*, 4> kQuotes{"GAME/QUOTE1", "GAME/QUOTE2", "GAME/QUOTE3", "GAME/QUOTE4"};

void write(engine::SceneObject* o, const std::string& s) {
    if (auto* text = o ? o->getComponent<engine::Text>() : nullptr; text && text->text() != s) {
        text->setText(s);
    }
}
} // namespace

int KilledPopup::crashBonus(float rawSpeed) {
    // The fraction is cut off: 33.5 gives 167.5 and so 167.
    return static_cast<int>(rawSpeed * 5.0f);
}

void KilledPopup::update() {
    RaceMaster* race = RaceMaster::instance.get();
    // The panel's own active state is the once-only guard: hiding it while gameEndingSoon still
    // holds would pay the bonus again.
    if (!panel || panel->activeSelf() || !race || !race->gameEndingSoon) {
        return;
    }
    if (AudioObject* sounds = AudioObject::instance.get()) {
        sounds->playDestroyedSound();
    }
    panel->setActive(true);
    const BasePlayerCar* car = race->playerCarReference.get();
    // Without a car the speed counts as 0 and the text reads "+0".
    const int bonus = crashBonus(car ? car->RawDrivingSpeed() : 0.0f);
    race->bonusPoints += bonus;
    write(bonusTxt, "+" + std::to_string(bonus));
    const int pick = engine::Random::range(0, static_cast<int>(kQuotes.size()));
    write(QuoteOfTheDay, engine::Localization::get(kQuotes[static_cast<std::size_t>(pick)]));
}

} // namespace velkora
