/*
 * Checks that the UI's cached state follows every kind of change listed in a table, and that it
 * does so without needless rebuilds. Each row gets a fresh HudScene, which is stepped once,
 * changed, and compared before and after another frame. A comparison reduces the system's draw
 * list and an independent walk of the object tree to the same plain records. The system's build
 * counter tells whether a change caused a rebuild. The single tests after the table cover fades,
 * hit tests, held fingers and handlers that alter the UI while input is being delivered.
 */
#include "Engine/UI/UiSystem.h"

#include "Engine/UI/Button.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Text.h"
#include "Tests/Engine/UI/UiTestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

// The UiSystem keeps its draw list and layout between frames and redoes only what a change
// reaches. These tests make one change after the kept state exists and compare the result with
// the same things worked out from scratch: the layout walk from the root (placementOf) and the
// canvas-group walk up the parents (effectOn) for every active graphic.

namespace engine {
namespace {

using test::UiTestScene;

// The comparable part of one draw item. Both producers fill it by position, so a reordered field
// has to be reordered in both of them too.
struct Drawn {
    std::string name;
    UiRect rect;
    glm::vec4 colour{0.0f};
    bool receivesPointer = false;
    bool interactable = true;
};

// Rects may differ by a thousandth of a unit and colours by a millionth, as the two sides reach
// their floats along different paths. The flags must match exactly.
void expectSame(const Drawn& want, const Drawn& got) {
    EXPECT_EQ(got.name, want.name);
    EXPECT_NEAR(got.rect.x, want.rect.x, 1e-3f) << want.name;
    EXPECT_NEAR(got.rect.y, want.rect.y, 1e-3f) << want.name;
    EXPECT_NEAR(got.rect.width, want.rect.width, 1e-3f) << want.name;
    EXPECT_NEAR(got.rect.height, want.rect.height, 1e-3f) << want.name;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(got.colour[i], want.colour[i], 1e-6f)
            << want.name; // group alphas multiply in another order
    }
    EXPECT_EQ(got.receivesPointer, want.receivesPointer) << want.name;
    EXPECT_EQ(got.interactable, want.interactable) << want.name;
}

// Walks depth first and adds an object's own graphics before those of its children, which gives
// the order in which things are drawn. The receiving flag belongs to the canvas and is handed down
// unchanged.
void collectFromScratch(SceneObject& o, bool receiving, std::vector<Drawn>& out) {
    for (const auto& c : o.components()) {
        // One object can carry several graphics: the label has both an Image and a Text, and each
        // enabled one yields its own entry.
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->isActiveAndEnabled()) {
            continue;
        }
        const CanvasGroup::Effect effect = CanvasGroup::effectOn(o);
        // The pointer and interactable fields keep their defaults here and are filled in below.
        // Group alpha scales only the alpha channel, after the graphic's colour and tint have been
        // multiplied.
        Drawn d{o.name(), RectTransform::placementOf(o).bounds(), g->colour() * g->tint()};
        d.colour.a *= effect.alpha;
        d.receivesPointer = receiving && g->raycastTarget() && effect.blocksRaycasts;
        d.interactable = effect.interactable;
        out.push_back(d);
    }
    for (Transform* child : o.transform().children()) {
        // Checking the child's own flag is enough, because the walk enters a child only through
        // parents that are active themselves.
        if (child->sceneObject().activeSelf()) {
            collectFromScratch(child->sceneObject(), receiving, out);
        }
    }
}

// Builds the reference list without the kept tree: it gathers the active canvases among the root
// objects, sorts them and walks each one. Graphics under a root without a canvas do not appear,
// which is what the case that moves the holder out of every canvas relies on.
std::vector<Drawn> drawnFromScratch(Runtime& runtime) {
    std::vector<Canvas*> canvases;
    for (SceneObject* root : runtime.rootObjects()) {
        auto* c = root->getComponent<Canvas>();
        if (c && c->isActiveAndEnabled()) {
            canvases.push_back(c);
        }
    }
    // A lower sort order is drawn first, and equal orders fall back to the canvas sequence, so the
    // result does not depend on the order of the root objects.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortOrder() != b->sortOrder() ? a->sortOrder() < b->sortOrder()
                                                : a->sequence() < b->sequence();
    });
    std::vector<Drawn> out;
    for (Canvas* c : canvases) {
        // A canvas without an enabled TouchReceiver is still drawn, but none of its graphics take
        // pointers.
        const auto* receiver = c->getComponent<TouchReceiver>();
        collectFromScratch(c->sceneObject(), receiver && receiver->isActiveAndEnabled(), out);
    }
    return out;
}

