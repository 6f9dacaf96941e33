/*
 * Describes particle effects, flares and ribbons as plain data and paints the small textures they
 * draw with. effectLook picks a builder by name; the builder starts from burst for a one-shot
 * effect or stream for a continuous one, adjusts the settings and passes them through layer, which
 * adds blend mode and sprite name. Those sprite names are the keys of buildEffectImage, which
 * paints the matching bitmap. Each lookup builds its result afresh, and only spelling ties the
 * name lists, the lookup chains and the sprite strings together.
 */
#include "Content/Art/Effects.h"

#include "Content/Art/Painter2D.h"
#include "Content/Art/SeededRandom.h"

#include <array>
#include <cmath>

namespace velkora::art {

namespace {

using engine::FloatRange;
using engine::ParticleBlend;
using engine::ParticleEmitterSettings;

// Has to hold the same names as the comparisons in effectLook; a name without a branch there comes
// back as nullopt. kTextures and buildEffectImage pair up the same way.
constexpr std::array<std::string_view, 8> kEffects = {
    "EffectInvulnerability", "EffectSpark",       "EffectExplosion",   "EffectSmoke",
    "EffectThruster",        "EffectNitroStreak", "EffectExhaustSlow", "EffectExhaustFast"};
constexpr std::array<std::string_view, 6> kTextures = {"FxPuff",  "FxSpark", "FxFlare",
                                                       "FxFlame", "FxRing",  "FxSkidMark"};

// With the continuous rate at zero, particles come only from the burst list, here one entry at
// time 0. Callers may append later entries or replace the list.
ParticleEmitterSettings burst(int count, float duration) {
    ParticleEmitterSettings s;
    s.looping = false;
    s.duration = duration;
    s.rateOverTime = 0.0f;
    s.bursts = {{0.0f, count}};
    return s;
}

// The number alive settles near rate times lifetime, and has to fit the layer's maxParticles: the
// thruster core's 70 a second, living at most 0.2 seconds, needs 14 of its 32.
ParticleEmitterSettings stream(float rate) {
    ParticleEmitterSettings s;
    s.looping = true;
    s.duration = 1.0f;
    s.rateOverTime = rate;
    return s;
}

// Takes the settings by value, so the caller's copy keeps its own blend mode. Any blend mode
// already set is overwritten, and the zero offset starts the layer at the effect's origin.
EmitterLayer layer(std::string name, std::string sprite, ParticleEmitterSettings s, int maxParticles,
                   ParticleBlend blend) {
    s.style.blend = blend;
    return EmitterLayer{std::move(name), std::move(sprite), std::move(s), maxParticles, glm::vec3(0.0f)};
}

// One still ring grows from size 1 to 6 while sparkles fly outwards. The last sparkle is gone
// after 1.0 second, so the 1.3 second lifetime cuts nothing short.
EffectLook invulnerability() {
    auto ring = burst(1, 0.2f);
    ring.startLifetime = {0.6f, 0.6f};
    ring.startSpeed = {0.0f, 0.0f};
    ring.startSize = {1.0f, 1.0f};
    ring.endSizeScale = 6.0f;
    ring.startColourA = ring.startColourB = {0.4f, 0.9f, 1.0f, 0.9f};
    ring.endColourScale = {1, 1, 1, 0};
    auto sparkles = burst(24, 0.2f);
    sparkles.startLifetime = {0.5f, 1.0f};
    sparkles.startSpeed = {1.5f, 3.5f};
    sparkles.startSize = {0.15f, 0.35f};
    sparkles.coneAngle = 180.0f;
    sparkles.shapeRadius = 1.0f;
    sparkles.drag = 1.5f;
    sparkles.startColourA = {0.6f, 1.0f, 1.0f, 1.0f};
    sparkles.startColourB = {1.0f, 1.0f, 1.0f, 1.0f};
    sparkles.endColourScale = {1, 1, 1, 0};
    sparkles.endSizeScale = 0.3f;
    return {"EffectInvulnerability",
            {layer("Ring", "FxRing", ring, 2, ParticleBlend::Additive),
             layer("sparkles", "FxFlare", sparkles, 32, ParticleBlend::Additive)},
            1.3f};
}

EffectLook spark() {
    auto s = burst(24, 0.3f);
    s.startLifetime = {0.2f, 0.45f};
    s.startSpeed = {5.0f, 11.0f};
    s.startSize = {0.2f, 0.45f};
    s.direction = {0.0f, 1.0f, 0.0f};
    s.coneAngle = 75.0f;
    s.gravity = {0.0f, -9.8f, 0.0f};
    s.startRotation = {0.0f, 6.283f};
    s.startColourA = {1.0f, 0.95f, 0.6f, 1.0f};
    s.startColourB = {1.0f, 0.6f, 0.15f, 1.0f};
    s.endColourScale = {1.0f, 0.5f, 0.2f, 0.0f};
    s.endSizeScale = 0.5f;
    return {"EffectSpark", {layer("sparks", "FxSpark", s, 32, ParticleBlend::Additive)}, 0.8f};
}

EffectLook explosion() {
    auto fire = burst(30, 0.4f);
    fire.startLifetime = {0.35f, 0.8f};
    fire.startSpeed = {2.0f, 6.0f};
    fire.startSize = {0.8f, 1.6f};
    fire.coneAngle = 180.0f;
    fire.shapeRadius = 0.6f;
    fire.drag = 2.5f;
    fire.startRotation = {0.0f, 6.283f};
    fire.rotationSpeed = {-2.0f, 2.0f};
    fire.startColourA = {1.0f, 0.85f, 0.4f, 1.0f};
    fire.startColourB = {1.0f, 0.4f, 0.08f, 1.0f};
    fire.endColourScale = {0.8f, 0.3f, 0.1f, 0.0f};
    fire.endSizeScale = 2.2f;
    auto smoke = burst(18, 0.6f);
    // A second puff makes 18 + 8 = 26 particles, within the layer's limit of 32. Its last one ends
    // by 0.15 + 2.4 = 2.55 seconds, inside the effect's lifetime of 3.0.
    smoke.bursts.push_back({0.15f, 8});
    smoke.startLifetime = {1.2f, 2.4f};
    smoke.startSpeed = {1.0f, 3.0f};
    smoke.startSize = {1.2f, 2.0f};
    smoke.direction = {0.0f, 1.0f, 0.0f};
    smoke.coneAngle = 70.0f;
    smoke.shapeRadius = 0.8f;
    smoke.gravity = {0.0f, 1.2f, 0.0f};
    smoke.drag = 1.2f;
    smoke.startRotation = {0.0f, 6.283f};
    smoke.rotationSpeed = {-0.6f, 0.6f};
    smoke.startColourA = {0.22f, 0.2f, 0.2f, 0.85f};
    smoke.startColourB = {0.35f, 0.33f, 0.32f, 0.7f};
    smoke.endColourScale = {1, 1, 1, 0};
    smoke.endSizeScale = 3.0f;
    // Copies the spark settings, so changing spark's colours, sizes, gravity or lifetime changes
    // the debris too. Only the fields assigned below differ.
    auto debris = spark().layers.front().settings;
    // Replaces the inherited burst of 24; appending instead would ask for 44 particles where the
    // layer allows 24.
    debris.bursts = {{0.0f, 20}};
    debris.startSpeed = {6.0f, 14.0f};
    debris.coneAngle = 90.0f;
    return {"EffectExplosion",
            {layer("fire", "FxPuff", fire, 40, ParticleBlend::Additive),
             layer("EffectSmoke", "FxPuff", smoke, 32, ParticleBlend::Alpha),
             layer("debris", "FxSpark", debris, 24, ParticleBlend::Additive)},
            3.0f};
}

EffectLook damageSmoke() {
    auto s = stream(16.0f);
    s.startLifetime = {1.0f, 1.6f};
    s.startSpeed = {1.0f, 2.0f};
    s.startSize = {0.5f, 0.8f};
    s.direction = {0.0f, 1.0f, 0.0f};
    s.coneAngle = 20.0f;
    s.shapeRadius = 0.2f;
    s.gravity = {0.0f, 0.6f, 0.0f};
    s.startRotation = {0.0f, 6.283f};
    s.rotationSpeed = {-0.8f, 0.8f};
    s.startColourA = {0.18f, 0.18f, 0.19f, 0.75f};
    s.startColourB = {0.3f, 0.3f, 0.3f, 0.6f};
    // Factors above 1 lighten the smoke while its alpha runs out: a grey of 0.3 ends at 0.3 * 1.4
    // = 0.42.
    s.endColourScale = {1.4f, 1.4f, 1.4f, 0.0f};
    s.endSizeScale = 3.0f;
    return {"EffectSmoke", {layer("EffectSmoke", "FxPuff", s, 48, ParticleBlend::Alpha)}, 0.0f};
}

// A narrow, fast blue core sits inside a wider, slower orange glow, both blowing towards -z,
// behind the car. Before any drag the core reaches 7 * 0.2 = 1.4 units and the glow 6 * 0.3 = 1.8.
EffectLook thruster() {
    auto core = stream(70.0f);
    core.startLifetime = {0.12f, 0.2f};
    core.startSpeed = {5.0f, 7.0f};
    core.startSize = {0.35f, 0.5f};
    core.direction = {0.0f, 0.0f, -1.0f};
    core.coneAngle = 6.0f;
    core.startColourA = {0.75f, 0.9f, 1.0f, 1.0f};
    core.startColourB = {0.4f, 0.7f, 1.0f, 1.0f};
    core.endColourScale = {0.6f, 0.5f, 1.0f, 0.0f};
    core.endSizeScale = 0.3f;
    auto outer = stream(40.0f);
    outer.startLifetime = {0.18f, 0.3f};
    outer.startSpeed = {4.0f, 6.0f};
    outer.startSize = {0.5f, 0.75f};
    outer.direction = {0.0f, 0.0f, -1.0f};
    outer.coneAngle = 12.0f;
    outer.startRotation = {0.0f, 6.283f};
    outer.startColourA = {1.0f, 0.6f, 0.2f, 0.8f};
    outer.startColourB = {1.0f, 0.35f, 0.1f, 0.7f};
    outer.endColourScale = {0.6f, 0.3f, 0.3f, 0.0f};
    outer.endSizeScale = 0.5f;
    return {"EffectThruster",
            {layer("core", "FxFlame", core, 32, ParticleBlend::Additive),
             layer("outer", "FxPuff", outer, 24, ParticleBlend::Additive)},
            0.0f};
}

EffectLook nitroStreak() {
    auto s = stream(40.0f);
    s.startLifetime = {0.2f, 0.35f};
    s.startSpeed = {25.0f, 35.0f};
    s.startSize = {0.8f, 1.4f};
    s.direction = {0.0f, 0.0f, -1.0f};
    s.shapeRadius = 3.0f;
    s.startRotation = {1.5708f, 1.5708f}; // the streak texture runs along x; stand it along the road
    s.startColourA = {0.7f, 0.9f, 1.0f, 0.6f};
    s.startColourB = {1.0f, 1.0f, 1.0f, 0.4f};
    s.endColourScale = {1, 1, 1, 0};
    return {"EffectNitroStreak", {layer("streaks", "FxSpark", s, 24, ParticleBlend::Additive)}, 0.0f};
}

// Both variants share one layer layout. The fast one emits more puffs that are smaller, fainter
// and shorter-lived, in a tighter cone.
EffectLook exhaust(bool fast) {
    auto s = stream(fast ? 22.0f : 7.0f);
    s.startLifetime = fast ? FloatRange{0.3f, 0.45f} : FloatRange{0.6f, 1.0f};
    s.startSpeed = fast ? FloatRange{3.0f, 5.0f} : FloatRange{0.5f, 1.0f};
    s.startSize = fast ? FloatRange{0.15f, 0.25f} : FloatRange{0.2f, 0.3f};
    s.direction = {0.0f, 0.2f, -1.0f};
    s.coneAngle = fast ? 8.0f : 25.0f;
    s.startRotation = {0.0f, 6.283f};
    s.startColourA = {0.75f, 0.75f, 0.75f, fast ? 0.35f : 0.5f};
    s.startColourB = {0.6f, 0.6f, 0.62f, fast ? 0.25f : 0.4f};
    s.endColourScale = {1, 1, 1, 0};
    s.endSizeScale = fast ? 4.0f : 3.0f;
    return {fast ? "EffectExhaustFast" : "EffectExhaustSlow",
            {layer("puffs", "FxPuff", s, 24, ParticleBlend::Alpha)},
            0.0f};
}

// --- textures -------------------------------------------------------------------------------

constexpr glm::vec4 kWhite{1.0f};

engine::Bitmap puff() {
    Canvas c(64, 64);
    c.glow({32, 32}, 31.0f, kWhite, 1.6f);
    return c.image();
}

engine::Bitmap sparkStreak() {
    Canvas c(64, 64);
    // An elongated glow: distance to a horizontal segment, scaled across.
    c.paint(
        [](glm::vec2 p) {
            return sdf::segment(p, {8, 32}, {56, 32}, 6.0f);
        },
        [](glm::vec2 p) {
            const float d = std::max(sdf::segment(p, {8, 32}, {56, 32}, 0.0f), 0.0f);
            // Squaring softens the falloff: 3 pixels off the line t is 0.5 and alpha 0.25. Alpha
            // reaches zero at 6 pixels, so no rim shows.
            const float t = std::clamp(1.0f - d / 6.0f, 0.0f, 1.0f);
            return glm::vec4(1.0f, 1.0f, 1.0f, t * t);
        });
    return c.image();
}

engine::Bitmap flare() {
    Canvas c(64, 64);
    c.glow({32, 32}, 31.0f, glm::vec4(1, 1, 1, 0.8f), 2.5f);
    for (float angle : {0.0f, 1.5708f}) {
        // A quarter turn about the centre makes the vertical ray from the horizontal one. Both
        // ends lie 28 pixels out, the distance over which the fade below runs to zero.
        const glm::vec2 a = sdf::rotate({4, 32}, {32, 32}, angle), b = sdf::rotate({60, 32}, {32, 32}, angle);
        c.paint([&](glm::vec2 p) { return sdf::segment(p, a, b, 1.5f); },
                [&](glm::vec2 p) {
                    const float t = 1.0f - std::min(glm::length(p - glm::vec2(32, 32)) / 28.0f, 1.0f);
                    return glm::vec4(1, 1, 1, t * t);
                });
    }
    c.glow({32, 32}, 9.0f, kWhite, 1.0f);
    return c.image();
}

engine::Bitmap flame() {
    Canvas c(64, 64);
    // A teardrop: round head at the top, tapering down the texture.
    auto shape = [](glm::vec2 p) {
        const float head = sdf::circle(p, {32, 22}, 14.0f);
        // The triangle's top edge has half width 13.5 at y = 24, where the circle's is about 13.9,
        // so its corners stay hidden inside the head. Moving either shape can make them stick out.
        const float tail = sdf::convex(p, {{18.5f, 24.0f}, {45.5f, 24.0f}, {32.0f, 62.0f}});
        return std::min(head, tail);
    };
    c.paint(shape, [&](glm::vec2 p) {
        // Negative distance means depth inside the shape. Alpha is 0.25 at the rim, 0.625 at 5
        // pixels deep and 1 from 10 pixels on.
        const float inside = std::clamp(-shape(p) / 10.0f, 0.0f, 1.0f);
        return glm::vec4(1, 1, 1, 0.25f + 0.75f * inside);
    });
    return c.image();
}

engine::Bitmap shockRing() {
    Canvas c(64, 64);
    c.paint(
        [](glm::vec2 p) {
            return sdf::ring(p, {32, 32}, 26.0f, 8.0f);
        },
        [](glm::vec2 p) {
            // Brightness peaks on the circle of radius 26 and fades to zero 4 pixels to either
            // side, half the ring's width of 8.
            const float d = std::fabs(glm::length(p - glm::vec2(32, 32)) - 26.0f);
            return glm::vec4(1, 1, 1, std::clamp(1.0f - d / 4.0f, 0.0f, 1.0f));
        });
    return c.image();
}

engine::Bitmap skidMark() {
    Canvas c(32, 64);
    SeededRandom rng(nameSeed("FxSkidMark"));
    // Tread blocks repeat every 16 pixels down the texture, so it tiles along the mark.
    std::array<float, 8> shade{};
    for (float& s : shade) {
        s = rng.range(0.7f, 1.0f);
    }
    c.paint(
        [](glm::vec2 p) {
            // The half height of 40 exceeds the canvas's 32, so the rounded ends fall outside it
            // and the strip runs straight through both borders, as tiling needs.
            return sdf::roundedBox(p, {16, 32}, {13, 40}, 4.0f);
        },
        [&](glm::vec2 p) {
            // Each block is 8 pixels high, so 64 rows use all eight shades; row 19 falls in block
            // 2.
            const int block = (int(p.y) / 8) % 8;
            const bool groove = (int(p.y) % 8) < 2 || std::fabs(p.x - 16.0f) < 1.5f;
            // The sides fade over their outer 5 pixels: 10.5 pixels from the centre line gives
            // 0.5, and 13 gives 0.
            const float edge = std::clamp((13.0f - std::fabs(p.x - 16.0f)) / 5.0f, 0.0f, 1.0f);
            const float a = (groove ? 0.45f : 0.85f) * shade[std::size_t(block)] * edge;
            return glm::vec4(0.06f, 0.06f, 0.06f, a);
        });
    return c.image();
}

} // namespace

std::span<const std::string_view> effectNames() {
    return kEffects;
}

// Matches whole names, case included, and gives nullopt for others. Flares and ribbons are not
// found here; they have their own functions below.
std::optional<EffectLook> effectLook(std::string_view name) {
    if (name == "EffectInvulnerability") {
        return invulnerability();
    }
    if (name == "EffectSpark") {
        return spark();
    }
    if (name == "EffectExplosion") {
        return explosion();
    }
    if (name == "EffectSmoke") {
        return damageSmoke();
    }
    if (name == "EffectThruster") {
        return thruster();
    }
    if (name == "EffectNitroStreak") {
        return nitroStreak();
    }
    if (name == "EffectExhaustSlow" || name == "EffectExhaustFast") {
        return exhaust(name == "EffectExhaustFast");
    }
    return std::nullopt;
}

FlareLook brakeFlareLook() {
    return {"EffectBrakeFlare", "FxFlare", {1.0f, 0.12f, 0.06f, 0.9f}, 0.6f, true};
}

FlareLook signalFlareLook() {
    return {"EffectSignalFlare", "FxFlare", {1.0f, 0.6f, 0.1f, 1.0f}, 0.55f, true};
}

// The texture is already dark, so a white tint keeps its colour. Equal start and end values keep
// the mark even along its length.
LineLook skidMarkLook() {
    return {"SkidMark", "FxSkidMark", 0.3f, 0.3f, {1.0f, 1.0f, 1.0f, 0.8f}, {1.0f, 1.0f, 1.0f, 0.8f}, 0.0f};
}

// Tapers almost to nothing and fades to alpha 0, so the ribbon has no hard end.
LineLook speedTrailLook() {
    return {"SpeedTrail", "", 0.075f, 0.001f, {1.0f, 1.0f, 1.0f, 0.55f}, {0.7f, 0.85f, 1.0f, 0.0f}, 3.0f};
}

std::span<const std::string_view> effectTextureNames() {
    return kTextures;
}

std::optional<engine::Bitmap> buildEffectImage(std::string_view name) {
    if (name == "FxPuff") {
        return puff();
    }
    if (name == "FxSpark") {
        return sparkStreak();
    }
    if (name == "FxFlare") {
        return flare();
    }
    if (name == "FxFlame") {
        return flame();
    }
    if (name == "FxRing") {
        return shockRing();
    }
    if (name == "FxSkidMark") {
        return skidMark();
    }
    return std::nullopt;
}

} // namespace velkora::art
