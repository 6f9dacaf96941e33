/*
 * Runs the tween animation component in a real runtime and checks its effects at known times. The
 * author helper builds an object with the component inside a build scope, and the tests then
 * start, pause or rewind the effect and call step to move time on. A frame lasts an eighth of a
 * second and an effect one second, so four steps are half way and eight reach the end. Many checks
 * come back to one rule: effects start from the object's home values, not from wherever an earlier
 * run left them.
 */
#include "Engine/Tween/TweenAnimation.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Tween/IFadeable.h"
#include "Engine/Tween/TweenSystem.h"

#include <gtest/gtest.h>

using engine::Ease;
using engine::Runtime;
using engine::SceneObject;
using engine::TweenAnimation;
using engine::TweenAnimationKind;

namespace {

// An eighth is exact in binary, so the frames add up to exactly one second.
constexpr float kDt = 0.125f;

struct FakeText : engine::Component, engine::IFadeable {
    float a = 1.0f;
    float alpha() const override { return a; }
    void setAlpha(float v) override { a = v; }
};

class TweenAnimationTest : public ::testing::Test {
protected:
    // An animation authored in a build scope, as templates do, so settings are in place at awake.
    TweenAnimation* author(TweenAnimationKind kind, bool autoplay, SceneObject** objectOut = nullptr) {
        // Stays open until the function returns. The component wakes as it closes, so an autoplay
        // animation is already playing when the caller gets it.
        Runtime::BuildScope scope(runtime);
        SceneObject* o = runtime.createObject("label");
        // Not zero, so that a move that ignored the home position would show up.
        o->transform().setLocalPosition({2.0f, 0.0f, 0.0f});
        auto* anim = o->addComponent<TweenAnimation>();
        anim->kind = kind;
        anim->autoplay = autoplay;
        anim->duration = 1.0f;
        anim->ease = Ease::Linear;
        // Added to the home value: a scale of 1 goes to 1.5, and a position of 2 to 2.5.
        anim->amount = glm::vec3(0.5f);
        if (objectOut) {
            *objectOut = o;
        }
        return anim;
    }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            runtime.frame(kDt);
        }
    }
    Runtime runtime;
};

TEST_F(TweenAnimationTest, PulseRestartsAndReportsWhetherItPlays) {
    SceneObject* o = nullptr;
    TweenAnimation* pulse = author(TweenAnimationKind::PulseScale, false, &o);
    step(2);
    EXPECT_FALSE(pulse->isPlaying());
    EXPECT_EQ(o->transform().localScale(), glm::vec3(1.0f)) << "building the tween writes nothing";

    pulse->restart();
    EXPECT_TRUE(pulse->isPlaying());
    step(4);
    // A pulse goes out and back in one duration, so half time is its peak: 1 + 0.5.
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 1.5f);
    pulse->restart(); // from the home scale again, not from the enlarged one
    EXPECT_EQ(o->transform().localScale(), glm::vec3(1.0f));
    step(8);
    EXPECT_FALSE(pulse->isPlaying());
    EXPECT_TRUE(pulse->isComplete());
    EXPECT_TRUE(pulse->tween().alive()) << "kept for the next restart";
    EXPECT_EQ(o->transform().localScale(), glm::vec3(1.0f));

    pulse->play(); // a finished animation plays from the start
    EXPECT_TRUE(pulse->isPlaying());
    step(2);
    pulse->pause();
    step(2);
    // The pulse had run 0.25 s, half way to its peak, giving 1 + 0.5 * 0.5. The two paused frames
    // add nothing.
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 1.25f);
    pulse->play(); // resumes
    step(2);
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 1.5f);
}

TEST_F(TweenAnimationTest, AutoplayRunsAtEveryEnableAndDisablingFinishesIt) {
    SceneObject* o = nullptr;
    TweenAnimation* move = author(TweenAnimationKind::MoveBy, true, &o);
    EXPECT_TRUE(move->isPlaying());
    step(4);
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 2.25f) << "from home by half the offset";
    o->setActive(false);
    EXPECT_FALSE(move->isPlaying());
    // Disabling jumps to the end, 2 + 0.5, instead of stopping at 2.25.
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 2.5f);
    o->setActive(true);
    EXPECT_TRUE(move->isPlaying());
    // Starting from 2.5 would push the object half a unit further at each enable.
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 2.0f) << "from home again";
}

