/*
 * Simulates particles in two parallel arrays: drawn_ is what the renderer reads, motion_ the
 * private state, and the slots below count_ are the live ones in both. simulate() first ages and
 * moves the live particles, then emits by time, by distance and by bursts, and then moves the
 * cycle clock on. Every emission path, emit() included, ends in spawn(), which brings a particle
 * born mid-step up to the step's end. While emission runs, time_ and lastPosition_ must still hold
 * their start-of-step values, so both are updated afterwards.
 */
#include "Engine/Effects/ParticleEmitter.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Effects/EffectRegistry.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

// Storage is preallocated, so an authored maximum must stay sensible.
constexpr int kMaxParticlesLimit = 100000;

// Depends on the name alone, so the default sequence repeats from run to run. Reading the bytes as
// unsigned keeps those above 127 from being sign-extended into the hash.
std::uint64_t hashName(const std::string& name) {
    std::uint64_t h = 0xcbf29ce484222325ULL; // FNV-1a
    for (unsigned char c : name) {
        h = (h ^ c) * 0x100000001b3ULL;
    }
    return h;
}

glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}

// Whole particles due from an accumulator. Steps such as 1/60 s are not exact in binary, so ten
// steps of a tenth must not add up to 0.999... and lose a particle: a hair below a whole one counts.
// Capped, so an absurd authored rate cannot overflow the count.
int dueCount(double accumulator) {
    // 0.9999999 counts as 1. The remainder the caller keeps may then be slightly negative, which
    // evens out in later steps.
    return static_cast<int>(std::min(std::floor(accumulator + 1e-6), 1e7));
}

} // namespace

ParticleEmitter::ParticleEmitter() {
    drawn_.resize(static_cast<std::size_t>(maxParticles_));
    motion_.resize(static_cast<std::size_t>(maxParticles_));
}

void ParticleEmitter::setMaxParticles(int count) {
    if (count < 0 || count > kMaxParticlesLimit) {
        Log::error("ParticleEmitter.setMaxParticles: " + std::to_string(count) + " is outside 0.." +
                   std::to_string(kMaxParticlesLimit) + "; clamped");
        count = std::clamp(count, 0, kMaxParticlesLimit);
    }
    maxParticles_ = count;
    drawn_.resize(static_cast<std::size_t>(count));
    drawn_.shrink_to_fit();
    motion_.resize(static_cast<std::size_t>(count));
    motion_.shrink_to_fit();
    // Live particles fill the front of the arrays, so lowering count_ drops those beyond the new
    // end.
    count_ = std::min(count_, count);
}

void ParticleEmitter::setRandomSeed(std::uint64_t seed) {
    rng_ = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    seeded_ = true;
}

void ParticleEmitter::awake() {
    // A seed set before awake is kept.
    if (!seeded_) {
        setRandomSeed(hashName(name()));
    }
}

void ParticleEmitter::onEnable() {
    runtime().system<EffectRegistry>().add(*this);
    lastPosition_ = emitterPosition();
    if (settings.playOnAwake) {
        play();
    }
}

void ParticleEmitter::onDisable() {
    stop(true);
    if (auto* registry = runtime().findSystem<EffectRegistry>()) {
        registry->remove(*this);
    }
}

void ParticleEmitter::update() {
    simulate(Time::deltaTime());
}

void ParticleEmitter::play() {
    // A running cycle is not restarted. One that has ended is, even while its last particles live
    // on, and those are kept.
    if (playing_ && !cycleEnded_) {
        return;
    }
    playing_ = true;
    cycleEnded_ = false;
    time_ = 0.0f;
    timeAccumulator_ = 0.0f;
    distanceAccumulator_ = 0.0f;
    lastPosition_ = emitterPosition();
}

void ParticleEmitter::stop(bool clearParticles) {
    playing_ = false;
    cycleEnded_ = false;
    time_ = 0.0f;
    if (clearParticles) {
        clear();
    }
}

void ParticleEmitter::clear() {
    count_ = 0;
}

void ParticleEmitter::emit(int count) {
    const glm::vec3 at = emitterPosition();
    // Stops early when the storage is full. The clock and accumulators are untouched, so regular
    // emission keeps its rhythm.
    for (int i = 0; i < count && count_ < maxParticles_; ++i) {
        spawn(at, 0.0f);
    }
}

bool ParticleEmitter::isEmitting() const {
    return playing_ && emissionEnabled_ && !cycleEnded_;
}

glm::vec3 ParticleEmitter::emitterPosition() const {
    return transform().position();
}

