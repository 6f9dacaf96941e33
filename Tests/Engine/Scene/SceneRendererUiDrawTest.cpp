// The SceneRenderer's UI part drawn into a real window (under Xvfb in CI): the UI draw list
// and the advert placeholder on top of the scene.
#include "Engine/Core/Runtime.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Services/Ads/Adverts.h"
#include "Engine/UI/Text.h"
#include "Tests/Engine/Scene/SceneDrawHarness.h"
#include "Tests/Engine/UI/UiTestScene.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::Pixels;
using test::SceneDrawHarness;
using test::UiTestScene;

std::string str(glm::u8vec4 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

int luminance(glm::u8vec4 c) {
    return (int(c.r) * 3 + int(c.g) * 6 + int(c.b)) / 10;
}

// Pixels in the rect brighter than `threshold` and darker than it.
std::pair<int, int> brightAndDark(const Pixels& p, int x0, int y0, int x1, int y1, int threshold) {
    int bright = 0, dark = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            (luminance(p.at(x, y)) > threshold ? bright : dark)++;
        }
    }
    return {bright, dark};
}

class RenderSceneUiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { harness_ = SceneDrawHarness::open(skipReason_); }
    static void TearDownTestSuite() { harness_.reset(); }

    void SetUp() override {
        if (!harness_) {
            GTEST_SKIP() << skipReason_;
        }
        // The UI's screen is the framebuffer; a 640 x 360 layout is drawn at half size.
        scene.runtime.setScreenSize(SceneDrawHarness::kWidth, SceneDrawHarness::kHeight);
        scene.canvas->setReferenceResolution({640.0f, 360.0f});
        harness_->attach(scene.runtime);
    }
    void TearDown() override {
        if (harness_) {
            harness_->detach();
        }
    }

    static inline std::unique_ptr<SceneDrawHarness> harness_;
    static inline std::string skipReason_;
    UiTestScene scene;
};

TEST_F(RenderSceneUiTest, ImagesAreDrawnInTheirScreenRectsInDrawOrder) {
    SceneObject* back = scene.addImage("Back", {40, 40, 200, 100}); // screen (20, 20) .. (120, 70)
    back->getComponent<Image>()->setColour({0, 1, 0, 1});
    SceneObject* front = scene.addImage("Front", {140, 40, 200, 100}); // overlaps the right half
    front->getComponent<Image>()->setColour({1, 0, 1, 1});
    const Pixels p = harness_->frame(scene.runtime);
    const glm::u8vec4 green = p.at(40, 45), magenta = p.at(100, 45), outside = p.at(10, 10);
    EXPECT_GT(green.g, 240) << str(green);
    EXPECT_LT(green.r, 20) << str(green);
    EXPECT_GT(magenta.r, 240) << "the later sibling is on top: " << str(magenta);
    EXPECT_LT(magenta.g, 20) << str(magenta);
    EXPECT_LT(outside.g, 240) << str(outside);

    front->setActive(false);
    EXPECT_GT(harness_->frame(scene.runtime).at(100, 45).g, 240);
}

TEST_F(RenderSceneUiTest, TextsAreLaidOutWithTheFontAndScaled) {
    SceneObject* back = scene.addImage("Panel", {0, 0, 640, 120});
    back->getComponent<Image>()->setColour({0, 0, 0, 1});
    SceneObject* label = scene.runtime.createObject("Score", &back->transform());
    UiTestScene::place(label, {0, 0, 640, 120});
    Text* text = label->addComponent<Text>();
    text->setText("SCORE <color=#FF0000>88</color>");
    text->setFontSize(64); // 32 px on screen
    text->setColour({1, 1, 1, 1});
    text->setAlignment(TextAnchor::MiddleLeft);
    const Pixels p = harness_->frame(scene.runtime);
    // White glyphs on black: the left part of the strip has both, the far right only black.
    const auto [bright, dark] = brightAndDark(p, 0, 0, 160, 60, 128);
    EXPECT_GT(bright, 150);
    EXPECT_GT(dark, 1000);
    int red = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 320; ++x) {
            const glm::u8vec4 c = p.at(x, y);
            red += c.r > 180 && c.g < 60 && c.b < 60;
        }
    }
    EXPECT_GT(red, 30) << "the markup colour is drawn";
    EXPECT_EQ(brightAndDark(p, 260, 0, 320, 60, 60).first, 0) << "the text stays on the left";

    text->setText("");
    EXPECT_EQ(brightAndDark(harness_->frame(scene.runtime), 0, 0, 320, 60, 60).first, 0);
}

TEST_F(RenderSceneUiTest, TheAdvertPlaceholderCoversEverythingWithACountdown) {
    SceneObject* hud = scene.addImage("Hud", {0, 0, 640, 360});
    hud->getComponent<Image>()->setColour({0, 1, 0, 1});
    TestAdvertNetwork& ads = Adverts::installTestNetwork(scene.runtime, TestAdAnswer::Finish, 3.0f);

    ads.showBanner();
    const Pixels banner = harness_->frame(scene.runtime);
    const glm::u8vec4 strip = banner.at(5, SceneDrawHarness::kHeight - 3), above = banner.at(5, 5);
    EXPECT_LT(strip.g, 100) << "the banner covers the bottom edge: " << str(strip);
    EXPECT_GT(above.g, 240) << str(above);

    ads.showInterstitial();
    const Pixels cover = harness_->frame(scene.runtime);
    EXPECT_LT(cover.at(5, 5).g, 40) << "the advert covers the game: " << str(cover.at(5, 5));
    // The countdown digit "3" in the middle: bright strokes on the dark cover.
    const auto [bright, dark] = brightAndDark(cover, 110, 70, 210, 150, 160);
    EXPECT_GT(bright, 100);
    EXPECT_GT(dark, 1000);
    // "ADVERT" in the upper part.
    EXPECT_GT(brightAndDark(cover, 0, 15, 320, 45, 160).first, 50);
}

TEST_F(RenderSceneUiTest, UnderTheAdvertsCoverTheGameIsNotDrawnAndLooksTheSame) {
    // White, the most a pixel of the game can let through the cover.
    SceneObject* hud = scene.addImage("Hud", {0, 0, 640, 360});
    hud->getComponent<Image>()->setColour({1, 1, 1, 1});
    TestAdvertNetwork& ads = Adverts::installTestNetwork(scene.runtime, TestAdAnswer::Finish, 3.0f);
    ads.showInterstitial();
    const Pixels cover = harness_->frame(scene.runtime);
    const int quads = harness_->renderer().lastFrameStats().uiQuads;
    hud->setActive(false);
    harness_->frame(scene.runtime);
    EXPECT_EQ(harness_->renderer().lastFrameStats().uiQuads, quads) << "the HUD is not drawn under the cover";
    // The cover (0.04, 0.04, 0.06 at 97%) over white, within a few levels.
    const glm::u8vec4 c = cover.at(5, 5);
    EXPECT_NEAR(c.r, 0.97 * 0.04 * 255 + 0.03 * 255, 6) << str(c);
    EXPECT_NEAR(c.b, 0.97 * 0.06 * 255 + 0.03 * 255, 6) << str(c);

    ads.update(5.0f); // the advert is over: the game shows again
    hud->setActive(true);
    EXPECT_GT(harness_->frame(scene.runtime).at(5, 5).g, 240);
}

} // namespace
} // namespace engine
