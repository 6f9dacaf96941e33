#include "Content/Art/ArtLibrary.h"

#include "Content/Art/UiSprites.h"

#include "Engine/Core/Log.h"

#include <gtest/gtest.h>

namespace velkora::art {
namespace {

TEST(ArtLibraryTest, EveryListedNameResolvesOnceAndIsCached) {
    ArtLibrary art;
    for (const std::string& name : ArtLibrary::carNames()) {
        const auto car = art.car(name);
        ASSERT_NE(car, nullptr) << name;
        EXPECT_EQ(car->name, name);
        // Compares pointers, so an equal but newly built car would fail.
        EXPECT_EQ(art.car(name), car);
    }
    for (const std::string& name : ArtLibrary::meshNames()) {
        const auto mesh = art.mesh(name);
        ASSERT_NE(mesh, nullptr) << name;
        EXPECT_EQ(art.mesh(name), mesh);
    }
    for (const std::string& name : ArtLibrary::textureNames()) {
        const auto texture = art.texture(name);
        ASSERT_NE(texture, nullptr) << name;
        EXPECT_FALSE(texture->empty());
        EXPECT_EQ(art.texture(name), texture);
    }
    // Every name was asked for twice, yet may count only once. A name that resolved without being
    // cached would make the total too small.
    EXPECT_EQ(art.cachedCount(), ArtLibrary::carNames().size() + ArtLibrary::meshNames().size() +
                                     ArtLibrary::textureNames().size());
    EXPECT_EQ(art.texture("FxSkidMark")->wrap(), engine::TextureWrap::Repeat);
    EXPECT_EQ(art.texture("FxPuff")->wrap(), engine::TextureWrap::Clamp);
}

TEST(ArtLibraryTest, SpritesShareTheCachedTextureAndKeepTheirBorders) {
    ArtLibrary art;
    const auto panel = art.sprite("PanelRounded");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->name, "PanelRounded");
    // The same pointer again: a sprite refers to the library's texture and does not carry a copy.
    EXPECT_EQ(panel->texture, art.texture("PanelRounded"));
    // A border of 20 on all four sides of a 64 by 64 sprite leaves a middle of 24 by 24.
    EXPECT_EQ(panel->border, glm::vec4(20.0f));
    EXPECT_EQ(panel->size(), glm::vec2(64.0f));
}

TEST(ArtLibraryTest, ASpriteIsPaintedWhenItsPixelsAreFirstNeeded) {
    ArtLibrary art;
    for (const char* name : {"SpeedometerDial", "IconWheelBlade", "PanelShadow"}) {
        SCOPED_TRACE(name);
        const auto sprite = art.sprite(name);
        ASSERT_TRUE(sprite);
        const SpriteInfo info = *findSprite(name);
        EXPECT_EQ(sprite->size(), glm::vec2(float(info.width), float(info.height)));
        EXPECT_FALSE(sprite->texture->hasPixels());
        EXPECT_EQ(sprite->texture->pixels(), buildSpriteImage(name)->pixels);
    }
    EXPECT_TRUE(art.texture("FxPuff")->hasPixels()); // particle textures are painted as they are asked for
}

TEST(ArtLibraryTest, UnknownNamesAreLoggedAndGiveNothing) {
    // Has to exist before the lookups, so that their errors land in it.
    engine::LogCapture log;
    ArtLibrary art;
    EXPECT_EQ(art.car("CarBanana"), nullptr);
    EXPECT_EQ(art.mesh("TreePalm"), nullptr);
    EXPECT_EQ(art.texture("IconBanana"), nullptr);
    EXPECT_FALSE(art.sprite("FxPuff")); // a texture, but not a UI sprite
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Unknown car model 'CarBanana'"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Unknown mesh 'TreePalm'"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Unknown texture 'IconBanana'"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Unknown sprite 'FxPuff'"));
    // The failed sprite request counts too: FxPuff is a real texture, but asking for it as a
    // sprite must not leave it in the cache.
    EXPECT_EQ(art.cachedCount(), 0u);
}

} // namespace
} // namespace velkora::art
