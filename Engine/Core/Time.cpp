/*
 * Answers static time queries from the current runtime's TimeState, or from an idle default when
 * there is no current runtime.
 */
#include "Engine/Core/Time.h"

#include "Engine/Core/Runtime.h"

namespace engine {

namespace {
const TimeState& state() {
    static const TimeState idle{};
    return Runtime::hasCurrent() ? Runtime::current().time() : idle;
}
} // namespace

// Code shared by frame updates and fixed steps can call this in both: with the default settings it
// reads 0.02 during a fixed step and the frame's delta otherwise.
float Time::deltaTime() {
    const TimeState& t = state();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
float Time::time() { return static_cast<float>(state().time); }
double Time::timeAsDouble() { return state().time; }
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(state().realtimeSinceStartup); }
double Time::realtimeSinceStartupAsDouble() { return state().realtimeSinceStartup; }
long long Time::frameCount() { return state().frameCount; }
float Time::timeScale() { return state().timeScale; }
void Time::setTimeScale(float scale) {
    // Negative and NaN scales fail this comparison and leave the old scale in place; zero is
    // accepted.
    if (Runtime::hasCurrent() && scale >= 0.0f) {
        Runtime::current().time().timeScale = scale;
    }
}
bool Time::inFixedStep() { return state().inFixedStep; }

} // namespace engine
