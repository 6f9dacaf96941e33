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

} // namespace velkora