std::vector<Drawn> drawnKept(UiSystem& ui) {
    std::vector<Drawn> out;
    for (const UiDrawItem& item : ui.buildDrawList()) {
        out.push_back(
            {item.graphic->name(), item.screenRect, item.colour, item.receivesPointer, item.interactable});
    }
    return out;
}

// Two canvases; on the first a panel with a canvas group holding a button with a label, a
// holder without a RectTransform (its icon covers the panel's rect) and a hidden image; on the
// second a badge.
struct HudScene : UiTestScene {
    // The members are initialised in the order they are declared, and each parent has to come
    // before the children that name it. Rects are relative to the parent: the button at 20, 20 in
    // a panel at 100, 100 covers 120 to 240 across and 120 to 180 down on screen.
    SceneObject* panel = addImage("panel", {100, 100, 400, 300});
    CanvasGroup* group = panel->addComponent<CanvasGroup>();
    SceneObject* button = addImage("button", {20, 20, 120, 60}, panel);
    Button* control = button->addComponent<Button>();
    SceneObject* label = addImage("label", {0, 0, 120, 60}, button);
    SceneObject* holder = runtime.createObject("holder", &panel->transform());
    SceneObject* icon = nullptr;
    SceneObject* hidden = addImage("hidden", {200, 150, 50, 50}, panel);
    SceneObject* overlay = addCanvas("overlay", 3);
    SceneObject* badge = addImage("badge", {1000, 20, 100, 100}, overlay);

    HudScene() {
        // The image is switched off so that the Text is the label's only drawn graphic; a case
        // below enables it again to get a second one.
        label->getComponent<Image>()->setEnabled(false);
        label->addComponent<Text>()->setText("Go");
        icon = runtime.createObject("icon", &holder->transform());
        icon->addComponent<Image>()->setRaycastTarget(false); // it covers the whole panel
        hidden->setActive(false);
        ColourBlock colours;
        // Without a fade a control's new tint applies at once, so tests need not wait for a
        // transition to end.
        colours.fadeDuration = 0.0f;
        colours.disabled = {0.25f, 0.25f, 0.25f, 0.5f};
        control->setColours(colours);
    }

    // Includes the hidden image, whose rect is compared although it is not in the draw list. The
    // holder has no RectTransform and is left out, and one case destroys it, so objects listed
    // here must survive every change in the table.
    std::vector<RectTransform*> rects() {
        std::vector<RectTransform*> out;
        for (SceneObject* o : {panel, button, label, hidden, badge}) {
            out.push_back(o->getComponent<RectTransform>());
        }
        return out;
    }
};

// The kept results first: working out from scratch also takes direct moves over.
void expectKeptMatchesScratch(HudScene& s) {
    const std::vector<Drawn> got = drawnKept(s.ui);
    std::vector<UiRect> keptRects;
    // These rects are read before the reference is computed, so they show what the kept layout
    // gives on its own.
    for (RectTransform* rt : s.rects()) {
        keptRects.push_back(rt->screenRect());
    }
    const std::vector<Drawn> want = drawnFromScratch(s.runtime);
    // Stops here on a mismatch, since the loop below indexes both lists. It leaves only this
    // helper; the calling test carries on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        expectSame(want[i], got[i]);
    }
    for (size_t i = 0; i < keptRects.size(); ++i) {
        // The list is made anew but in the same fixed order, so index i names the same object as
        // in the first loop.
        const RectTransform* rt = s.rects()[i];
        EXPECT_EQ(keptRects[i], RectTransform::placementOf(rt->sceneObject()).bounds()) << rt->name();
    }
}

