// Panel animations: completion calls, the out tween taking over from a running in tween, the
// shared touch block and unscaled time.
#include "Source/UI/Behaviours/PanelTweenAnimation.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Tween/TweenSystem.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/TouchReceiver.h"
#include "Engine/UI/UiSystem.h"
#include "Source/UI/Behaviours/CanvasTracker.h"
#include "Source/UI/Behaviours/FadeInScreen.h"
#include "Source/UI/Behaviours/SeriesEnabler.h"

#include <gtest/gtest.h>

namespace velkora {
namespace {

// Panels are built under one canvas with a TouchReceiver, whose enabled state shows whether
// animations are holding touches back.
class PanelTweenAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The touch block is shared by the panels through static state, so leftovers from an
        // earlier test have to be cleared first.
        PanelTweenAnimation::resetRunState();
        r.system<engine::UiSystem>();
        r.system<engine::TweenSystem>();
        engine::Runtime::BuildScope scope(r);
        canvas = r.createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        receiver = canvas->addComponent<engine::TouchReceiver>();
        canvas->addComponent<CanvasTracker>();
    }
    void TearDown() override {
        r.shutdown();
        // The time scale is global. The fade test sets it to 0, which would freeze game time for
        // whatever test runs next.
        engine::Time::setTimeScale(1.0f);
    }
    // A hidden panel with the parts `set` chooses.
    PanelTweenAnimation* panel(const char* name, void (*set)(PanelTweenAnimation&)) {
        // The parts are chosen inside the build scope, before the panel is hidden and long before
        // Enable() reads them. A plain function pointer takes only lambdas without captures.
        engine::Runtime::BuildScope scope(r);
        engine::SceneObject* o = r.createObject(name, &canvas->transform());
        auto* a = o->addComponent<PanelTweenAnimation>();
        set(*a);
        a->OnCompleteIn.addListener([this] { ++completedIn; });
        a->OnCompleteOut.addListener([this] { ++completedOut; });
        o->setActive(false);
        return a;
    }
    void seconds(float s) {
        // Adding 0.5 rounds to the nearest whole frame: 0.12 s is 7.2 frames and runs 7, 0.25 s
        // runs 15.
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) {
            r.frame(1.0f / 60.0f);
        }
    }

    engine::Runtime r;
    engine::SceneObject* canvas = nullptr;
    engine::TouchReceiver* receiver = nullptr;
    // Counted over all panels a test makes, not per panel.
    int completedIn = 0, completedOut = 0;
};

TEST_F(PanelTweenAnimationTest, PanelsWithoutPartsCompleteAtOnce) {
    PanelTweenAnimation* a = panel("Plain", [](PanelTweenAnimation& p) {
        p.In = true;
        p.Out = true;
    });
    a->Enable();
    EXPECT_EQ(completedIn, 1) << "in the same step that enables it";
    // With no out parts there is nothing to wait for, so the panel is hidden before the call
    // returns and no frame is needed.
    a->DoGameObjectDisable();
    EXPECT_EQ(completedOut, 1);
    EXPECT_FALSE(a->sceneObject().activeSelf());
}

TEST_F(PanelTweenAnimationTest, FadeOutTakesOverFromTheHomeAlphaWhilePaused) {
    engine::Time::setTimeScale(0.0f); // panels animate on real time
    PanelTweenAnimation* a = panel("Faded", [](PanelTweenAnimation& p) {
        p.In = p.useFadeIn = true;
        p.Out = p.useFadeOut = true;
        p.fadeInEasing = p.fadeOutEasing = engine::Ease::Linear;
        p.fadeInDuration = 1.0f;
    });
    a->Enable();
    // 30 frames of a linear 1 s fade leave alpha near 0.5, clearly away from both ends.
    seconds(0.5f);
    const float halfIn = a->canvasGroup()->alpha();
    EXPECT_GT(halfIn, 0.3f);
    EXPECT_LT(halfIn, 0.7f);
    // Interrupts the fade-in halfway. The out tween must stop it and start from full alpha, not
    // from the 0.5 reached so far.
    a->DoGameObjectDisable();
    r.frame(1.0f / 60.0f);
    EXPECT_GT(a->canvasGroup()->alpha(), 0.9f) << "the fade-out starts at the home alpha";
    EXPECT_FALSE(a->fadeInTween().isPlaying());
    // The fade-out duration is left at its default, so this wait has to cover it.
    seconds(0.6f);
    EXPECT_FALSE(a->sceneObject().activeSelf());
    EXPECT_EQ(completedOut, 1);
    EXPECT_EQ(completedIn, 0) << "the fade-in never finished";
}

