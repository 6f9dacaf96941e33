/*
 * Drives the UI system with fed touch and mouse input and checks which object receives the press,
 * click or drag, along with selection, direct clicks and draw order. The tests build a small scene
 * of images on canvases, feed input, step frames so that the input is processed, then compare
 * click counters or recorded event lists. The tap routing rules sit in a table whose rows change
 * the same two-button scene, while sequences that need several frames have tests of their own.
 * Counters and recorders accumulate over a test, so later expectations include earlier input.
 */
#include "Engine/UI/UiSystem.h"

#include "Engine/UI/Button.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Text.h"
#include "Tests/Engine/UI/UiTestScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

using test::UiTestScene;

// Records the presses and clicks that reach its object.
struct PressRecorder : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    // Kept in arrival order and compared as a whole list, so an extra, missing or reordered event
    // fails a test.
    std::vector<std::string> events;
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
};

// Records the drags that reach its object.
struct SwipeRecorder : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    std::vector<std::string> events;
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    // Writes the horizontal movement of this one event, cut to a whole number, so a list also
    // shows how a drag was split over frames.
    void OnDrag(PointerEventData& e) override { events.push_back("drag " + std::to_string(int(e.delta.x))); }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};

// Two buttons, `lower` and `upper` (the later sibling, on top), overlapping at kOverlap.
struct OverlapScene : UiTestScene {
    // Lies inside both rectangles: lower spans 0 to 200 and upper 100 to 300 on both axes, so they
    // share 100 to 200.
    static constexpr glm::vec2 kOverlap{150, 150};
    // The base constructor has already made the canvas when these initialisers run. Declaration
    // order matters: lower is created first, which makes upper the later sibling.
    SceneObject* lower = addImage("lower", {0, 0, 200, 200});
    SceneObject* upper = addImage("upper", {100, 100, 200, 200});
    int lowerClicks = 0;
    int upperClicks = 0;

    // The listeners hold the address of this scene, so a copied or moved scene would still count
    // into the old one. Tests keep it as a local and pass it by reference.
    OverlapScene() {
        lower->addComponent<Button>()->onClick.addListener([this] { ++lowerClicks; });
        upper->addComponent<Button>()->onClick.addListener([this] { ++upperClicks; });
    }
};

// One row of the routing table. The setup changes a fresh scene before any input, and the two
// counts are what a single tap at the overlap must produce.
struct RoutingCase {
    const char* name;
    std::function<void(OverlapScene&)> setup;
    int lowerClicks;
    int upperClicks;
};

// Expected counts tell three outcomes apart: 0, 1 means upper clicked, 1, 0 means the pointer went
// through or around it to lower, and 0, 0 means upper stopped the pointer without clicking.
const RoutingCase kRoutingCases[] = {
    {"topmost sibling takes the click", [](OverlapScene&) {}, 0, 1},
    {"non-interactable button absorbs the click",
     [](OverlapScene& s) { s.upper->getComponent<Button>()->setInteractable(false); }, 0, 0},
    {"non-interactable canvas group absorbs the click",
     [](OverlapScene& s) { s.upper->addComponent<CanvasGroup>()->setInteractable(false); }, 0, 0},
    {"group that does not block raycasts lets the click through",
     [](OverlapScene& s) { s.upper->addComponent<CanvasGroup>()->setBlocksRaycasts(false); }, 1, 0},
    {"nested groups: a parent group that does not block lets the click through",
     [](OverlapScene& s) {
         // The blocking switch is set on the parent and not on upper itself, so the row passes
         // only if the raycast looks at groups further up the hierarchy.
         SceneObject* holder = s.runtime.createObject("holder", &s.canvasObject->transform());
         holder->addComponent<CanvasGroup>()->setBlocksRaycasts(false);
         s.upper->transform().setParent(&holder->transform(), false);
     },
     1, 0},
    {"inactive object is skipped", [](OverlapScene& s) { s.upper->setActive(false); }, 1, 0},
    {"disabled image is no raycast target",
     [](OverlapScene& s) { s.upper->getComponent<Image>()->setEnabled(false); }, 1, 0},
    {"image that is not a raycast target lets the click through",
     [](OverlapScene& s) { s.upper->getComponent<Image>()->setRaycastTarget(false); }, 1, 0},
    {"disabled button still blocks, but does not click",
     [](OverlapScene& s) { s.upper->getComponent<Button>()->setEnabled(false); }, 0, 0},
    {"a label child passes the click to its button",
     [](OverlapScene& s) {
         // The label covers the whole 200 x 200 button and is drawn over it, so the click has to
         // travel from the label up to the Button on its parent.
         SceneObject* label = s.runtime.createObject("label", &s.upper->transform());
         UiTestScene::place(label, {0, 0, 200, 200});
         label->addComponent<Text>()->setText("Go");
     },
     0, 1},
    {"higher canvas is on top",
     [](OverlapScene& s) {
         // Sort order 5 beats the default canvas's 0, so lower now lies over upper although upper
         // was the later sibling.
         SceneObject* top = s.addCanvas("top", 5);
         s.lower->transform().setParent(&top->transform(), false);
     },
     1, 0},
    {"canvas without a touch receiver ignores pointers",
     [](OverlapScene& s) {
         // Upper sits on the higher canvas and would win, but with that canvas's receiver off the
         // pointer falls to lower on the default canvas.
         SceneObject* top = s.addCanvas("top", 5);
         s.upper->transform().setParent(&top->transform(), false);
         top->getComponent<TouchReceiver>()->setEnabled(false);
     },
     1, 0},
};