void ParticleEmitter::simulate(float dt) {
    const glm::vec3 now = emitterPosition();
    if (dt <= 0.0f) {
        // No time passes, but the position is still noted, so a move made while paused leaves no
        // trail afterwards.
        lastPosition_ = now;
        return;
    }
    // Must come before emission: spawn() already ages new particles to the end of the step, and
    // they would otherwise move twice.
    advanceParticles(dt);
    if (playing_ && !cycleEnded_) {
        // A negative duration counts as 0. At 4.9 s of a 5 s cycle that does not loop, a dt of
        // 0.25 leaves a window of 0.1.
        const float duration = std::max(settings.duration, 0.0f);
        // A cycle that does not loop emits only up to its end.
        const float window = settings.looping ? dt : std::clamp(duration - time_, 0.0f, dt);
        if (emissionEnabled_) {
            emitOverTime(dt, window);
            emitOverDistance(dt, lastPosition_, now);
            fireBursts(dt, now);
        }
        if (settings.looping) {
            // The overshoot is kept: 4.9 + 0.25 in a 5 s cycle gives 0.15. The zero case avoids
            // fmod by 0, which is NaN.
            time_ = duration > 0.0f ? std::fmod(time_ + dt, duration) : 0.0f;
        } else {
            time_ += dt;
            if (time_ >= duration) {
                time_ = duration;
                cycleEnded_ = true;
            }
        }
    }
    if (playing_ && cycleEnded_ && count_ == 0) {
        playing_ = false;
    }
    lastPosition_ = now;
}

void ParticleEmitter::advanceParticles(float dt) {
    // Floored at 0 so that strong drag or a long step stops a particle instead of reversing it.
    const float keep = std::max(0.0f, 1.0f - settings.drag * dt);
    // The index moves on only past survivors: after a swap, slot i holds a particle that has not
    // been aged yet in this step.
    for (int i = 0; i < count_;) {
        const auto k = static_cast<std::size_t>(i);
        Motion& m = motion_[k];
        m.age += dt;
        if (m.age >= m.lifetime) {
            // Swap the last live particle in; the renderer sorts by depth anyway.
            const auto last = static_cast<std::size_t>(count_ - 1);
            drawn_[k] = drawn_[last];
            motion_[k] = motion_[last];
            --count_;
            continue;
        }
        m.velocity += settings.gravity * dt;
        m.velocity *= keep;
        Particle& p = drawn_[k];
        p.position += m.velocity * dt;
        p.rotation += m.rotationSpeed * dt;
        refreshLook(k);
        ++i;
    }
}

void ParticleEmitter::emitOverTime(float dt, float window) {
    const float rate = settings.rateOverTime;
    if (rate <= 0.0f || window <= 0.0f) {
        return;
    }
    // With rate 10, window and dt 0.25 and 0.5 carried over, the accumulator reaches 3: three
    // particles fall due at 0.05, 0.15 and 0.25 s, with ages 0.2, 0.1 and 0, and nothing is left
    // over.
    const double before = timeAccumulator_;
    timeAccumulator_ += static_cast<double>(rate) * window;
    const int n = dueCount(timeAccumulator_);
    timeAccumulator_ -= n;
    // The j-th particle is due when the accumulator passes j: spread them over the emitting part
    // of the step, each starting where the emitter was then and as old as the rest of the step.
    const glm::vec3 now = emitterPosition();
    for (int j = 1; j <= n && count_ < maxParticles_; ++j) {
        const float due = std::clamp(static_cast<float>((j - before) / rate), 0.0f, window);
        spawn(lerp(lastPosition_, now, due / dt), dt - due);
    }
}

void ParticleEmitter::emitOverDistance(float dt, const glm::vec3& from, const glm::vec3& to) {
    const float rate = settings.rateOverDistance;
    const float distance = glm::length(to - from);
    if (rate <= 0.0f || distance <= 0.0f) {
        return;
    }
    const double before = distanceAccumulator_;
    distanceAccumulator_ += static_cast<double>(rate) * distance;
    const int n = dueCount(distanceAccumulator_);
    distanceAccumulator_ -= n;
    for (int j = 1; j <= n && count_ < maxParticles_; ++j) {
        // The share of the path covered at the j-th particle. Rate 2 over a distance of 1 with 0.5
        // carried over gives two, at 0.25 and 0.75 of the way, and carries 0.5 on.
        const float f =
            std::clamp(static_cast<float>((j - before) / (static_cast<double>(rate) * distance)), 0.0f, 1.0f);
        spawn(lerp(from, to, f), dt * (1.0f - f));
    }
}

void ParticleEmitter::fireBursts(float dt, const glm::vec3& at) {
    const float duration = settings.duration;
    if (settings.bursts.empty() || duration <= 0.0f) {
        return;
    }
    float t = time_;    // cycle time at the start of the piece being looked at
    float consumed = 0; // step time before that piece
    // Splits the step where the cycle wraps. At 4.9 s of a looping 5 s cycle, a dt of 0.3 gives a
    // piece of 0.1, then one of 0.2 from time 0; a burst at time 0 fires 0.1 into the step, with
    // age 0.2.
    while (consumed < dt) {
        const float piece = std::min(dt - consumed, duration - t);
        if (piece <= 0.0f) {
            break;
        }
        for (const ParticleBurst& burst : settings.bursts) {
            // The range excludes its end, so a burst on the border of two pieces belongs to the
            // later one and does not fire twice.
            if (burst.time >= t && burst.time < t + piece) {
                const float when = consumed + (burst.time - t);
                const glm::vec3 where = lerp(lastPosition_, at, when / dt);
                for (int i = 0; i < burst.count && count_ < maxParticles_; ++i) {
                    spawn(where, dt - when);
                }
            }
        }
        consumed += piece;
        t += piece;
        if (t >= duration) {
            if (!settings.looping) {
                break;
            }
            t = 0.0f;
        }
    }
}

