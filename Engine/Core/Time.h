#pragma once

namespace engine {

// Frame timing of the running engine. Scaled values follow the time scale; "real"
// (unscaled) values do not. In headless runs the clock is virtual: every frame advances it
// by the fixed frame time.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static long long frameCount();
    static float timeScale();
    static void setTimeScale(float scale);
    // True while physics fixed steps run (deltaTime reads the fixed step there).
    static bool inFixedStep();
};

struct TimeState {
    float timeScale = 1.0f;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtimeSinceStartup = 0.0;
    long long frameCount = 0;
    bool inFixedStep = false;
};

} // namespace engine