class UiPointerRoutingTest : public ::testing::TestWithParam<RoutingCase> {};

// Runs a row twice on one scene, first by touch and then by mouse. The counters are not reset
// between the two, hence the doubled expectations.
TEST_P(UiPointerRoutingTest, TapAtTheOverlap) {
    OverlapScene scene;
    GetParam().setup(scene);
    scene.tap(OverlapScene::kOverlap);
    EXPECT_EQ(scene.lowerClicks, GetParam().lowerClicks);
    EXPECT_EQ(scene.upperClicks, GetParam().upperClicks);
    // The mouse goes the same way.
    scene.click(OverlapScene::kOverlap);
    EXPECT_EQ(scene.lowerClicks, 2 * GetParam().lowerClicks);
    EXPECT_EQ(scene.upperClicks, 2 * GetParam().upperClicks);
}

INSTANTIATE_TEST_SUITE_P(Cases, UiPointerRoutingTest, ::testing::ValuesIn(kRoutingCases),
                         [](const auto& info) {
                             // GoogleTest accepts just letters, digits and underscores in these
                             // names and needs them unique, so two rows must not differ in
                             // punctuation alone. For example, "nested groups: a" becomes
                             // "nested_groups__a".
                             std::string n = info.param.name;
                             for (char& ch : n) {
                                 // The cast keeps a negative char out of isalnum, where it would
                                 // be undefined behaviour.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return n;
                         });

TEST(UiPointerEventsTest, FullScreenReceiverBlocksUntilItsCanvasStopsReceiving) {
    OverlapScene scene;
    SceneObject* overlay = scene.addCanvas("overlay", 10);
    SceneObject* shade = scene.runtime.createObject("shade", &overlay->transform());
    auto* rt = shade->addComponent<RectTransform>();
    // Anchors at opposite corners with a zero size delta stretch the shade over its whole canvas,
    // whatever the screen size.
    rt->setAnchors({0, 0}, {1, 1});
    rt->setSizeDelta({0, 0});
    shade->addComponent<Image>()->setColour({0, 0, 0, 0}); // invisible, still catches pointers
    scene.tap(OverlapScene::kOverlap);
    EXPECT_EQ(scene.upperClicks, 0);
    // The raycast names the shade's image, which shows that the tap was caught there and not
    // merely lost.
    EXPECT_EQ(scene.ui.raycast(OverlapScene::kOverlap), shade->getComponent<Image>());

    overlay->getComponent<TouchReceiver>()->setEnabled(false);
    scene.tap(OverlapScene::kOverlap);
    EXPECT_EQ(scene.upperClicks, 1);
}

// The finger goes down on upper and comes up at 1000, 600, far outside its 100 to 300 square. The
// pressed object must still hear the release, or it would stay pressed.
TEST(UiPointerEventsTest, ReleaseAwayFromThePressGivesUpButNoClick) {
    OverlapScene scene;
    auto* rec = scene.upper->addComponent<PressRecorder>();
    scene.input.feedTouch(0, OverlapScene::kOverlap, TouchPhase::Began);
    scene.step();
    scene.input.feedTouch(0, {1000, 600}, TouchPhase::Moved);
    scene.input.feedTouch(0, {1000, 600}, TouchPhase::Ended);
    scene.step(2);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(scene.upperClicks, 0);
    // The press selected the button; the tap on empty space later clears the selection.
    EXPECT_EQ(scene.ui.selectedObject(), scene.upper);
    scene.tap({1000, 600});
    EXPECT_EQ(scene.ui.selectedObject(), nullptr);
}

// Checks two separate reasons to refuse a press: first the button's own switch, then a canvas
// group while the button is on again. The recorder shares the object and has no switch itself, yet
// it must stay empty both times.
TEST(UiPointerEventsTest, NonInteractableControlsRefusePressesForEveryHandlerOnTheirObject) {
    OverlapScene scene;
    auto* rec = scene.upper->addComponent<PressRecorder>();
    auto* button = scene.upper->getComponent<Button>();
    button->setInteractable(false);
    scene.tap(OverlapScene::kOverlap);
    auto* group = scene.upper->addComponent<CanvasGroup>();
    group->setInteractable(false);
    button->setInteractable(true);
    scene.tap(OverlapScene::kOverlap);
    EXPECT_EQ(rec->events, std::vector<std::string>{});

    // Switched off while held: the release still reaches the press, the click does not.
    group->setInteractable(true);
    // Press and release are stepped separately so that the button can be switched off between
    // them.
    scene.input.feedTouch(0, OverlapScene::kOverlap, TouchPhase::Began);
    scene.step();
    button->setInteractable(false);
    scene.input.feedTouch(0, OverlapScene::kOverlap, TouchPhase::Ended);
    scene.step();
    EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(scene.upperClicks, 0);
}

// The button takes the press but has no drag handler, so the drag goes to its parent area. Once it
// begins, the button loses its press and its click.
TEST(UiPointerEventsTest, DragBeginsPastTheThresholdAndEndsThePressOfAnotherObject) {
    UiTestScene scene;
    SceneObject* area = scene.addImage("area", {0, 0, 400, 400});
    auto* swipe = area->addComponent<SwipeRecorder>();
    SceneObject* button = scene.addImage("button", {100, 100, 100, 100}, area);
    int clicks = 0;
    button->addComponent<Button>()->onClick.addListener([&] { ++clicks; });

    scene.input.feedPointer({120, 120}, true);
    scene.step();
    scene.input.feedPointer({125, 120}); // within the threshold
    scene.step();
    EXPECT_EQ(swipe->events, std::vector<std::string>{});
    // This passes the threshold, as 140 is 20 from the press at 120. The reported delta is still
    // 15, counted from the last position of 125 and not from the press.
    scene.input.feedPointer({140, 120});
    scene.step();
    // Moves and releases in one feed, so the last "drag 10" must arrive before "end". The point is
    // still inside the button's 100 to 200 range, so it is the drag that cancels the click, not
    // the position.
    scene.input.feedPointer({150, 120}, false);
    scene.step(2);
    EXPECT_EQ(swipe->events, (std::vector<std::string>{"begin", "drag 15", "drag 10", "end"}));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->getComponent<Button>()->isPointerDown());
}

