#pragma once

// Internal to the tween engine: the state of one tween slot. Game code uses TweenHandle.

#include "Engine/Tween/Ease.h"
#include "Engine/Tween/TweenHandle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class SceneObject;

enum class TweenKind : uint8_t {
    Float,
    Alpha, // a float clamped to [0, 1]
    Int,
    Vector, // vec2 or vec3 through a setter
    Position,
    LocalPosition,
    LocalScale,
    LocalEuler,
    Shake, // offsets added to the local position
};

// How the eased time maps onto the way from the start to the end value.
enum class TweenShape : uint8_t {
    Line,     // start -> end
    PingPong, // start -> end -> start within one loop
    Punch,    // damped oscillation around the start, towards the end and back
};

enum class TweenIdKind : uint8_t { None, Int, String };

struct TweenData {
    // Restores every field but the generation and the waypoint capacity.
    void reset();

    uint32_t generation = 0;
    bool inUse = false;
    uint64_t bornPass = 0; // update pass during which it was created (skipped in that pass)

    TweenKind kind = TweenKind::Float;
    TweenShape shape = TweenShape::Line;
    int dims = 1;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    float duration = 0.0f;
    float delay = 0.0f;
    float delayElapsed = 0.0f;
    float position = 0.0f; // seconds played after the delay (past wrapped loops when looping forever)
    int wrappedLoops = 0;  // loops taken off `position` by a forever-looping tween
    bool playing = true;
    bool complete = false;
    bool started = false; // start values captured
    bool delayDone = true;
    bool autoKill = true;
    bool realTime = false;
    bool fromCurrent = true;
    bool relative = false;

    glm::dvec3 from{0.0};
    glm::dvec3 to{0.0}; // the offset while `relative` and not started

    // Punch and shake.
    int vibrato = 10;
    float elasticity = 1.0f;
    glm::vec3 strength{0.0f};
    float randomness = 90.0f;
    bool fadeOut = true;
    glm::vec3 base{0.0f};        // shake: position without the shake
    glm::vec3 lastWritten{0.0f}; // shake: what it wrote last
    std::vector<glm::vec3> waypoints;

    // Object whose transform is tweened (transform kinds).
    SceneObject* subject = nullptr;
    std::weak_ptr<const int> subjectToken;
    // Link for lifetime and killAllOf.
    const void* targetKey = nullptr;
    std::weak_ptr<const int> targetToken;
    bool hasTarget = false;

    TweenIdKind idKind = TweenIdKind::None;
    long long intId = 0;
    std::string stringId;

    std::function<float()> floatGetter;
    std::function<void(float)> floatSetter;
    std::function<int()> intGetter;
    std::function<void(int)> intSetter;
    std::function<glm::vec3()> vecGetter;
    std::function<void(const glm::vec3&)> vecSetter;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    float total() const { return loops < 0 ? -1.0f : duration * static_cast<float>(loops); }
    bool targetsAlive() const {
        return (!subject || !subjectToken.expired()) && (!hasTarget || !targetToken.expired());
    }
    bool isPlaying() const { return inUse && playing && !complete && targetsAlive(); }
};

} // namespace engine
