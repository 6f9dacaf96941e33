/*
 * Renders each sprite in the catalogue and judges it by its pixels: size, slice borders, alpha
 * coverage, greyness where the UI tints it, and repeatability. The names gathered on the way are
 * then held against the list of sprites that must exist. A second test samples single pixels of
 * the speedometer needle to tie its pivot to the drawn hub.
 */
#include "Content/Art/UiSprites.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace velkora::art {
namespace {

// Sprites the UI tints with its own colours: every visible pixel is a shade of grey.
const std::set<std::string> kTintable = {
    "PanelRounded",      "Button",      "Circle",       "BarFill",          "IconPause",
    "IconPlay",          "ArrowLeft",   "ArrowRight",   "IconCheck",        "IconClose",
    "IconHome",          "IconRestart", "IconSettings", "IconUpgradeSpeed", "IconUpgradeHandling",
    "IconUpgradeBraking"};

TEST(ArtUiSpritesTest, EverySpriteHasItsSizeAndAShape) {
    const std::set<std::string> required = {
        "PanelRounded", "Button",       "Circle",     "SpeedometerDial", "SpeedometerNeedle",
        "IconNitro",    "IconPause",    "IconPlay",   "IconCash",        "IconDiamond",
        "IconLock",     "IconSettings", "ArrowLeft",  "ArrowRight",      "SteerLeft",
        "SteerRight",   "PedalGas",     "PedalBrake", "IconStar",        "IconCheck"};
    std::set<std::string> names;
    for (const SpriteInfo& info : spriteCatalogue()) {
        const std::string name(info.name);
        SCOPED_TRACE(name);
        // The insert doubles as the duplicate check, and the finished set serves the required-name
        // check after the loop.
        EXPECT_TRUE(names.insert(name).second) << "listed twice";
        const auto image = buildSpriteImage(info.name);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, info.width);
        EXPECT_EQ(image->height, info.height);
        // Opposite borders may meet but not overlap, or a sliced sprite would have a negative
        // middle.
        EXPECT_LE(info.border.x + info.border.z, float(info.width));
        EXPECT_LE(info.border.y + info.border.w, float(info.height));
        int transparent = 0, partial = 0, solid = 0;
        bool grey = true;
        for (int y = 0; y < image->height; ++y) {
            for (int x = 0; x < image->width; ++x) {
                const glm::u8vec4 c = image->at(x, y);
                transparent += c.a == 0;
                partial += c.a > 0 && c.a < 255;
                // Solid overlaps partial on purpose of the threshold: alpha 180 counts in both,
                // alpha 40 only as partial.
                solid += c.a >= 100;
                // The colour of a fully transparent pixel cannot be seen, so it does not count
                // against greyness.
                if (c.a > 0 && (c.r != c.g || c.g != c.b)) {
                    grey = false;
                }
            }
        }
        EXPECT_GT(transparent, 0);
        EXPECT_GT(partial, 0); // anti-aliased edges
        // At least about two percent must be visible: a 128 by 128 image needs more than 16384 /
        // 50 = 327 solid pixels.
        EXPECT_GT(solid, image->width * image->height / 50);
        if (kTintable.contains(name)) {
            EXPECT_TRUE(grey);
        }
        EXPECT_EQ(image->pixels, buildSpriteImage(info.name)->pixels);
    }
    for (const std::string& r : required) {
        EXPECT_TRUE(names.contains(r)) << r;
    }
    EXPECT_FALSE(buildSpriteImage("IconUnknown"));
    // A familiar prefix is not enough for a name to be accepted.
    EXPECT_FALSE(buildSpriteImage("IconWheelSquare"));
}

TEST(ArtUiSpritesTest, NeedleTurnsAboutItsHub) {
    const SpriteInfo info = *findSprite("SpeedometerNeedle");
    const engine::Bitmap image = *buildSpriteImage("SpeedometerNeedle");
    // The pivot is a fraction of the size, so 0.5 of a width of 64 is column 32. Rows count down
    // from the top, as the tip check at row 10 relies on.
    const int hx = int(info.pivot.x * float(info.width));
    const int hy = int(info.pivot.y * float(info.height));
    EXPECT_EQ(image.at(hx, hy).a, 255);
    EXPECT_EQ(image.at(hx, 50).a, 255); // the blade runs up the texture
    EXPECT_GT(image.at(hx, 10).a, 0);   // to a tip near the top
    // The hub must not spread to the left edge of the texture.
    EXPECT_EQ(image.at(0, hy).a, 0);
}

} // namespace
} // namespace velkora::art
