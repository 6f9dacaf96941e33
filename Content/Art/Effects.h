#pragma once

#include "Engine/Effects/ParticleEmitter.h"
#include "Engine/Render/Bitmap.h"

#include <glm/vec4.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velkora::art {

// One particle emitter of an effect. `sprite` names the particle texture (an Fx texture of the
// art library); the glue sets settings.style.texture from it.
struct EmitterLayer {
    std::string name;
    std::string sprite;
    engine::ParticleEmitterSettings settings;
    int maxParticles = 64;
    glm::vec3 offset{0.0f}; // from the effect object's origin
};

// A particle effect as plain data. `lifetime` is how long a one-shot effect object lives before
// it is released (0: it runs until switched off).
struct EffectLook {
    std::string name;
    std::vector<EmitterLayer> layers;
    float lifetime = 0.0f;
};

// A single glowing billboard (brake lights, turn indicators).
struct FlareLook {
    std::string name;
    std::string sprite;
    glm::vec4 colour{1.0f};
    float size = 0.5f; // world units
    bool additive = true;
};

// A ribbon drawn by a line renderer (skid marks, speed trails).
struct LineLook {
    std::string name;
    std::string sprite; // empty: untextured
    float startWidth = 0.3f;
    float endWidth = 0.3f;
    glm::vec4 startColour{1.0f};
    glm::vec4 endColour{1.0f};
    float extensionLength = 0.0f; // speed trails: the stretch factor at full effect
};

// Particle effects, named after the race's effect templates: "EffectInvulnerability",
// "EffectSpark", "EffectExplosion", "EffectSmoke" (damage smoke), "EffectThruster",
// "EffectNitroStreak", and the smoke switch's two emitters "EffectExhaustSlow", "EffectExhaustFast".
std::span<const std::string_view> effectNames();
std::optional<EffectLook> effectLook(std::string_view name);

FlareLook brakeFlareLook();  // "EffectBrakeFlare"
FlareLook signalFlareLook(); // "EffectSignalFlare"
LineLook skidMarkLook();     // "SkidMark"
LineLook speedTrailLook();   // "SpeedTrail"

// Particle and line textures: "FxPuff" (soft round), "FxSpark" (streak along x), "FxFlare"
// (glow with rays), "FxFlame" (teardrop pointing down the texture), "FxRing" (shock ring),
// 64 x 64 each and white so the effect colours tint them; "FxSkidMark" (32 x 64 tread, dark,
// repeats along y).
std::span<const std::string_view> effectTextureNames();
std::optional<engine::Bitmap> buildEffectImage(std::string_view name);

} // namespace velkora::art