void ParticleEmitter::spawn(const glm::vec3& position, float age) {
    if (count_ >= maxParticles_) {
        return;
    }
    Motion m;
    // The order of the random draws from here on is part of the result: moving one changes the
    // look of a given seed.
    m.lifetime = randomIn(settings.startLifetime);
    if (m.lifetime <= 0.0f || age >= m.lifetime) {
        return; // it would be gone before anyone sees it
    }
    glm::vec3 axis = settings.direction;
    // A zero direction cannot be normalized, so it falls back to +z. The emitter's rotation is
    // applied at birth only; turning it later does not steer live particles.
    axis = glm::length(axis) > 0.0f ? glm::normalize(axis) : glm::vec3(0.0f, 0.0f, 1.0f);
    axis = transform().rotation() * axis;
    m.velocity = randomDirection(axis, settings.coneAngle) * randomIn(settings.startSpeed);
    m.startSize = std::max(randomIn(settings.startSize), 0.0f);
    m.rotationSpeed = randomIn(settings.rotationSpeed);
    m.startColour = glm::mix(settings.startColourA, settings.startColourB, random01());

    Particle p;
    p.position = position + randomInSphere(settings.shapeRadius);
    p.rotation = randomIn(settings.startRotation);
    if (age > 0.0f) {
        // Catch up with the part of the step since its birth.
        p.position += m.velocity * age + 0.5f * settings.gravity * age * age;
        m.velocity += settings.gravity * age;
        m.velocity *= std::max(0.0f, 1.0f - settings.drag * age);
        p.rotation += m.rotationSpeed * age;
        m.age = age;
    }
    const auto k = static_cast<std::size_t>(count_);
    drawn_[k] = p;
    motion_[k] = m;
    ++count_;
    // Reads motion_[k] and fills in size and colour in drawn_[k], so both must be stored first.
    refreshLook(k);
}

void ParticleEmitter::refreshLook(std::size_t i) {
    const Motion& m = motion_[i];
    // Lifetime is above 0 here, as spawn() turns others away.
    const float t = std::clamp(m.age / m.lifetime, 0.0f, 1.0f);
    Particle& p = drawn_[i];
    // Start size 2 and endSizeScale 3 give 2 * (1 + 2 * 0.5) = 4 at half life.
    p.size = m.startSize * (1.0f + (settings.endSizeScale - 1.0f) * t);
    p.colour = m.startColour * glm::mix(glm::vec4(1.0f), settings.endColourScale, t);
}

float ParticleEmitter::random01() {
    // PCG32 (XSH RR).
    const std::uint64_t old = rng_;
    rng_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a shift by 32, which is undefined, into 0 when rot is 0.
    const std::uint32_t bits = (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    // A float holds 24 bits exactly, so the result stays below 1 and is not rounded up to it.
    return static_cast<float>(bits >> 8) * (1.0f / 16777216.0f);
}

glm::vec3 ParticleEmitter::randomDirection(const glm::vec3& axis, float coneDegrees) {
    if (coneDegrees <= 0.0f) {
        return axis;
    }
    const float cosMax = std::cos(glm::radians(std::min(coneDegrees, 180.0f)));
    // Drawing z evenly between cosMax and 1 spreads directions evenly over the sphere's cap,
    // without crowding at the axis. At 180 degrees cosMax is -1 and the cap is the whole sphere.
    // The axis must have unit length.
    const float z = 1.0f - random01() * (1.0f - cosMax);
    const float phi = glm::two_pi<float>() * random01();
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    // A helper nearly parallel to the axis would make the cross product vanish, so y replaces x
    // when the axis is close to x.
    const glm::vec3 helper = std::abs(axis.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 t1 = glm::normalize(glm::cross(helper, axis));
    const glm::vec3 t2 = glm::cross(axis, t1);
    return t1 * (r * std::cos(phi)) + t2 * (r * std::sin(phi)) + axis * z;
}

glm::vec3 ParticleEmitter::randomInSphere(float radius) {
    if (radius <= 0.0f) {
        return glm::vec3(0.0f);
    }
    // Volume grows with the cube of the radius, so the cube root keeps the density even: a draw of
    // 0.125 lands at half the radius.
    return randomDirection(glm::vec3(0, 0, 1), 180.0f) * (radius * std::cbrt(random01()));
}

} // namespace engine
