#pragma once

#include <array>
#include <string_view>

namespace engine {
class Runtime;
}

namespace velkora {

class RaceMaster;

// Template names of the race's effects (the race master's eight effect templates). Each name is
// also the name of its look in the art library (Content/Art/Effects.h), which the renderer
// binds particle textures and flare billboards by.
namespace race_effects {
inline constexpr const char* kInvulnerability = "EffectInvulnerability"; // pooled, one-shot
inline constexpr const char* kSpark = "EffectSpark";                     // pooled, one-shot
inline constexpr const char* kExplosion = "EffectExplosion";             // pooled, one-shot, follows the car
inline constexpr const char* kSmoke = "EffectSmoke";       // attached damage smoke, follows the car
inline constexpr const char* kThruster = "EffectThruster"; // attached nitro flame, follows the car
inline constexpr const char* kNitroStreak = "EffectNitroStreak";
inline constexpr const char* kBrakeFlare = "EffectBrakeFlare";   // glow under a brake light node
inline constexpr const char* kSignalFlare = "EffectSignalFlare"; // glow under a turn light node

inline constexpr std::array<const char*, 8> kAll = {
    kInvulnerability, kSpark, kExplosion, kSmoke, kThruster, kNitroStreak, kBrakeFlare, kSignalFlare};
} // namespace race_effects

// Registers the eight effect templates.
void registerRaceEffectTemplates(engine::Runtime& runtime);

// Puts the eight template names into the race master's effect template fields.
void assignRaceEffectTemplates(RaceMaster& race);

} // namespace velkora
