/*
 * Checks the data that describes particle effects, flares and trails, and the small images they
 * are drawn with. Every sprite an effect or flare names has to be among the effect textures, and
 * particle limits and lifetimes have to agree with the emission settings. The images are
 * generated, so they are inspected by their alpha values and built twice to show that the result
 * is stable.
 */
#include "Content/Art/Effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace velkora::art {
namespace {

bool knownTexture(const std::string& name) {
    const auto names = effectTextureNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(ArtEffectsTest, EveryEffectIsUsableData) {
    const std::set<std::string> expected = {"EffectInvulnerability", "EffectSpark",      "EffectExplosion",
                                            "EffectSmoke",           "EffectThruster",   "EffectNitroStreak",
                                            "EffectExhaustSlow",     "EffectExhaustFast"};
    std::set<std::string> names;
    for (std::string_view name : effectNames()) {
        SCOPED_TRACE(std::string(name));
        names.insert(std::string(name));
        const auto look = effectLook(name);
        ASSERT_TRUE(look);
        EXPECT_EQ(look->name, name);
        ASSERT_FALSE(look->layers.empty());
        bool oneShot = false;
        for (const EmitterLayer& layer : look->layers) {
            EXPECT_TRUE(knownTexture(layer.sprite)) << layer.sprite;
            const auto& s = layer.settings;
            EXPECT_GT(layer.maxParticles, 0);
            EXPECT_GT(s.startLifetime.min, 0.0f);
            EXPECT_LE(s.startLifetime.min, s.startLifetime.max);
            EXPECT_LE(s.startSize.min, s.startSize.max);
            // A layer with neither a rate nor a burst would never emit a particle.
            EXPECT_TRUE(s.rateOverTime > 0.0f || !s.bursts.empty());
            if (!s.looping) {
                // A particle may be born at the very end of the duration and live the longest
                // time. With a duration of 0.5 and a longest life of 0.8, the effect needs a
                // lifetime of at least 1.3.
                oneShot = true;
                // The effect object must outlive its last particle.
                EXPECT_GE(look->lifetime, s.duration + s.startLifetime.max) << layer.name;
                // Adds up all bursts as if their particles were alive together, which is the worst
                // case for the limit.
                int burstTotal = 0;
                for (const auto& b : s.bursts) {
                    burstTotal += b.count;
                }
                EXPECT_LE(burstTotal, layer.maxParticles) << layer.name;
            } else {
                // For steady emission, rate times longest life gives the number alive at once: 20
                // per second living 1.5 seconds makes 30.
                EXPECT_LE(s.rateOverTime * s.startLifetime.max, float(layer.maxParticles)) << layer.name;
            }
        }
        // One layer that ends is enough to need a positive lifetime. An effect whose layers all
        // loop must not have one, since it has no natural end.
        EXPECT_EQ(look->lifetime > 0.0f, oneShot);
    }
    EXPECT_EQ(names, expected);
    EXPECT_FALSE(effectLook("confetti"));
}

TEST(ArtEffectsTest, FlaresAndLinesUseKnownTextures) {
    for (const FlareLook& f : {brakeFlareLook(), signalFlareLook()}) {
        EXPECT_TRUE(knownTexture(f.sprite)) << f.name;
        EXPECT_GT(f.size, 0.0f);
        EXPECT_GT(f.colour.a, 0.0f);
    }
    EXPECT_TRUE(knownTexture(skidMarkLook().sprite));
    EXPECT_EQ(skidMarkLook().startWidth, 0.3f);
    EXPECT_EQ(speedTrailLook().startWidth, 0.075f);
    EXPECT_EQ(speedTrailLook().endWidth, 0.001f);
    EXPECT_GT(speedTrailLook().extensionLength, 0.0f);
}

TEST(ArtEffectsTest, TexturesHaveSoftEdgesAndAreStable) {
    for (std::string_view name : effectTextureNames()) {
        SCOPED_TRACE(std::string(name));
        const auto image = buildEffectImage(name);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, name == "FxSkidMark" ? 32 : 64);
        EXPECT_EQ(image->height, 64);
        int transparent = 0, partial = 0, strong = 0;
        // Pixels take four bytes with alpha last, so alpha sits at 3, 7, 11 and so on.
        for (std::size_t i = 3; i < image->pixels.size(); i += 4) {
            const int a = image->pixels[i];
            transparent += a == 0;
            partial += a > 0 && a < 255;
            // The groups overlap: an alpha of 200 counts as both partial and strong. Soft edges
            // need the partial values, and a visible centre needs the strong ones.
            strong += a >= 150;
        }
        EXPECT_GT(transparent, 0);
        EXPECT_GT(partial, 0);
        EXPECT_GT(strong, 0);
        EXPECT_EQ(image->pixels, buildEffectImage(name)->pixels);
    }
    EXPECT_FALSE(buildEffectImage("FxUnknown"));
}

} // namespace
} // namespace velkora::art
