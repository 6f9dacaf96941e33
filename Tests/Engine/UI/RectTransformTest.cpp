/*
 * Checks where UI rects land on screen, in pixels with y growing downwards. A table of anchors,
 * pivots and sizes runs through one parameterised test that builds an element on a canvas, sets
 * its layout and compares its four corners. The other tests cover the canvas's scale factor,
 * nested and scaled parents, screen resizes, direct moves of the transform, re-parenting and edge
 * offsets. A scene is built anew in each test, and rects are read straight after a setter with no
 * frame stepped between.
 */
#include "Engine/UI/RectTransform.h"

#include "Engine/Core/Log.h"
#include "Engine/UI/Canvas.h"
#include "Tests/Engine/UI/UiTestScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

using test::UiTestScene;

// One layout and the corners it must give. The anchors pick a point or span of the canvas, and the
// pivot is the fraction of the element's own size that sits there. In the offset pivot case the
// anchor is (640, 360) and the size 100 x 40, so pivot (0.25, 1) puts the top left at 640 - 25 =
// 615 and 360 - 40 = 320.
struct CornerCase {
    const char* name;
    glm::ivec2 screen;
    float match;
    glm::vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    glm::vec2 topLeft, bottomRight; // expected, screen pixels
};

// Reference resolution 1280 x 720 throughout.
const CornerCase kCornerCases[] = {
    {"centred",
     {1280, 720},
     0.5f,
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 50},
     {590, 335},
     {690, 385}},
    {"top left", {1280, 720}, 0.5f, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
    {"bottom right, pivot at the corner",
     {1280, 720},
     0.5f,
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -10},
     {100, 50},
     {1170, 660},
     {1270, 710}},
    {"stretched with a margin",
     {1280, 720},
     0.5f,
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-20, -20},
     {10, 10},
     {1270, 710}},
    {"stretched across the top, pivot at its top",
     {1280, 720},
     0.5f,
     {0, 0},
     {1, 0},
     {0.5f, 0},
     {0, 5},
     {0, 40},
     {0, 5},
     {1280, 45}},
    {"offset pivot moves the rect, not the point",
     {1280, 720},
     0.5f,
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.25f, 1},
     {0, 0},
     {100, 40},
     {615, 320},
     {715, 360}},
    {"double screen doubles everything",
     {2560, 1440},
     0.5f,
     {0, 0},
     {0, 0},
     {0, 0},
     {10, 20},
     {100, 50},
     {20, 40},
     {220, 140}},
    {"tall screen matching width keeps scale 1",
     {1280, 1440},
     0.0f,
     {1, 1},
     {1, 1},
     {1, 1},
     {0, 0},
     {100, 100},
     {1180, 1340},
     {1280, 1440}},
    {"tall screen matching height scales by 2",
     {1280, 1440},
     1.0f,
     {1, 1},
     {1, 1},
     {1, 1},
     {0, 0},
     {100, 100},
     {1080, 1240},
     {1280, 1440}},
    {"half-size screen stretched",
     {640, 360},
     0.5f,
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     {0, 0},
     {640, 360}},
};

class UiRectCornerTest : public ::testing::TestWithParam<CornerCase> {};

// Layout values are in canvas units and the expected corners in pixels, so the screen size and
// match value decide the factor between them. At 1280 x 1440 a match of 1 follows the height, 1440
// / 720 = 2, and a 100 unit square covers 200 pixels.
TEST_P(UiRectCornerTest, CornersOnScreen) {
    const CornerCase& c = GetParam();
    UiTestScene scene;
    scene.runtime.setScreenSize(c.screen.x, c.screen.y);
    scene.canvas->setMatchWidthOrHeight(c.match);
    SceneObject* o = scene.runtime.createObject("element", &scene.canvasObject->transform());
    auto* rt = o->addComponent<RectTransform>();
    rt->setAnchors(c.anchorMin, c.anchorMax);
    rt->setPivot(c.pivot);
    rt->setSizeDelta(c.sizeDelta);
    rt->setAnchoredPosition(c.anchored);

    // Corners run clockwise on screen from the top left, so each one pairs an x and a y from the
    // two expected points.
    const auto corners = rt->worldCorners();
    EXPECT_NEAR(corners[0].x, c.topLeft.x, 1e-3f);
    EXPECT_NEAR(corners[0].y, c.topLeft.y, 1e-3f);
    EXPECT_NEAR(corners[1].x, c.bottomRight.x, 1e-3f); // top-right
    EXPECT_NEAR(corners[1].y, c.topLeft.y, 1e-3f);
    EXPECT_NEAR(corners[2].x, c.bottomRight.x, 1e-3f);
    EXPECT_NEAR(corners[2].y, c.bottomRight.y, 1e-3f);
    EXPECT_NEAR(corners[3].x, c.topLeft.x, 1e-3f); // bottom-left
    EXPECT_NEAR(corners[3].y, c.bottomRight.y, 1e-3f);
    const UiRect r = rt->screenRect();
    EXPECT_TRUE(r.contains(c.topLeft));
    EXPECT_FALSE(r.contains(c.bottomRight)); // right and bottom edges lie outside
}

INSTANTIATE_TEST_SUITE_P(Cases, UiRectCornerTest, ::testing::ValuesIn(kCornerCases), [](const auto& info) {
    // GoogleTest accepts only letters, digits and underscores in a parameterised test's name, and
    // the names must stay distinct after the replacement. The cast matters because std::isalnum is
    // undefined for negative char values.
    std::string n = info.param.name;
    for (char& ch : n) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            ch = '_';
        }
    }
    return n;
});

