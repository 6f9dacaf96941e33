#pragma once

#include <vector>

// Mono sound effects at kSynthRate, synthesized from fixed seeds (the same samples every run).
// Loops are seamless; every other effect starts and ends at silence.
namespace velkora {

// Loops.
std::vector<float> synthEngineLoop(); // 1 s; 120 Hz firing tone at pitch 1
std::vector<float> synthNitroLoop();  // 2 s roar and whistle
std::vector<float> synthSkidLoop();   // 1.2 s tyre squeal

// One-shots.
std::vector<float> synthGearShift();
std::vector<float> synthHorn();
std::vector<float> synthHit();
std::vector<float> synthCrash(int variant); // variants 0, 1, 2 differ in weight and debris
std::vector<float> synthRespawn();
std::vector<float> synthClick();
std::vector<float> synthTapStart();
std::vector<float> synthPurchase();
std::vector<float> synthUpgrade();
std::vector<float> synthDestroyed();

// Lengths in seconds: each effect has secondsToFrames(length) frames, so a clip can be sized
// before it is synthesized.
namespace effect_seconds {
inline constexpr double kEngineLoop = 1.0;
inline constexpr double kNitroLoop = 2.0;
inline constexpr double kSkidLoop = 1.2;
inline constexpr double kGearShift = 0.32;
inline constexpr double kHorn = 0.85;
inline constexpr double kHit = 0.55;
inline constexpr double kRespawn = 1.3;
inline constexpr double kClick = 0.05;
inline constexpr double kTapStart = 0.4;
inline constexpr double kPurchase = 0.8;
inline constexpr double kUpgrade = 0.7;
inline constexpr double kDestroyed = 1.8;
constexpr double crash(int variant) {
    return 1.6 + 0.2 * (variant < 0 ? 0 : variant > 2 ? 2 : variant);
}
} // namespace effect_seconds

} // namespace velkora