TEST_F(TweenAnimationTest, PopCompletesAndRewinds) {
    SceneObject* o = nullptr;
    TweenAnimation* pop = author(TweenAnimationKind::PopScale, false, &o);
    // Set after the component woke, so the rewind below must still pick it up.
    pop->popFrom = glm::vec3(0.0f);
    pop->rewind();
    EXPECT_EQ(o->transform().localScale(), glm::vec3(0.0f));
    pop->complete();
    EXPECT_EQ(o->transform().localScale(), glm::vec3(1.0f));
    EXPECT_FALSE(pop->isPlaying());
}

// Rewinding a rewound effect every frame, as the race does with its nitro pulse, writes
// nothing; once the object was moved or scaled elsewhere, a rewind puts the start back.
TEST_F(TweenAnimationTest, RewindingAnEffectAtItsStartLeavesTheTransformAlone) {
    struct Case {
        TweenAnimationKind kind;
        bool moves; // the effect drives the position rather than the scale
    };
    for (const Case c : {Case{TweenAnimationKind::PulseScale, false},
                         Case{TweenAnimationKind::PopScale, false}, Case{TweenAnimationKind::MoveBy, true}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        SceneObject* o = nullptr;
        TweenAnimation* anim = author(c.kind, false, &o);
        engine::Transform& tr = o->transform();
        // Reads whichever value this effect drives, so one set of checks serves moves and scales.
        auto driven = [&] { return c.moves ? tr.localPosition() : tr.localScale(); };
        anim->rewind();
        const glm::vec3 start = driven();
        // Taken after the first rewind, which may write: a pop leaves the home scale for its
        // starting scale.
        const std::uint32_t revision = tr.revision();
        anim->rewind();
        step(2);
        anim->rewind();
        EXPECT_EQ(tr.revision(), revision) << "nothing written while already at the start";
        if (c.moves) {
            // Differs from the start value, so the next rewind has something to put back.
            tr.setLocalPosition(glm::vec3(7.0f));
        } else {
            tr.setLocalScale(glm::vec3(3.0f));
        }
        anim->rewind();
        EXPECT_EQ(driven(), start) << "a value from elsewhere is replaced by the start";
    }
}

TEST_F(TweenAnimationTest, RealTimeAnimationsPlayWhileTheGameIsPaused) {
    SceneObject* o = nullptr;
    TweenAnimation* turn = author(TweenAnimationKind::RotateBy, false, &o);
    // This and the two settings below are made before restart, which has to take them into
    // account.
    turn->amount = glm::vec3(0.0f, 0.0f, 90.0f);
    turn->realTime = true;
    turn->id = "countdown";
    // Frames now bring no game time, so only an animation on real time can advance.
    engine::Time::setTimeScale(0.0f);
    turn->restart();
    EXPECT_TRUE(runtime.system<engine::TweenSystem>().isTweening("countdown"));
    step(8);
    // Turning the up vector (0, 1, 0) by 90 degrees about z gives (-1, 0, 0).
    EXPECT_NEAR(o->transform().up().x, -1.0f, 1e-4f) << "a quarter turn about z";
    EXPECT_FALSE(runtime.system<engine::TweenSystem>().isTweening("countdown"));
}

TEST_F(TweenAnimationTest, FadeDrivesTheObjectsFadeableComponent) {
    SceneObject* o = nullptr;
    TweenAnimation* fade = author(TweenAnimationKind::Fade, false, &o);
    // Added after the animation woke, so the fade must find it no earlier than restart.
    auto* text = o->addComponent<FakeText>();
    fade->restart();
    // Restart writes the starting alpha at once, without waiting for a frame.
    EXPECT_FLOAT_EQ(text->a, 0.0f);
    step(4);
    EXPECT_FLOAT_EQ(text->a, 0.5f);

    engine::LogCapture log;
    // Its object has nothing with an alpha, so restart logs an error and leaves it stopped.
    TweenAnimation* orphan = author(TweenAnimationKind::Fade, false);
    orphan->restart();
    EXPECT_FALSE(orphan->isPlaying());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "has nothing to fade"));
}

TEST_F(TweenAnimationTest, DestroyingTheObjectKillsItsTween) {
    SceneObject* o = nullptr;
    TweenAnimation* pulse = author(TweenAnimationKind::PunchScale, true, &o);
    // Copied out first, because pulse points to a component that is gone once its object is
    // destroyed.
    engine::TweenHandle t = pulse->tween();
    EXPECT_TRUE(t.isPlaying());
    runtime.destroyImmediate(o);
    EXPECT_FALSE(t.alive());
    step(2);
    EXPECT_EQ(runtime.system<engine::TweenSystem>().activeCount(), 0);
}

} // namespace