struct ChangeCase {
    const char* name;
    std::function<void(HudScene&)> change;
    bool needsBuild; // whether the change takes a new build of the kept tree
};

// Moving, resizing, recolouring or changing group settings is expected to reuse the kept tree,
// while adding, removing, enabling or reordering what is drawn takes a build. Names become test
// names with other characters replaced by underscores, so they must still differ after that.
const ChangeCase kChanges[] = {
    {"parent anchors",
     [](HudScene& s) {
         s.panel->getComponent<RectTransform>()->setAnchors({0.5f, 0}, {1, 1});
     },
     false},
    {"parent size",
     [](HudScene& s) {
         s.panel->getComponent<RectTransform>()->setSizeDelta({640, 80});
     },
     false},
    {"parent pivot",
     [](HudScene& s) {
         s.panel->getComponent<RectTransform>()->setPivot({1, 1});
     },
     false},
    {"parent offsets",
     [](HudScene& s) {
         s.panel->getComponent<RectTransform>()->setOffsetMax({900, 700});
     },
     false},
    {"parent moved directly (a tween)",
     [](HudScene& s) {
         s.panel->transform().setLocalPosition(s.panel->transform().localPosition() + glm::vec3(30, -5, 0));
     },
     false},
    {"parent scaled",
     [](HudScene& s) {
         s.panel->transform().setLocalScale({0.5f, 2.0f, 1});
     },
     false},
    {"parent rotated",
     [](HudScene& s) {
         s.panel->transform().setLocalEulerAngles({0, 0, 30});
     },
     false},
    {"holder without layout moved",
     [](HudScene& s) {
         s.holder->transform().setLocalPosition({7, 9, 0});
     },
     false},
    {"child anchored position",
     [](HudScene& s) {
         s.button->getComponent<RectTransform>()->setAnchoredPosition({50, 60});
     },
     false},
    {"screen size", [](HudScene& s) { s.runtime.setScreenSize(1920, 1080); }, false},
    {"canvas scaling",
     [](HudScene& s) {
         s.canvas->setReferenceResolution({640, 360});
     },
     false},
    {"canvas match",
     [](HudScene& s) {
         s.runtime.setScreenSize(1000, 1000);
         s.canvas->setMatchWidthOrHeight(1.0f);
     },
     false},
    {"group alpha", [](HudScene& s) { s.group->setAlpha(0.25f); }, false},
    {"group not interactable", [](HudScene& s) { s.group->setInteractable(false); }, false},
    {"group lets pointers through", [](HudScene& s) { s.group->setBlocksRaycasts(false); }, false},
    {"group disabled", [](HudScene& s) { s.group->setEnabled(false); }, false},
    {"group ignores its parents",
     [](HudScene& s) {
         // The canvas gets a group of its own so that there is a parent to ignore: its alpha of
         // 0.5 would otherwise halve the panel's. Adding the component is also a change to the
         // tree.
         s.canvasObject->addComponent<CanvasGroup>()->setAlpha(0.5f);
         s.group->setIgnoreParentGroups(true);
     },
     true},
    {"group added below", [](HudScene& s) { s.button->addComponent<CanvasGroup>()->setAlpha(0.5f); }, true},
    {"image colour",
     [](HudScene& s) {
         s.icon->getComponent<Image>()->setColour({1, 0, 0, 0.5f});
     },
     false},
    {"image alpha (a fade)", [](HudScene& s) { s.button->getComponent<Image>()->setAlpha(0.3f); }, false},
    {"image no raycast target", [](HudScene& s) { s.button->getComponent<Image>()->setRaycastTarget(false); },
     false},
    {"image disabled", [](HudScene& s) { s.button->getComponent<Image>()->setEnabled(false); }, true},
    // A control's node comes with its enabling; a disabled one leaves the tree as it is.
    {"button disabled", [](HudScene& s) { s.control->setEnabled(false); }, false},
    {"button added", [](HudScene& s) { s.label->addComponent<Button>(); }, true},
    {"label image enabled", [](HudScene& s) { s.label->getComponent<Image>()->setEnabled(true); }, true},
    {"child activated", [](HudScene& s) { s.hidden->setActive(true); }, true},
    {"parent deactivated", [](HudScene& s) { s.panel->setActive(false); }, true},
    {"holder deactivated", [](HudScene& s) { s.holder->setActive(false); }, true},
    {"sibling order", [](HudScene& s) { s.button->transform().setAsLastSibling(); }, true},
    {"re-parented to the other canvas",
     [](HudScene& s) { s.button->transform().setParent(&s.overlay->transform(), false); }, true},
    {"re-parented out of every canvas", [](HudScene& s) { s.holder->transform().setParent(nullptr, true); },
     true},
    {"object created under a node",
     [](HudScene& s) {
         SceneObject* o = s.runtime.createObject("late", &s.panel->transform());
         UiTestScene::place(o, {5, 5, 10, 10});
         o->addComponent<Image>();
     },
     true},
    {"holder destroyed", [](HudScene& s) { s.runtime.destroyImmediate(s.holder); }, true},
    {"canvas sort order", [](HudScene& s) { s.canvas->setSortOrder(9); }, true},
    {"canvas stops receiving",
     [](HudScene& s) { s.canvasObject->getComponent<TouchReceiver>()->setEnabled(false); }, true},
    {"canvas disabled", [](HudScene& s) { s.canvas->setEnabled(false); }, true},
    // A new build keeps the placements nothing reached; these change both at once.
    {"parent anchors and a child activated",
     [](HudScene& s) {
         s.panel->getComponent<RectTransform>()->setAnchors({0.5f, 0}, {1, 1});
         s.hidden->setActive(true);
     },
     true},
    {"child moved and a sibling activated",
     [](HudScene& s) {
         s.button->transform().setLocalScale({2, 2, 1});
         s.hidden->setActive(true);
     },
     true},
    {"child anchored position and a sibling activated",
     [](HudScene& s) {
         // Activates first and moves second, the reverse of the case above, so both orders of a
         // tree change and a layout change are covered.
         s.hidden->setActive(true);
         s.button->getComponent<RectTransform>()->setAnchoredPosition({70, 80});
     },
     true},
    {"screen size and a child activated",
     [](HudScene& s) {
         s.runtime.setScreenSize(640, 480);
         s.hidden->setActive(true);
     },
     true},
    {"canvas scaling and a child activated",
     [](HudScene& s) {
         s.hidden->setActive(true);
         s.canvas->setScaleMode(CanvasScaleMode::ConstantPixelSize);
         s.canvas->setConstantScaleFactor(2.0f);
     },
     true},
    {"label text", [](HudScene& s) { s.label->getComponent<Text>()->setText("Stop"); }, false},
    {"nothing", [](HudScene&) {}, false},
};

