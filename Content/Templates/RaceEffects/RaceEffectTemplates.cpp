#include "Content/Templates/RaceEffects/RaceEffectTemplates.h"

#include "Content/Art/Effects.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Effects/ParticleEmitter.h"
#include "Source/Game/Race/RaceMaster.h"
#include "Source/Utilities/TimedLife.h"
#include "Source/Utilities/TransformConstraint.h"

#include <string>

namespace velkora {

namespace {

// How an effect object ends.
enum class Ending {
    None,         // switched on and off by its owner (attached effects, flares)
    PoolReturn,   // TimedLife: back to the "Effects" pool after its lifespan
    PoolFollower, // TimedLife and TransformConstraint: follows its target until it returns
    Follower,     // TransformConstraint only: follows its target, gone some time after it
};

// Seconds an attached effect lingers after its target is gone.
constexpr float kFollowerPersistSeconds = 1.0f;
// Lifespan of a one-shot effect whose look names none.
constexpr float kDefaultOneShotSeconds = 1.0f;

engine::SceneObject* buildParticleEffect(engine::Runtime& runtime, const char* name, Ending ending) {
    engine::SceneObject* root = runtime.createObject(name);
    const std::optional<art::EffectLook> look = art::effectLook(name);
    if (!look) {
        engine::Log::error(std::string("Effect look '") + name + "' is missing; the effect shows nothing");
    } else {
        for (const art::EmitterLayer& layer : look->layers) {
            engine::SceneObject* child = runtime.createObject(layer.name, &root->transform());
            child->transform().setLocalPosition(layer.offset);
            auto* emitter = child->addComponent<engine::ParticleEmitter>();
            emitter->settings = layer.settings;
            emitter->setMaxParticles(layer.maxParticles);
        }
    }
    if (ending == Ending::PoolReturn || ending == Ending::PoolFollower) {
        auto* life = root->addComponent<TimedLife>();
        life->lifespan = look && look->lifetime > 0.0f ? look->lifetime : kDefaultOneShotSeconds;
    }
    if (ending == Ending::PoolFollower || ending == Ending::Follower) {
        root->addComponent<TransformConstraint>()->persistLifespan = kFollowerPersistSeconds;
    }
    return root;
}

// A flare is one glowing billboard; the renderer draws the art library's flare look of the
// object's name at its position, so the object carries no emitter.
engine::SceneObject* buildFlare(engine::Runtime& runtime, const char* name) {
    return runtime.createObject(name);
}

} // namespace

void registerRaceEffectTemplates(engine::Runtime& runtime) {
    using namespace race_effects;
    runtime.registerTemplate(kInvulnerability, [](engine::Runtime& r) {
        return buildParticleEffect(r, kInvulnerability, Ending::PoolReturn);
    });
    runtime.registerTemplate(
        kSpark, [](engine::Runtime& r) { return buildParticleEffect(r, kSpark, Ending::PoolReturn); });
    runtime.registerTemplate(kExplosion, [](engine::Runtime& r) {
        return buildParticleEffect(r, kExplosion, Ending::PoolFollower);
    });
    runtime.registerTemplate(
        kSmoke, [](engine::Runtime& r) { return buildParticleEffect(r, kSmoke, Ending::Follower); });
    runtime.registerTemplate(
        kThruster, [](engine::Runtime& r) { return buildParticleEffect(r, kThruster, Ending::Follower); });
    runtime.registerTemplate(
        kNitroStreak, [](engine::Runtime& r) { return buildParticleEffect(r, kNitroStreak, Ending::None); });
    runtime.registerTemplate(kBrakeFlare, [](engine::Runtime& r) { return buildFlare(r, kBrakeFlare); });
    runtime.registerTemplate(kSignalFlare, [](engine::Runtime& r) { return buildFlare(r, kSignalFlare); });
}

void assignRaceEffectTemplates(RaceMaster& race) {
    using namespace race_effects;
    race.invulEffectTemplate = kInvulnerability;
    race.sparkEffectTemplate = kSpark;
    race.explodeEffectTemplate = kExplosion;
    race.smokeEffectTemplate = kSmoke;
    race.thrusterTemplate = kThruster;
    race.nitroStreakTemplate = kNitroStreak;
    race.brakeFlareTemplate = kBrakeFlare;
    race.signalFlareTemplate = kSignalFlare;
}

} // namespace velkora
