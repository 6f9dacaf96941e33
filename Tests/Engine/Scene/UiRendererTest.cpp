/*
 * Checks how UI components become plain draw data, comparing returned values without drawing
 * anything. Labels turn into text runs and alignment options, images into screen-space quads, and
 * a screen size into the layout of the advert placeholder. Labels go to the renderer directly,
 * while images pass through the scene's draw list, which supplies their placement on screen.
 */
#include "Engine/Scene/UiRenderer.h"

#include "Engine/Render/Texture.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Tests/Engine/UI/UiTestScene.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::UiTestScene;

struct UiRendererTest : ::testing::Test {
    UiTestScene scene;
    // A null pointer is enough here because nothing is drawn. Text runs need this instance, since
    // parsed markup is kept between calls; the options, quads and advert layout come from static
    // functions.
    UiRenderer ui{nullptr};

    Text* addText(const std::string& text, int size) {
        SceneObject* o = scene.runtime.createObject("Label", &scene.canvasObject->transform());
        UiTestScene::place(o, {10, 10, 300, 40});
        Text* t = o->addComponent<Text>();
        t->setText(text);
        t->setFontSize(size);
        return t;
    }
    // Asks for the draw list at each call, so changes made to the image just before are in the
    // item. The returned reference points into that list, so use it at once, as the tests do by
    // passing it straight to imageQuad. A graphic that is not listed throws instead of giving a
    // wrong item.
    const UiDrawItem& itemOf(const Graphic* g) {
        for (const UiDrawItem& item : scene.ui.buildDrawList()) {
            if (item.graphic == g) {
                return item;
            }
        }
        throw std::runtime_error("graphic not in the draw list");
    }
};

TEST_F(UiRendererTest, RichTextBecomesRunsSizedByThePlacementScale) {
    Text* t = addText("Score <color=#FF0000>12</color> <size=10>x</size><b>!</b>", 20);
    // Half alpha tells the label's alpha apart from the full alpha that a markup colour would have
    // by itself.
    const glm::vec4 colour{1.0f, 1.0f, 1.0f, 0.5f};
    // At scale 2 the label's size 20 gives 40 and the markup's size 10 gives 20. The lone space
    // between two tags makes a run of its own.
    const auto runs = ui.textRuns(*t, colour, 2.0f);
    ASSERT_EQ(runs.size(), 5u); // "Score ", "12", " ", "x", "!"
    EXPECT_EQ(runs[0].text, "Score ");
    EXPECT_FLOAT_EQ(runs[0].size, 40.0f);
    EXPECT_EQ(runs[0].colour, colour);
    EXPECT_EQ(runs[1].text, "12");
    EXPECT_EQ(runs[1].colour, glm::vec4(1.0f, 0.0f, 0.0f, 0.5f)) << "markup colours keep the label's alpha";
    EXPECT_EQ(runs[3].text, "x");
    EXPECT_FLOAT_EQ(runs[3].size, 20.0f) << "markup sizes scale with the canvas too";
    EXPECT_EQ(runs[4].text, "!");
    EXPECT_TRUE(runs[4].bold);
    EXPECT_FALSE(runs[0].bold);
}

TEST_F(UiRendererTest, ParsedMarkupIsKeptOnlyWhileTheStringIsUnchanged) {
    Text* t = addText("<b>12</b> m", 10);
    EXPECT_TRUE(ui.textRuns(*t, glm::vec4(1.0f), 1.0f)[0].bold);
    EXPECT_EQ(ui.textRuns(*t, glm::vec4(1.0f), 1.0f)[0].text, "12");
    t->setText("<color=red>13</color> m"); // a new score each frame must show at once
    auto runs = ui.textRuns(*t, glm::vec4(1.0f), 1.0f);
    // The runs are "13" and " m". The missing bold flag below shows that nothing parsed from the
    // old string was reused.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "13");
    EXPECT_FALSE(runs[0].bold);
    EXPECT_EQ(runs[0].colour, glm::vec4(1, 0, 0, 1));

    // Another label at the same address after the first is gone gets its own runs.
    scene.runtime.destroyImmediate(&t->sceneObject());
    scene.step();
    Text* other = addText("<b>7</b>", 10);
    runs = ui.textRuns(*other, glm::vec4(1.0f), 1.0f);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "7");
    EXPECT_TRUE(runs[0].bold);
}

TEST_F(UiRendererTest, PlainTextKeepsItsMarkupAndBoldLabelsStayBold) {
    Text* t = addText("<b>raw</b>", 14);
    t->setRichText(false);
    t->setBold(true);
    const auto runs = ui.textRuns(*t, glm::vec4(1.0f), 1.0f);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "<b>raw</b>");
    EXPECT_TRUE(runs[0].bold);
    EXPECT_FLOAT_EQ(runs[0].size, 14.0f);
}