// Holds no state; each case builds its own scene, so no change leaks into the next one.
class UiKeptTreeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(UiKeptTreeTest, FollowsTheChange) {
    HudScene s;
    s.step(); // the kept tree exists and has been used
    expectKeptMatchesScratch(s);
    // Read after the first comparison, which has already asked for the draw list, so a build that
    // was still due is not counted against the change.
    const std::uint64_t builds = s.ui.buildCount();

    // The comparison follows with no frame in between, so the kept state has to catch up when it
    // is queried.
    GetParam().change(s);
    expectKeptMatchesScratch(s);
    // Checks both directions: a missing build fails, and so does a rebuild for a change that
    // should not need one. Several builds count the same as one.
    EXPECT_EQ(s.ui.buildCount() != builds, GetParam().needsBuild);

    // And through a frame, where the layout and the transitions run.
    s.step();
    expectKeptMatchesScratch(s);
}

// Test names may hold only letters, digits and underscores, so "image alpha (a fade)" becomes
// "image_alpha__a_fade_". The cast matters because isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Cases, UiKeptTreeTest, ::testing::ValuesIn(kChanges), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            ch = '_';
        }
    }
    return n;
});

// A control in a group switched off by a script shows its disabled look in that frame, and
// takes no click from then on.
struct GroupSwitch : Component {
    // Must be set before the first step, as update uses it without a check.
    CanvasGroup* group = nullptr;
    bool interactable = true;
    void update() override { group->setInteractable(interactable); }
};

