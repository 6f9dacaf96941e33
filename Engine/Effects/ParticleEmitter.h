#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Render/DrawTypes.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// A value drawn uniformly from [min, max] for each new particle.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
};

// `count` particles at `time` seconds into each emission cycle.
struct ParticleBurst {
    float time = 0.0f;
    int count = 0;
};

// Authored look and motion of an emitter. Ranges give each new particle its own value; colours are
// a random mix of startColourA and startColourB. Over a particle's life its size goes from 1 to
// endSizeScale times the start size and its colour is multiplied by a factor going from 1 to
// endColourScale (an alpha of 0 there fades it out).
struct ParticleEmitterSettings {
    float duration = 5.0f;   // seconds of one emission cycle
    bool looping = true;     // a cycle that does not loop ends the emission after `duration`
    bool playOnAwake = true; // play whenever the component is enabled

    float rateOverTime = 10.0f;    // particles per second
    float rateOverDistance = 0.0f; // particles per world unit the emitter moves
    std::vector<ParticleBurst> bursts;

    FloatRange startLifetime{5.0f, 5.0f}; // seconds
    FloatRange startSpeed{5.0f, 5.0f};    // world units per second
    FloatRange startSize{1.0f, 1.0f};     // world units
    FloatRange startRotation{0.0f, 0.0f}; // radians
    FloatRange rotationSpeed{0.0f, 0.0f}; // radians per second
    glm::vec4 startColourA{1.0f};
    glm::vec4 startColourB{1.0f};
    float endSizeScale = 1.0f;
    glm::vec4 endColourScale{1.0f};

    glm::vec3 gravity{0.0f}; // world units per second squared
    float drag = 0.0f;       // share of the velocity lost per second

    // Particles leave along `direction` (the emitter's local space), spread over a cone of
    // `coneAngle` degrees around it, from a random point within `shapeRadius` of the emitter.
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    float coneAngle = 0.0f;
    float shapeRadius = 0.0f;

    ParticleStyle style; // how the renderer draws them
};

// A CPU particle system simulated in world space with the scaled frame time. Storage for
// maxParticles is reserved up front; a frame allocates nothing. New particles past the maximum are
// dropped.
//
// States: play() starts an emission cycle (playing and, while emission is enabled, emitting);
// stop() ends the emission at once while the live particles go on to the end of their lives;
// clear() removes the live particles. Disabling the component stops and clears it; enabling it
// plays again when playOnAwake is set. A cycle that does not loop stops emitting after `duration`
// and stops playing once its last particle has died. Enabled emitters are listed in the
// runtime's EffectRegistry; drawing reads particles() with settings.style.
class ParticleEmitter : public Component {
public:
    static constexpr int kDefaultMaxParticles = 1000;

    ParticleEmitter();

    ParticleEmitterSettings settings;

    int maxParticles() const { return maxParticles_; }
    // Reallocates the storage; live particles past the new maximum are removed.
    void setMaxParticles(int count);

    void play();
    void stop(bool clearParticles = false);
    void clear();
    // Emits `count` particles at the emitter at once, playing or not.
    void emit(int count);

    // The emission switch: while off the system plays on but emits nothing (rates and bursts).
    bool emissionEnabled() const { return emissionEnabled_; }
    void setEmissionEnabled(bool enabled) { emissionEnabled_ = enabled; }

    bool isPlaying() const { return playing_; }
    bool isEmitting() const;
    // Playing or still showing particles.
    bool isAlive() const { return playing_ || count_ > 0; }
    // Seconds into the current emission cycle.
    float playbackTime() const { return time_; }

    // Advances the system by `dt` seconds (update does this with the scaled frame time).
    void simulate(float dt);

    int particleCount() const { return count_; }
    // The live particles for drawing, in world space.
    std::span<const Particle> particles() const { return {drawn_.data(), static_cast<std::size_t>(count_)}; }

    // The emitter's random draws come from its own sequence, so effects do not disturb the
    // game's random source. By default it is seeded from the object's name.
    void setRandomSeed(std::uint64_t seed);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    struct Motion {
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float startSize = 1.0f;
        float rotationSpeed = 0.0f;
        glm::vec4 startColour{1.0f};
    };

    void advanceParticles(float dt);
    void emitOverTime(float dt, float window);
    void emitOverDistance(float dt, const glm::vec3& from, const glm::vec3& to);
    void fireBursts(float dt, const glm::vec3& at);
    // A new particle born at `position` `age` seconds before the end of this step.
    void spawn(const glm::vec3& position, float age);
    void refreshLook(std::size_t i);
    float random01();
    float randomIn(const FloatRange& range) { return range.min + (range.max - range.min) * random01(); }
    glm::vec3 randomDirection(const glm::vec3& axis, float coneDegrees);
    glm::vec3 randomInSphere(float radius);
    glm::vec3 emitterPosition() const;

    int maxParticles_ = kDefaultMaxParticles;
    int count_ = 0;
    std::vector<Particle> drawn_;
    std::vector<Motion> motion_;

    bool playing_ = false;
    bool emissionEnabled_ = true;
    bool cycleEnded_ = false; // a non-looping cycle has run its duration
    float time_ = 0.0f;
    double timeAccumulator_ = 0.0;
    double distanceAccumulator_ = 0.0;
    glm::vec3 lastPosition_{0.0f};
    bool seeded_ = false;
    std::uint64_t rng_ = 0x853c49e6748fea9bULL;
};

} // namespace engine
