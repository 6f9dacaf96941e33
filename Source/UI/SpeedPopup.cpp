/*
 * Turns the player car's speed into a tier, and the tier into a score multiplier and a banner
 * word. Each update picks the tier, hands its multiplier to the race master, then colours the
 * text. The word is looked up and written only when the tier, the localization or the text has
 * changed since the last write.
 */
#include "Source/UI/SpeedPopup.h"

#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Time.h"
#include "Engine/Localization/Localization.h"
#include "Engine/Tween/TweenAnimation.h"
#include "Engine/UI/Text.h"
#include "Source/DataControl/GameData.h"
#include "Source/Game/Race/RaceMaster.h"
#include "Source/Vehicles/BasePlayerCar.h"

#include <array>

namespace velkora {

namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// In ascending order of threshold; index 0 is "not fast yet".
const std::array<SpeedPopup::Tier, 6> kTiers{{
    {"", kWhite, 0.0f, false},
    {"GAME/WARMED UP", kWhite, GameData::multiplierScoreSpeedForWarmup, false},
    {"GAME/SPEEDING", {1.0f, 0.92f, 0.016f, 1.0f}, GameData::multiplierScoreSpeedForSpeeding, false},
    {"GAME/SUPERSONIC", {1.0f, 0.5f, 0.0f, 1.0f}, GameData::multiplierScoreSpeedForSupersonic, true},
    {"GAME/HYPERSONIC", {0.0f, 1.0f, 0.0f, 1.0f}, GameData::multiplierScoreSpeedForHypersonic, true},
    {"GAME/ULTRASONIC", {0.0f, 1.0f, 1.0f, 1.0f}, GameData::multiplierScoreSpeedForUltrasonic, true},
}};

// Entry i opens kTiers[i + 1], so both arrays must keep the same order and this one stays one
// entry shorter.
constexpr std::array<int, 5> kThresholds{GameData::requiredSpeedForWarmup, GameData::requiredSpeedForSpeeding,
                                         GameData::requiredSpeedForSupersonic,
                                         GameData::requiredSpeedForHypersonic,
                                         GameData::requiredSpeedForUltrasonic};

} // namespace

const SpeedPopup::Tier& SpeedPopup::tierFor(float shownSpeed) {
    std::size_t tier = 0;
    // The loop runs to the end, so the highest threshold exceeded wins. A speed equal to a
    // threshold stays in the tier below.
    for (std::size_t i = 0; i < kThresholds.size(); ++i) {
        if (shownSpeed > static_cast<float>(kThresholds[i])) {
            tier = i + 1;
        }
    }
    return kTiers[tier];
}

glm::vec4 SpeedPopup::colourAt(const Tier& tier, float realTime) {
    if (!tier.flashes) {
        return tier.colour;
    }
    // The wave climbs from 0 to 0.2 and falls back: at 0.15 s it is 0.15 and gives the tier's
    // colour, at 0.35 s it is 0.05 and gives white.
    return engine::math::pingPong(realTime, 0.2f) > 0.1f ? tier.colour : kWhite;
}

engine::Text* SpeedPopup::bannerText() {
    engine::Text* kept = text_.get();
    if (kept && &kept->sceneObject() == speedtext) {
        return kept; // the first Text stays the first while it lives
    }
    // Reached when the old Text is gone or speedtext points to another object.
    kept = speedtext ? speedtext->getComponent<engine::Text>() : nullptr;
    text_ = kept;
    shownTier_ = nullptr; // another text: written afresh
    return kept;
}

void SpeedPopup::update() {
    RaceMaster* race = RaceMaster::instance.get();
    const BasePlayerCar* car = race ? race->playerCarReference.get() : nullptr;
    const float shown = car ? car->RealDrivingSpeed() : 0.0f;
    const Tier& tier = tierFor(shown);
    // Set before any check of the text, so scoring does not depend on a banner being present.
    if (race) {
        race->highspeedscoremultiplier = tier.multiplier;
    }
    engine::Text* text = bannerText();
    if (!text) {
        return;
    }
    if (!race || race->gameEndingSoon || !race->IsGameOn()) {
        if (!text->text().empty()) {
            text->setText("");
        }
        return;
    }
    text->setColour(colourAt(tier, engine::Time::realtimeSinceStartup()));
    const std::uint64_t revision = engine::Localization::revision();
    // Comparing addresses is enough, as tierFor returns references into one static table.
    if (&tier == shownTier_ && revision == shownRevision_ && text->textVersion() == shownTextVersion_) {
        return; // the banner already shows this tier's word
    }
    static const std::string kNone;
    const std::string& word = *tier.term ? engine::Localization::get(tier.term) : kNone;
    if (text->text() != word) {
        text->setText(word);
        if (auto* anim = speedtext->getComponent<engine::TweenAnimation>()) {
            anim->restart();
        }
    }
    shownTier_ = &tier;
    shownRevision_ = revision;
    // Read after setText, so the banner's own write is not taken for a change.
    shownTextVersion_ = text->textVersion();
}

} // namespace velkora
