/*
 * Checks that the quality presets never get lighter from one step to the next, and that choosing a
 * preset clamps the number and logs and counts only real changes.
 */
#include "Engine/Scene/GraphicsQuality.h"

#include "Engine/Core/Log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(GraphicsQualityTest, EveryPresetDrawsAtLeastAsMuchAsTheOneBelow) {
    for (int p = QualityPreset::kLowest + 1; p <= QualityPreset::kHighest; ++p) {
        const QualityPreset& below = QualityPreset::of(p - 1);
        const QualityPreset& at = QualityPreset::of(p);
        EXPECT_GE(at.viewDistance, below.viewDistance) << p;
        // Runs the other way from the other settings: it falls as the preset rises and reaches 0
        // at the highest.
        EXPECT_LE(at.detailCull, below.detailCull) << p;
        EXPECT_GE(at.particleShare, below.particleShare) << p;
        // Compared as 0 and 1, so shadows that are on at one preset may not be off at a higher
        // one.
        EXPECT_GE(at.blobShadows, below.blobShadows) << p;
    }
    const QualityPreset& low = QualityPreset::of(QualityPreset::kLowest);
    const QualityPreset& full = QualityPreset::of(QualityPreset::kHighest);
    EXPECT_LT(low.viewDistance, full.viewDistance) << "the lowest preset is visibly lighter";
    EXPECT_FALSE(low.blobShadows);
    EXPECT_EQ(full.viewDistance, 1.0f);
    EXPECT_EQ(full.detailCull, 0.0f);
    EXPECT_EQ(full.particleShare, 1.0f);
    EXPECT_TRUE(full.blobShadows);
}

TEST(GraphicsQualityTest, PresetsAreClampedAndEachChangeIsLoggedOnce) {
    GraphicsQuality quality;
    EXPECT_EQ(quality.preset(), QualityPreset::kHighest) << "the full picture until told otherwise";
    LogCapture log;
    quality.setPreset(2);
    quality.setPreset(2);
    EXPECT_EQ(quality.preset(), 2);
    EXPECT_EQ(log.count("Graphics quality: preset 2 (view distance 80 %, shadows on, particles 50 %)"), 1);
    quality.setPreset(-3);
    EXPECT_EQ(quality.preset(), QualityPreset::kLowest);
    quality.setPreset(99);
    EXPECT_EQ(quality.preset(), QualityPreset::kHighest);
    // The three are highest to 2, 2 to lowest and lowest to highest; the repeated 2 is not
    // counted.
    EXPECT_EQ(quality.changes(), 3);
    // Compares addresses: settings() must refer to the table's own entry, not to a copy.
    EXPECT_EQ(&quality.settings(), &QualityPreset::of(QualityPreset::kHighest));
}

} // namespace
} // namespace engine