TEST(UiCanvasScaleTest, BlendsWidthAndHeightInLogSpaceAndRefusesBadSettings) {
    UiTestScene scene;
    scene.runtime.setScreenSize(1280, 1440); // width ratio 1, height ratio 2
    scene.canvas->setMatchWidthOrHeight(0.5f);
    // Halfway between ratios 1 and 2 in log space is their geometric mean, about 1.414; a linear
    // blend would give 1.5.
    EXPECT_NEAR(scene.canvas->scaleFactor(), std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(scene.canvas->size().y, 1440.0f / std::sqrt(2.0f), 1e-3f);

    LogCapture log;
    // A zero width is refused outright and the old resolution stays, while the match value of 3
    // below is clamped to 1. Each leaves one log line, hence the count of two.
    scene.canvas->setReferenceResolution({0, 720});
    EXPECT_EQ(scene.canvas->referenceResolution(), glm::vec2(1280, 720));
    scene.canvas->setMatchWidthOrHeight(3.0f);
    EXPECT_EQ(scene.canvas->matchWidthOrHeight(), 1.0f);
    EXPECT_EQ(log.lines().size(), 2u);

    scene.canvas->setScaleMode(CanvasScaleMode::ConstantPixelSize);
    scene.canvas->setConstantScaleFactor(1.5f);
    EXPECT_EQ(scene.canvas->scaleFactor(), 1.5f);
    scene.runtime.setScreenSize(0, 0); // minimised
    scene.canvas->setScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    // A screen without area gives no usable ratio, so the factor falls back to 1 instead of
    // becoming 0.
    EXPECT_EQ(scene.canvas->scaleFactor(), 1.0f);
}

TEST(UiRectLayoutTest, ChildrenLayOutInTheirParentsRectWithItsScale) {
    UiTestScene scene;
    SceneObject* panel = scene.runtime.createObject("panel", &scene.canvasObject->transform());
    auto* prt = panel->addComponent<RectTransform>();
    prt->setAnchors({0, 0}, {0.5f, 1}); // the left half
    prt->setSizeDelta({0, 0});
    SceneObject* child = scene.runtime.createObject("child", &panel->transform());
    auto* crt = child->addComponent<RectTransform>();
    crt->setSizeDelta({100, 100});
    // The panel covers x 0 to 640 and y 0 to 720. The child sits on its centre (320, 360), and
    // half of 100 taken off each way gives (270, 310).
    EXPECT_EQ(crt->screenRect(), (UiRect{270, 310, 100, 100}));

    // Scaling the panel about its pivot (the middle of the left half) halves the child's size
    // and its distance from that point.
    crt->setAnchoredPosition({100, 0});
    panel->transform().setLocalScale({0.5f, 0.5f, 1});
    // The offset of 100 shrinks to 50, which puts the centre at 320 + 50 = 370; a 50 pixel square
    // round (370, 360) starts at (345, 335).
    EXPECT_EQ(crt->screenRect(), (UiRect{345, 335, 50, 50}));
    EXPECT_EQ(crt->placement().scale(), 0.5f);
}

TEST(UiRectLayoutTest, AnchoredElementsFollowTheScreenAndTakeOverDirectMoves) {
    UiTestScene scene;
    // With a constant scale a resize moves the anchors without changing the size of a unit, so the
    // pixel sums below stay simple.
    scene.canvas->setScaleMode(CanvasScaleMode::ConstantPixelSize);
    SceneObject* o = scene.runtime.createObject("corner", &scene.canvasObject->transform());
    auto* rt = o->addComponent<RectTransform>();
    rt->setAnchors({1, 1}, {1, 1});
    rt->setPivot({1, 1});
    rt->setSizeDelta({50, 50});
    rt->setAnchoredPosition({-10, -10});
    EXPECT_EQ(rt->screenPosition(), glm::vec2(1270, 710));

    scene.runtime.setScreenSize(800, 600);
    EXPECT_EQ(rt->screenPosition(), glm::vec2(790, 590));
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(-10, -10));

    // A tween writes the Transform's local position: the move is kept and then follows the
    // anchors like any anchored position.
    o->transform().setLocalPosition(o->transform().localPosition() + glm::vec3(-100, 0, 0));
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(-110, -10));
    scene.runtime.setScreenSize(1000, 600);
    // The anchor is now at (1000, 600), and the offset of -110 that took in the tween gives x =
    // 890.
    EXPECT_EQ(rt->screenPosition(), glm::vec2(890, 590));

    // Re-parenting in local placement keeps the anchored layout in the new parent.
    SceneObject* box = scene.addImage("box", {100, 100, 200, 200});
    o->transform().setParent(&box->transform(), false);
    // The box's bottom right corner is at (300, 300), and adding (-110, -10) gives the new
    // position.
    EXPECT_EQ(rt->screenPosition(), glm::vec2(190, 290));
}

TEST(UiRectLayoutTest, OffsetsSetTheEdgesAgainstTheAnchors) {
    UiTestScene scene;
    SceneObject* o = scene.runtime.createObject("bar", &scene.canvasObject->transform());
    auto* rt = o->addComponent<RectTransform>();
    rt->setAnchors({0, 0}, {1, 1});
    rt->setOffsetMin({20, 10});
    rt->setOffsetMax({-40, -30});
    // The right edge is 1280 - 40 = 1240 and the bottom 720 - 30 = 690, so the size is 1240 - 20 =
    // 1220 by 690 - 10 = 680.
    EXPECT_EQ(rt->screenRect(), (UiRect{20, 10, 1220, 680}));
    EXPECT_EQ(rt->offsetMin(), glm::vec2(20, 10));
    EXPECT_EQ(rt->offsetMax(), glm::vec2(-40, -30));
}

} // namespace
} // namespace engine