TEST_F(PanelTweenAnimationTest, TouchesWaitForTheLastTweenOrAtMostAFifthOfASecond) {
    PanelTweenAnimation* quick = panel("Quick", [](PanelTweenAnimation& p) {
        p.In = p.useScaleIn = true;
        p.scaleInDuration = 0.1f;
    });
    PanelTweenAnimation* slower = panel("Slower", [](PanelTweenAnimation& p) {
        p.In = p.useScaleIn = true;
        p.scaleInDuration = 0.15f;
    });
    PanelTweenAnimation* slow = panel("Slow", [](PanelTweenAnimation& p) {
        p.In = p.useScaleIn = true;
        p.scaleInDuration = 2.0f;
    });
    // Both short ones end before the limit: touches come back when the second ends.
    quick->Enable();
    slower->Enable();
    r.frame(1.0f / 60.0f);
    EXPECT_FALSE(receiver->enabled());
    // Eight frames in all, about 0.13 s: the 0.1 s panel is done, the 0.15 s one is not.
    seconds(0.12f);
    EXPECT_FALSE(receiver->enabled()) << "one panel still animates";
    // Twelve frames in all, 0.2 s, is past the end of the slower panel.
    seconds(0.06f);
    EXPECT_TRUE(receiver->enabled());
    // A long one holds touches for 0.2 s only.
    slow->Enable();
    r.frame(1.0f / 60.0f);
    EXPECT_FALSE(receiver->enabled());
    // About 0.27 s in all, while the scale tween still has more than 1.7 s to run, so it is the
    // limit that gives touches back.
    seconds(0.25f);
    EXPECT_TRUE(receiver->enabled());
}

TEST_F(PanelTweenAnimationTest, FadeInScreenHoldsASecondThenFadesOutAndGoes) {
    engine::SceneObject* splash = nullptr;
    engine::Image* image = nullptr;
    {
        engine::Runtime::BuildScope scope(r);
        splash = r.createObject("Splash", &canvas->transform());
        image = splash->addComponent<engine::Image>();
        image->setColour({0.2f, 0.4f, 0.6f, 1.0f});
        splash->addComponent<FadeInScreen>()->imageToFade = image;
    }
    // The splash destroys itself at the end, so its raw pointer cannot be tested afterwards; the
    // weak reference can.
    engine::WeakRef<engine::SceneObject> alive(splash);
    seconds(0.95f);
    EXPECT_FLOAT_EQ(image->colour().a, 1.0f);
    // About 1.25 s in all, midway through the fade. Blue keeps its 0.6 because only alpha changes.
    seconds(0.3f);
    EXPECT_GT(image->colour().a, 0.3f);
    EXPECT_LT(image->colour().a, 0.7f);
    EXPECT_FLOAT_EQ(image->colour().b, 0.6f);
    // About 1.55 s in all. Neither splash nor image may be used from here on.
    seconds(0.3f);
    EXPECT_FALSE(alive);
}

TEST_F(PanelTweenAnimationTest, SeriesMovesOnTheFrameAfterBothWaitedObjectsAreHidden) {
    engine::SceneObject* a = r.createObject("A");
    engine::SceneObject* b = r.createObject("B");
    engine::SceneObject* next = r.createObject("Next");
    next->setActive(false);
    auto* series = r.createObject("Series")->addComponent<SeriesEnabler>();
    series->sequence.resize(2);
    // The first step waits until both objects are inactive; the second shows the next one.
    series->sequence[0].targetsWaitDisabled = {a, b};
    series->sequence[1].targetToEnable = next;
    r.frame(1.0f / 60.0f);
    series->ExecuteSeries();
    // Hiding only one of the two must not move the series on.
    a->setActive(false);
    r.frame(1.0f / 60.0f);
    EXPECT_EQ(series->currentIndex(), 0);
    b->setActive(false);
    // Hiding the last object does nothing by itself; the series notices it during the next frame,
    // then moves on and enables its target in that same frame.
    EXPECT_FALSE(next->activeSelf());
    r.frame(1.0f / 60.0f);
    EXPECT_EQ(series->currentIndex(), 1);
    EXPECT_TRUE(next->activeSelf());
}

} // namespace
} // namespace velkora