TEST(UiKeptTreeEffectTest, GroupChangesReachControlsInTheSameFrame) {
    HudScene s;
    int clicks = 0;
    s.control->onClick.addListener([&] { ++clicks; });
    auto* script = s.runtime.createObject("script")->addComponent<GroupSwitch>();
    script->group = s.group;
    s.step();
    EXPECT_EQ(s.control->currentState(), SelectionState::Normal);

    script->interactable = false;
    s.step();
    EXPECT_EQ(s.control->currentState(), SelectionState::Disabled);
    EXPECT_EQ(s.button->getComponent<Image>()->tintTarget(), glm::vec4(0.25f, 0.25f, 0.25f, 0.5f));
    // Lies inside the button, which covers 120 to 240 across and 120 to 180 down.
    const glm::vec2 onButton{150, 150};
    s.tap(onButton);
    EXPECT_EQ(clicks, 0);

    script->interactable = true;
    s.step();
    EXPECT_EQ(s.button->getComponent<Image>()->tintTarget(), glm::vec4(1.0f));
    s.tap(onButton);
    // Exactly one click also shows that the tap made while the group was off is not delivered
    // later.
    EXPECT_EQ(clicks, 1);
}

TEST(UiKeptTreeEffectTest, TintFadesAreFollowedFrameByFrameAndThenLeftAlone) {
    HudScene s;
    Image* image = s.icon->getComponent<Image>();
    s.step();
    image->crossFadeColour({0, 0, 0, 1}, 0.1f);
    // Ten frames have to outlast the fade of 0.1 seconds, as the tint is expected to have settled
    // after the loop. Comparing in each frame catches a draw list that keeps an older tint.
    for (int frame = 0; frame < 10; ++frame) {
        s.step();
        expectKeptMatchesScratch(s);
    }
    EXPECT_TRUE(image->tintSettled());
    EXPECT_EQ(image->tint(), glm::vec4(0, 0, 0, 1));
    const std::uint64_t builds = s.ui.buildCount();
    // Further frames after the fade must not cause a build.
    s.step(3);
    EXPECT_EQ(s.ui.buildCount(), builds);
    expectKeptMatchesScratch(s);
}

// No frame is stepped in this test, so each raycast has to take in the change made just before it.
TEST(UiKeptTreeEffectTest, RaycastFollowsChangesBetweenFrames) {
    HudScene s;
    const glm::vec2 onButton{150, 150};
    Text* label = s.label->getComponent<Text>();
    EXPECT_EQ(s.ui.raycast(onButton), label);
    // The button now covers 300 to 420 across. The old point falls through to the panel, and 320,
    // 150 hits the label, which moved along with its parent.
    s.button->getComponent<RectTransform>()->setAnchoredPosition({200, 20});
    EXPECT_EQ(s.ui.raycast(onButton), s.panel->getComponent<Image>());
    EXPECT_EQ(s.ui.raycast({320, 150}), label);
    // With the label out of the way, the next graphic below the point is the button's image.
    label->setRaycastTarget(false);
    EXPECT_EQ(s.ui.raycast({320, 150}), s.button->getComponent<Image>());
    // The group spans the whole panel, so neither the button nor the panel behind it is hit any
    // more.
    s.group->setBlocksRaycasts(false);
    EXPECT_EQ(s.ui.raycast({320, 150}), nullptr);
}