// No frame is stepped here: sendClick runs the listener before it returns, and its result tells
// whether the click was accepted.
TEST(UiPointerEventsTest, SendClickUsesTheSameChecksAsAPointer) {
    OverlapScene scene;
    EXPECT_TRUE(scene.ui.sendClick(*scene.lower));
    EXPECT_EQ(scene.lowerClicks, 1);
    scene.lower->getComponent<Button>()->setInteractable(false);
    EXPECT_FALSE(scene.ui.sendClick(*scene.lower));
    EXPECT_FALSE(scene.lower->getComponent<Button>()->click());
    EXPECT_EQ(scene.lowerClicks, 1);
}

// Image a is created first but drawn last, because its canvas has sort order 1. Within the default
// canvas a parent comes before its child, and the child b before the later sibling c.
TEST(UiPointerEventsTest, DrawListFollowsHierarchyAndCanvasOrderWithGroupAlpha) {
    UiTestScene scene;
    SceneObject* top = scene.addCanvas("top", 1);
    SceneObject* a = scene.addImage("a", {0, 0, 10, 10}, top);
    SceneObject* panel = scene.addImage("panel", {0, 0, 10, 10});
    panel->addComponent<CanvasGroup>()->setAlpha(0.5f);
    SceneObject* b = scene.addImage("b", {0, 0, 10, 10}, panel);
    b->getComponent<Image>()->setColour({1, 1, 1, 0.5f});
    SceneObject* c = scene.addImage("c", {0, 0, 10, 10});

    const auto& list = scene.ui.buildDrawList();
    std::vector<std::string> order;
    for (const UiDrawItem& item : list) {
        order.push_back(item.graphic->name());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"panel", "b", "c", "a"}));
    // Entry 1 is b: its own alpha of 0.5 times the 0.5 of the group on its parent gives 0.25.
    EXPECT_FLOAT_EQ(list[1].colour.a, 0.25f);
    EXPECT_EQ(list[1].image, b->getComponent<Image>());
    (void)a;
    (void)c;
}

} // namespace
} // namespace engine