TEST_F(UiRendererTest, AnchorsMapToAlignment) {
    struct Case {
        TextAnchor anchor;
        HorizontalAlign h;
        VerticalAlign v;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, HorizontalAlign::Left, VerticalAlign::Top},
        {TextAnchor::UpperCenter, HorizontalAlign::Centre, VerticalAlign::Top},
        {TextAnchor::UpperRight, HorizontalAlign::Right, VerticalAlign::Top},
        {TextAnchor::MiddleLeft, HorizontalAlign::Left, VerticalAlign::Middle},
        {TextAnchor::MiddleCenter, HorizontalAlign::Centre, VerticalAlign::Middle},
        {TextAnchor::MiddleRight, HorizontalAlign::Right, VerticalAlign::Middle},
        {TextAnchor::LowerLeft, HorizontalAlign::Left, VerticalAlign::Bottom},
        {TextAnchor::LowerCenter, HorizontalAlign::Centre, VerticalAlign::Bottom},
        {TextAnchor::LowerRight, HorizontalAlign::Right, VerticalAlign::Bottom},
    };
    Text* t = addText("x", 10);
    // Wrap and line spacing are set once and must come through unchanged for each of the nine
    // anchors.
    t->setWrap(false);
    t->setLineSpacing(1.5f);
    for (const Case& c : cases) {
        t->setAlignment(c.anchor);
        const TextOptions o = UiRenderer::textOptions(*t);
        EXPECT_EQ(o.horizontal, c.h) << int(c.anchor);
        EXPECT_EQ(o.vertical, c.v) << int(c.anchor);
        EXPECT_FALSE(o.wrap);
        EXPECT_FLOAT_EQ(o.lineSpacing, 1.5f);
    }
}

TEST_F(UiRendererTest, ImagesBecomeQuadsWithSpriteBorderAndFill) {
    // A canvas scaled by 2 (reference 640 x 360 on a 1280 x 720 screen).
    scene.canvas->setReferenceResolution({640.0f, 360.0f});
    SceneObject* o = scene.addImage("Panel", {10, 20, 100, 50});
    Image* image = o->getComponent<Image>();
    image->setColour({0.2f, 0.4f, 0.6f, 1.0f});

    UiQuad plain = UiRenderer::imageQuad(itemOf(image));
    EXPECT_EQ(plain.texture, nullptr) << "no sprite: a plain rectangle";
    // The canvas factor 2 applies to position and size alike: {10, 20, 100, 50} becomes {20, 40,
    // 200, 100}.
    EXPECT_EQ(plain.rect, (UiRect{20, 40, 200, 100}));
    EXPECT_EQ(plain.colour, image->colour());
    EXPECT_FLOAT_EQ(plain.fillAmount, 1.0f);

    Sprite sprite;
    sprite.name = "panel";
    sprite.texture = std::make_shared<Texture>(Bitmap(32, 32, {255, 255, 255, 255}));
    // The sprite is a 32 x 16 part of a 32 x 32 texture, so its 2:1 shape comes from this rect and
    // not from the texture.
    sprite.rect = {0, 0, 32, 16};
    sprite.border = {4, 4, 4, 4};
    image->setSprite(sprite);
    image->setType(ImageType::Sliced);
    UiQuad sliced = UiRenderer::imageQuad(itemOf(image));
    EXPECT_EQ(sliced.texture, sprite.texture.get());
    EXPECT_EQ(sliced.sprite, sprite.rect);
    EXPECT_EQ(sliced.border, sprite.border);
    // The border itself stays in the sprite's own units, 4 on each side; the canvas factor travels
    // separately as the border scale.
    EXPECT_FLOAT_EQ(sliced.borderScale, 2.0f);

    image->setType(ImageType::Simple);
    EXPECT_EQ(UiRenderer::imageQuad(itemOf(image)).border, glm::vec4(0.0f)) << "only sliced images slice";

    image->setType(ImageType::Filled);
    image->setFillAmount(0.25f);
    EXPECT_FLOAT_EQ(UiRenderer::imageQuad(itemOf(image)).fillAmount, 0.25f);

    image->setType(ImageType::Simple);
    image->setPreserveAspect(true); // a 2:1 sprite in a 2:1 rect fills it; in a square it does not
    UiTestScene::place(o, {10, 20, 50, 50});
    const UiQuad kept = UiRenderer::imageQuad(itemOf(image));
    // The 50 x 50 rect is 100 x 100 on screen. The 2:1 sprite keeps the full width of 100, which
    // leaves a height of 50.
    EXPECT_FLOAT_EQ(kept.rect.width, 100.0f);
    EXPECT_FLOAT_EQ(kept.rect.height, 50.0f);
}

TEST(UiRendererAdvertTest, PlaceholderLayoutFitsTheScreen) {
    for (const glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(640, 360), glm::vec2(720, 1280)}) {
        const auto l = UiRenderer::advertLayout(screen);
        EXPECT_EQ(l.cover, (UiRect{0, 0, screen.x, screen.y}));
        for (const UiRect& r : {l.title, l.kind, l.countdown, l.banner}) {
            EXPECT_GE(r.y, 0.0f);
            EXPECT_LE(r.bottom(), screen.y + 0.01f);
        }
        // Title, kind and countdown must follow each other downwards without overlap; the 0.01
        // allows for float rounding.
        EXPECT_LE(l.title.bottom(), l.kind.y + 0.01f);
        EXPECT_LE(l.kind.bottom(), l.countdown.y + 0.01f);
        EXPECT_FLOAT_EQ(l.banner.bottom(), screen.y);
        EXPECT_GT(l.countdownSize, l.titleSize);
    }
}

} // namespace
} // namespace engine