struct HoverRecorder : Component, IPointerEnterHandler, IPointerExitHandler {
    std::vector<std::string> events;
    void OnPointerEnter(PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { events.push_back("exit"); }
};

// A finger held still: what lies under it is worked out again when an element moves under or
// away from it, or stops taking pointers, and only then.
TEST(UiKeptTreeEffectTest, AHeldFingerFollowsElementsMovingUnderIt) {
    HudScene s;
    auto* hover = s.badge->addComponent<HoverRecorder>();
    const glm::vec2 at{1050, 70};
    // The finger is fed once and then not again, so each later enter or exit comes from a change
    // in the UI. The point lies in the badge, which covers 1000 to 1100 across and 20 to 120 down.
    s.input.feedTouch(0, at, TouchPhase::Began);
    s.step(2);
    EXPECT_TRUE(s.ui.isPointerOverUi(0));
    EXPECT_EQ(hover->events, std::vector<std::string>{"enter"});

    // Moves the badge to 700 to 800 across, clear of the finger at 1050.
    s.badge->getComponent<RectTransform>()->setAnchoredPosition({700, 20});
    s.step();
    EXPECT_FALSE(s.ui.isPointerOverUi(0));
    EXPECT_EQ(hover->events, (std::vector<std::string>{"enter", "exit"}));

    s.badge->getComponent<RectTransform>()->setAnchoredPosition({1000, 20});
    s.step();
    EXPECT_TRUE(s.ui.isPointerOverUi(0));
    s.badge->getComponent<Image>()->setRaycastTarget(false);
    s.step();
    EXPECT_FALSE(s.ui.isPointerOverUi(0));
    s.badge->getComponent<Image>()->setRaycastTarget(true);
    s.step();
    EXPECT_TRUE(s.ui.isPointerOverUi(0));
    // Turns off pointers for the whole canvas while the badge itself stays a raycast target.
    s.overlay->getComponent<TouchReceiver>()->setEnabled(false);
    s.step();
    EXPECT_FALSE(s.ui.isPointerOverUi(0));
    // Three stays under the finger give three pairs; a repeated event would show that the pointer
    // was entered or left twice for one change.
    EXPECT_EQ(hover->events, (std::vector<std::string>{"enter", "exit", "enter", "exit", "enter", "exit"}));
}

// Switches an image off when a drag on its object begins.
struct DragSwitch : Component, IBeginDragHandler, IDragHandler {
    Image* image = nullptr;
    void OnBeginDrag(PointerEventData&) override { image->setEnabled(false); }
    void OnDrag(PointerEventData&) override {}
};

// A graphic switched off by a handler no longer catches the fingers routed after it in the
// same frame, also one that has not moved.
TEST(UiKeptTreeEffectTest, AGraphicSwitchedOffByAHandlerLetsLaterFingersThrough) {
    HudScene s;
    s.panel->addComponent<DragSwitch>()->image = s.badge->getComponent<Image>();
    // This point is in the panel but outside the button, so the drag goes to the panel's
    // DragSwitch.
    s.input.feedTouch(0, {450, 350}, TouchPhase::Began);
    s.step();
    s.input.feedTouch(1, {1050, 70}, TouchPhase::Began);
    s.step();
    EXPECT_TRUE(s.ui.isPointerOverUi(1));
    // The move starts the drag, and its handler disables the badge's image. Finger 1 has had no
    // new input, yet it must lose the badge in this very frame.
    s.input.feedTouch(0, {480, 350}, TouchPhase::Moved);
    s.step();
    EXPECT_FALSE(s.ui.isPointerOverUi(1));
}

// Handlers that change the UI while pointers are routed: hit tests in the same frame still
// see the UI as the frame began, as the routing documents.
struct HideOnDown : Component, IPointerDownHandler {
    SceneObject* target = nullptr;
    // Stores the rect as read inside the handler, so the test can tell it apart from the one read
    // after the frame.
    UiRect seen;
    void OnPointerDown(PointerEventData&) override {
        target->getComponent<RectTransform>()->setAnchoredPosition({600, 400});
        seen = target->getComponent<RectTransform>()->screenRect();
    }
};

TEST(UiKeptTreeEffectTest, LayoutQueriesInHandlersSeeTheirOwnChanges) {
    HudScene s;
    auto* handler = s.button->addComponent<HideOnDown>();
    handler->target = s.badge;
    s.step();
    // The label lies over the button here, so the press hits the label and reaches the handler on
    // its parent.
    s.tap({150, 150});
    EXPECT_EQ(handler->seen, (UiRect{600, 400, 100, 100}));
    EXPECT_EQ(s.badge->getComponent<RectTransform>()->screenRect(), (UiRect{600, 400, 100, 100}));
    expectKeptMatchesScratch(s);
}

} // namespace
} // namespace engine
