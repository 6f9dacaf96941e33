/*
 * Runs tweens through a real runtime, frame by frame, and checks the values they write, their
 * state and their callbacks. The fixture owns the runtime and takes the TweenSystem from it; a
 * test creates tweens there, calls step to let time pass, then reads value or a local that the
 * tween's setter writes. Steps are 1/8 s by default, so four of them are half of a one-second
 * tween and expected values can be worked out by hand. Handles can outlive their tween, and
 * several tests call them afterwards to see that nothing happens.
 */
#include "Engine/Tween/TweenSystem.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Tween/IFadeable.h"
#include "Engine/Tween/Tweens.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using engine::Ease;
using engine::LoopType;
using engine::Runtime;
using engine::SceneObject;
using engine::TweenHandle;
using engine::TweenSystem;

namespace {

// 1/8 s frames: exact in binary, so elapsed times add up exactly.
constexpr float kDt = 0.125f;

// A minimal component with an alpha for fade to drive. setAlpha stores what it gets without
// clamping, so a value outside 0 to 1 would show up in a.
struct FakeImage : engine::Component, engine::IFadeable {
    float a = 1.0f;
    float alpha() const override { return a; }
    void setAlpha(float v) override { a = v; }
};

class TweenSystemTest : public ::testing::Test {
protected:
    // Runs whole frames instead of the tween update alone, so work done at the end of a frame,
    // such as destroying objects, happens too.
    void step(int frames = 1, float dt = kDt) {
        for (int i = 0; i < frames; ++i) {
            runtime.frame(dt);
        }
    }
    // A linear float tween 0 -> 10 over 1 s writing `value`.
    TweenHandle linear(float duration = 1.0f) {
        // The setter captures the fixture, so tweens made here all write the same value. A longer
        // duration slows the tween but keeps the end at 10: linear(2.0f) is at 2.5 after four
        // steps.
        return tweens.floatFromTo([this](float v) { value = v; }, 0.0f, 10.0f, duration)
            .setEase(Ease::Linear);
    }

    // Optional so that a test can destroy the runtime early. It must be declared before the two
    // references, which are initialised from it and dangle once it is reset.
    std::optional<Runtime> owner{std::in_place};
    Runtime& runtime = *owner;
    TweenSystem& tweens = runtime.system<TweenSystem>();
    // Outside the 0 to 10 that linear writes, so a value not yet written can be told from a start
    // value.
    float value = -1.0f;
};

TEST_F(TweenSystemTest, FloatTweenFollowsItsEaseAndCompletesOnce) {
    int completions = 0;
    TweenHandle t = linear().onComplete([&] { ++completions; });
    EXPECT_TRUE(t.isPlaying());
    step(4);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_FLOAT_EQ(t.progress(), 0.5f);
    EXPECT_FLOAT_EQ(t.elapsed(), 0.5f);
    step(4);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.alive()) << "autoKill removes a completed tween";
    step(4);
    EXPECT_EQ(completions, 1);

    // The default ease is OutQuad.
    tweens.floatFromTo([this](float v) { value = v; }, 0.0f, 1.0f, 1.0f);
    step(4);
    // OutQuad is 1 - (1 - t)^2, so half way gives 1 - 0.25 = 0.75 where a linear tween would give
    // 0.5.
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenSystemTest, DelayHoldsTheTweenAndToReadsItsStartWhenItStarts) {
    value = 3.0f;
    int updates = 0;
    TweenHandle t = tweens.floatTo([this] { return value; }, [this](float v) { value = v; }, 7.0f, 1.0f)
                        .setEase(Ease::Linear)
                        .setDelay(0.25f)
                        .onUpdate([&] { ++updates; });
    step(1);
    EXPECT_TRUE(t.isPlaying()) << "waiting for its delay counts as playing";
    value = 5.0f; // moved by someone else during the delay
    step(1);      // delay over, no time left in this frame
    EXPECT_FLOAT_EQ(value, 5.0f);
    // The frame that uses up the delay already counts as an update, at progress 0.
    EXPECT_EQ(updates, 1);
    step(4);
    EXPECT_FLOAT_EQ(value, 6.0f) << "from 5 (read at the start) towards 7";
    // elapsed leaves the delay out: six frames are 0.75 s, of which 0.25 s went to waiting.
    EXPECT_FLOAT_EQ(t.elapsed(), 0.5f);
}

TEST_F(TweenSystemTest, TimeScaleZeroStopsScaledTweensButNotRealTimeOnes) {
    float real = 0.0f;
    TweenHandle scaled = linear();
    tweens.floatFromTo([&](float v) { real = v; }, 0.0f, 10.0f, 1.0f).setEase(Ease::Linear).setRealTime();
    engine::Time::setTimeScale(0.0f);
    step(4);
    EXPECT_FLOAT_EQ(real, 5.0f);
    EXPECT_FLOAT_EQ(scaled.elapsed(), 0.0f);
    EXPECT_TRUE(scaled.isPlaying());
    engine::Time::setTimeScale(0.5f);
    step(4);
    // At half scale four frames are worth 0.25 s, a quarter of the way to 10. The four frames at
    // scale 0 added nothing.
    EXPECT_FLOAT_EQ(value, 2.5f);
}

TEST_F(TweenSystemTest, CompleteJumpsToTheEndAndFiresOnCompleteOncePerCompletion) {
    int completions = 0;
    int updates = 0;
    TweenHandle t =
        linear().setAutoKill(false).onComplete([&] { ++completions; }).onUpdate([&] { ++updates; });
    step(2);
    t.complete();
    // Finds the tween already complete, so the callback count stays at one.
    t.complete();
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(t.isComplete());
    EXPECT_FALSE(t.isPlaying());
    EXPECT_TRUE(t.alive()) << "kept tweens stay after completing";
    // Completing may fire updates of its own, so the count is taken here and compared later
    // instead of being expected as a number.
    const int updatesAtEnd = updates;
    step(8);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(updates, updatesAtEnd);

    t.restart();
    // Eight frames are the full second again, so the restarted tween completes by itself for a
    // second time.
    step(8);
    EXPECT_EQ(completions, 2);
    t.kill(true); // already complete: nothing more to fire
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(t.alive());
}

TEST_F(TweenSystemTest, RewindStopsAtTheStartAndRestartReplaysWithTheDelay) {
    TweenHandle t = linear().setAutoKill(false).setDelay(0.25f);
    step(6); // 0.25 delay + 0.5
    EXPECT_FLOAT_EQ(value, 5.0f);
    t.rewind();
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_FALSE(t.isPlaying());
    // Rewinding also stops the tween: half a second passes and value stays at the start.
    step(4);
    EXPECT_FLOAT_EQ(value, 0.0f);

    t.restart();
    EXPECT_TRUE(t.isPlaying());
    step(2);
    EXPECT_FLOAT_EQ(value, 0.0f) << "the delay runs again";
    // The first two frames went to the delay; these two move the tween by 0.25 s, to 2.5.
    step(2);
    EXPECT_FLOAT_EQ(value, 2.5f);

    t.pause();
    step(4);
    EXPECT_FLOAT_EQ(value, 2.5f);
    // Goes on from 2.5 without repeating the delay, so two frames are enough to reach 5.
    t.play();
    step(2);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(TweenSystemTest, ChangeEndValueKeepsTheDurationOrRestarts) {
    TweenHandle t = linear();
    step(4);
    // The time spent is kept and the range replaced: half of 0 to 20 is 10, written without
    // waiting for a frame. The tween still ends after its original second.
    t.changeEndValue(20.0);
    EXPECT_FLOAT_EQ(value, 10.0f) << "half way to the new end at once";
    step(4);
    EXPECT_FLOAT_EQ(value, 20.0f);
    EXPECT_FALSE(t.alive());

    TweenHandle u = linear();
    step(4);
    // The second argument starts the tween over from 0 with its full duration, so four frames
    // later it is half way to 30.
    u.changeEndValue(30.0, true);
    EXPECT_FLOAT_EQ(value, 0.0f);
    step(4);
    EXPECT_FLOAT_EQ(value, 15.0f);
    EXPECT_FLOAT_EQ(u.duration(), 1.0f);
}

TEST_F(TweenSystemTest, IntegerTweenRoundsHalvesToEven) {
    std::vector<int> shown;
    int animated = 0;
    TweenHandle t = tweens.intTo([&] { return animated; }, [&](int v) { animated = v; }, 5, 1.0f)
                        .setEase(Ease::Linear)
                        .onUpdate([&] { shown.push_back(animated); });
    // Eight frames take 0.625 each. The fourth lands exactly on 2.5, which goes to the even 2
    // where rounding up would show 3. Values follow from the time and not from the last rounded
    // number, so rounding errors don't add up.
    step(8);
    // 0.625, 1.25, 1.875, 2.5, 3.125, 3.75, 4.375, 5
    EXPECT_EQ(shown, (std::vector<int>{1, 1, 2, 2, 3, 4, 4, 5}));
    EXPECT_FALSE(t.alive());

    // A counting label whose end changes while it counts.
    TweenHandle count = tweens.intFromTo([&](int v) { animated = v; }, 0, 100, 1.0f).setEase(Ease::Linear);
    step(4);
    EXPECT_EQ(animated, 50);
    // 50 of 100 becomes 500 of 1000 at once, so a label jumps to its share of the new end and then
    // counts on.
    count.changeEndValue(1000);
    EXPECT_EQ(animated, 500);
    step(4);
    EXPECT_EQ(animated, 1000);
}

TEST_F(TweenSystemTest, DestroyedTargetKillsTheTweenSilently) {
    SceneObject* holder = runtime.createObject("holder");
    int completions = 0;
    // This tween writes to the fixture and is tied to holder through setTarget alone, while the
    // move tween below is tied to the object whose transform it moves.
    TweenHandle t = linear().setTarget(holder).onComplete([&] { ++completions; });
    SceneObject* moved = runtime.createObject("moved");
    TweenHandle m = tweens.move(moved->transform(), glm::vec3(5.0f), 1.0f).onComplete([&] { ++completions; });
    step(2);
    runtime.destroy(holder);
    runtime.destroy(moved);
    step(1); // destroyed at the end of this frame, after the tween update
    // Read after the frame in which the targets were destroyed, because the tween still wrote its
    // value in that frame.
    const float last = value;
    EXPECT_FALSE(t.alive());
    EXPECT_FALSE(m.alive());
    EXPECT_FALSE(t.isPlaying());
    // On a killed tween these calls do nothing: completing must neither write 10 nor fire the
    // callback, and restarting must not bring the tween back.
    t.complete();
    m.restart();
    step(8);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(value, last);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenSystemTest, PlayingTweensAreFoundByIdAndKilledByIdOrTarget) {
    constexpr long long kPanel = 3333333;
    // Hides the fixture's member of the same name; here owner is a scene object.
    SceneObject* owner = runtime.createObject("owner");
    TweenHandle a = linear().setId(kPanel);
    TweenHandle b = linear().setId(kPanel).setTarget(owner);
    TweenHandle c = linear(2.0f).setId("hud");
    TweenHandle d = linear(2.0f);
    EXPECT_TRUE(tweens.isTweening(kPanel));
    EXPECT_EQ(tweens.playingCount(kPanel), 2);
    EXPECT_EQ(tweens.playingCount("hud"), 1);
    EXPECT_FALSE(tweens.isTweening(42));
    EXPECT_FALSE(tweens.isTweening("hud2"));

    a.pause();
    EXPECT_EQ(tweens.playingCount(kPanel), 1) << "a paused tween does not play";
    // One second completes b, while c and d, at two seconds, are half way.
    step(8);
    EXPECT_FALSE(tweens.isTweening(kPanel)) << "b completed, a is paused";
    EXPECT_EQ(tweens.playingCount("hud"), 1);

    // Killing by id reaches paused tweens too. The one counted is a, since b was removed when it
    // completed.
    EXPECT_EQ(tweens.killAll(kPanel), 1);
    EXPECT_FALSE(a.alive());
    TweenHandle e = linear().setTarget(owner);
    // Setting a null target removes the link to the object, so f has to be found through the
    // transform it scales.
    TweenHandle f =
        tweens.scale(owner->transform(), glm::vec3(2.0f), 1.0f).setTarget(static_cast<SceneObject*>(nullptr));
    EXPECT_EQ(tweens.killAllOf(owner), 2) << "linked tweens and tweens of its transform";
    EXPECT_FALSE(e.alive());
    EXPECT_FALSE(f.alive());
    EXPECT_TRUE(c.alive());
    EXPECT_TRUE(d.alive());
    EXPECT_EQ(tweens.playingCount(), 2);

    // Tweens queried inside a completion callback: the finishing tween no longer plays.
    int playingSeen = -1;
    // One second later the callback runs and asks about its own id, which no other live tween has.
    linear().setId(kPanel).onComplete([&] { playingSeen = tweens.playingCount(kPanel); });
    step(8);
    EXPECT_EQ(playingSeen, 0);
}

TEST_F(TweenSystemTest, LoopsRestartOrYoyo) {
    float yoyo = 0.0f;
    // A yoyo loop is one pass in one direction, so two loops go out and back and end at 0.
    TweenHandle y = tweens.floatFromTo([&](float v) { yoyo = v; }, 0.0f, 10.0f, 1.0f)
                        .setEase(Ease::Linear)
                        .setLoops(2, LoopType::Yoyo);
    TweenHandle r = linear().setLoops(3);
    step(12);
    EXPECT_FLOAT_EQ(yoyo, 5.0f) << "on its way back";
    EXPECT_FLOAT_EQ(value, 5.0f) << "second loop, half way";
    EXPECT_EQ(r.completedLoops(), 1);
    step(4);
    EXPECT_FLOAT_EQ(yoyo, 0.0f);
    EXPECT_FALSE(y.alive());
    // Brings r to 24 frames, the three seconds its three loops take.
    step(8);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_FALSE(r.alive());

    TweenHandle forever = linear().setLoops(-1, LoopType::Yoyo);
    step(8 * 41 + 4); // 41 loops and a half: going back
    EXPECT_TRUE(forever.isPlaying());
    // Half way is 5 in both directions, so this alone doesn't show which way the tween is going.
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_EQ(forever.completedLoops(), 41);
    EXPECT_FLOAT_EQ(forever.progress(), 0.5f);
    // Three quarters through the loop: going back gives 10 - 7.5 = 2.5, where a forward loop would
    // show 7.5.
    step(2);
    EXPECT_FLOAT_EQ(value, 2.5f);
}

TEST_F(TweenSystemTest, SlotsAreRecycledAndOldHandlesStayAbsent) {
    TweenHandle first = linear();
    first.kill();
    EXPECT_FALSE(first.alive());
    // Taken after the kill and before the next tween, so a system that added a slot instead of
    // reusing the free one would show a larger number.
    const size_t capacity = tweens.capacity();
    float other = 0.0f;
    TweenHandle second = tweens.floatFromTo([&](float v) { other = v; }, 0.0f, 1.0f, 1.0f).setAutoKill(false);
    EXPECT_EQ(tweens.capacity(), capacity) << "the killed slot is reused";
    EXPECT_TRUE(second.alive());
    EXPECT_FALSE(first.alive());
    // Both handles have referred to the same slot, so comparing slots alone would call them equal
    // and let calls on first reach second's tween.
    EXPECT_FALSE(first == second);
    first.complete(); // must not touch the tween now living in that slot
    first.pause();
    EXPECT_TRUE(second.isPlaying());
    EXPECT_FALSE(second.isComplete());

    // Each of these tweens lasts exactly one frame, so 200 of them in a row need hardly more slots
    // than are in use at one time.
    for (int i = 0; i < 200; ++i) {
        linear(0.125f);
        step(1);
    }
    EXPECT_LE(tweens.capacity(), capacity + 2);
}

TEST_F(TweenSystemTest, CallbacksMayKillRestartOrCreateTweens) {
    // A tween that kills itself from its own update.
    TweenHandle self;
    int updates = 0;
    // The lambda captures self by reference, and self is assigned before the first frame runs, so
    // the callback sees the finished handle. The kill arrives while the system is updating this
    // very tween, which must then get no further updates.
    self = linear().onUpdate([&] {
        ++updates;
        self.kill();
    });
    step(3);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(self.alive());

    // A tween that restarts itself when it completes stays alive despite autoKill.
    int rounds = 0;
    TweenHandle looping;
    // A round is two frames. The callback runs before autoKill takes effect, so a restart made
    // inside it keeps the tween. Rounds 1 and 2 restart it and round 3 lets it go, after six
    // frames in all.
    looping = linear(0.25f).onComplete([&] {
        if (++rounds < 3) {
            looping.restart();
        }
    });
    step(2);
    EXPECT_TRUE(looping.alive());
    step(4);
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(looping.alive());

    // A tween created in a completion callback first moves in the next frame.
    float next = -1.0f;
    TweenHandle spawned;
    linear(0.125f).onComplete([&] {
        spawned = tweens.floatFromTo([&](float v) { next = v; }, 0.0f, 1.0f, 1.0f).setEase(Ease::Linear);
    });
    step(1);
    EXPECT_TRUE(spawned.alive());
    EXPECT_FLOAT_EQ(next, -1.0f);
    step(1);
    // One frame of 1/8 s, with no time carried over from the frame that created the tween.
    EXPECT_FLOAT_EQ(next, 0.125f);
}

TEST_F(TweenSystemTest, TransformTweensMoveScaleAndTurnTheirObject) {
    SceneObject* parent = runtime.createObject("parent");
    parent->transform().setPosition({10.0f, 0.0f, 0.0f});
    SceneObject* child = runtime.createObject("child", &parent->transform());
    child->transform().setLocalPosition({1.0f, 0.0f, 0.0f});
    // Tweens run in creation order: the parent turns first, then the child is placed in the world.
    tweens.rotateLocal(parent->transform(), {0.0f, 360.0f, 0.0f}, 2.0f).setEase(Ease::Linear);
    tweens.move(child->transform(), {0.0f, 4.0f, 0.0f}, 1.0f).setEase(Ease::Linear);
    SceneObject* other = runtime.createObject("other", &parent->transform());
    tweens.moveLocal(other->transform(), {0.0f, 0.0f, 8.0f}, 1.0f).setEase(Ease::Linear);
    tweens.scale(other->transform(), glm::vec3(3.0f), 1.0f).setEase(Ease::Linear);
    step(4);
    // Half way: z from 0 to 8 is 4, and the scale from 1 to 3 is 2.
    EXPECT_NEAR(other->transform().localPosition().z, 4.0f, 1e-5f);
    EXPECT_NEAR(other->transform().localScale().x, 2.0f, 1e-5f);
    step(4);
    // World position reached although the parent turned half a turn meanwhile.
    const glm::vec3 p = child->transform().position();
    // The parent sits at x = 10 and has turned, so a target converted to local space once, at the
    // start, would have swung round with it. The world position has to be applied against the
    // parent as it is now.
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.y, 4.0f, 1e-4f);
    // 0 and 360 degrees are the same orientation, so blending between the two orientations would
    // not turn at all; the angle itself must be tweened to get 180 degrees here.
    EXPECT_NEAR(parent->transform().forward().z, -1.0f, 1e-4f) << "half of a full turn";
    EXPECT_NEAR(other->transform().localPosition().z, 8.0f, 1e-5f);
}

TEST_F(TweenSystemTest, PulseAndPunchReturnToTheStartScale) {
    SceneObject* pulsed = runtime.createObject("pulsed");
    SceneObject* punched = runtime.createObject("punched");
    punched->transform().setLocalScale(glm::vec3(2.0f));
    // The pulse amount is added to the start scale: 1 goes up to 1.5 and back to 1.
    tweens.pulseScale(pulsed->transform(), glm::vec3(0.5f), 1.0f).setEase(Ease::Linear);
    // A punch of 1 on a start scale of 2 may reach 3 at most. With an elasticity of 0.5 it may
    // fall to 2 - 0.5 = 1.5 on the other side.
    tweens.punchScale(punched->transform(), glm::vec3(1.0f), 1.0f, 3, 0.5f).setEase(Ease::Linear);
    float punchMax = 0.0f;
    float punchMin = 10.0f;
    for (int i = 0; i < 64; ++i) {
        // 1/64 is exact in binary too, so 64 frames make one second and i == 31, the 32nd frame,
        // is exactly half. The finer steps catch swings that frames of 1/8 s could miss.
        runtime.frame(1.0f / 64.0f);
        punchMax = std::max(punchMax, punched->transform().localScale().x);
        punchMin = std::min(punchMin, punched->transform().localScale().x);
        if (i == 31) {
            EXPECT_FLOAT_EQ(pulsed->transform().localScale().y, 1.5f) << "peak at half time";
        }
    }
    // Exact equality on purpose: an end that was off by a rounding error would let the scale creep
    // when effects are repeated.
    EXPECT_EQ(pulsed->transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(punched->transform().localScale(), glm::vec3(2.0f));
    EXPECT_GT(punchMax, 2.5f);
    EXPECT_LE(punchMax, 3.0f);
    EXPECT_LT(punchMin, 2.0f);
    EXPECT_GE(punchMin, 1.5f) << "swings past the start are scaled by the elasticity";
}

TEST_F(TweenSystemTest, AlphaStaysWithinZeroAndOneUnderOvershootingEases) {
    FakeImage* image = runtime.createObject("image")->addComponent<FakeImage>();
    image->a = 0.0f;
    // OutBack runs past its end before it settles, so an unclamped alpha would go above 1.
    TweenHandle t = tweens.fade(*image, 1.0f, 1.0f).setEase(Ease::OutBack);
    bool reachedOneEarly = false;
    for (int i = 0; i < 8; ++i) {
        step(1);
        EXPECT_GE(image->a, 0.0f);
        EXPECT_LE(image->a, 1.0f);
        // The last frame is left out because 1 is the normal end there.
        reachedOneEarly = reachedOneEarly || (i < 7 && image->a == 1.0f);
    }
    EXPECT_TRUE(reachedOneEarly) << "the overshoot is clamped, not scaled";
    EXPECT_FLOAT_EQ(image->a, 1.0f);

    // Linked to the component: destroying it kills the tween.
    TweenHandle u = tweens.fade(*image, 0.0f, 1.0f);
    // Destroys the component and not its object. The destruction takes effect by the end of the
    // next frame, hence the step before the check.
    runtime.destroy(image);
    step(1);
    EXPECT_FALSE(u.alive());

    engine::LogCapture log;
    auto* plain = runtime.createObject("plain")->addComponent<engine::Component>();
    EXPECT_FALSE(tweens.fade(*plain, 0.0f, 1.0f).alive());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "without an alpha"));
}

TEST_F(TweenSystemTest, VectorTweensWriteThroughTheirSetter) {
    glm::vec2 anchored(50.0f, 7.0f);
    TweenHandle close = tweens
                            .vec2To([&] { return anchored; }, [&](const glm::vec2& v) { anchored = v; },
                                    {-200.0f, 7.0f}, 0.5f)
                            .setEase(Ease::InBack)
                            .setAutoKill(false);
    // Completed before a single frame has run, yet the start must still be read through the
    // getter: the restart at the end of this test goes back to it.
    close.complete();
    EXPECT_EQ(anchored, glm::vec2(-200.0f, 7.0f));
    TweenHandle open =
        tweens.vec2FromTo([&](const glm::vec2& v) { anchored = v; }, {-200.0f, 7.0f}, {50.0f, 7.0f}, 0.5f)
            .setEase(Ease::Linear)
            .setAutoKill(false);
    open.restart();
    step(2);
    // Two frames are half of 0.5 s: -200 + 125 = -75.
    EXPECT_FLOAT_EQ(anchored.x, -75.0f);
    // anchored.x is -75 by now, but the tween goes back to the 50 it read on its first run and
    // writes it without waiting for a frame.
    close.restart();
    EXPECT_FLOAT_EQ(anchored.x, 50.0f) << "close starts from where it first started";
}

// Every value tween is refused without its setter, and a "...To" one also without its getter,
// each saying which kind of tween it is.
TEST_F(TweenSystemTest, ValueTweensWithoutTheirAccessorsAreRefused) {
    const auto f = [](float) {};
    const auto i = [](int) {};
    const auto v2 = [](const glm::vec2&) {};
    const auto v3 = [](const glm::vec3&) {};
    // create delays the call until the loop runs it with a log capture in place; calling while the
    // table is built would lose the message.
    const struct {
        const char* name;
        std::function<TweenHandle(TweenSystem&)> create;
        const char* message;
    } cases[] = {
        {"floatTo without getter", [&](TweenSystem& t) { return t.floatTo(nullptr, f, 1.0f, 1.0f); },
         "A float tween needs a getter and a setter; none was created"},
        {"floatTo without setter",
         [&](TweenSystem& t) { return t.floatTo([] { return 0.0f; }, nullptr, 1.0f, 1.0f); },
         "A float tween needs a getter and a setter; none was created"},
        {"intTo", [&](TweenSystem& t) { return t.intTo(nullptr, i, 1, 1.0f); },
         "An integer tween needs a getter and a setter; none was created"},
        {"intFromTo", [&](TweenSystem& t) { return t.intFromTo(nullptr, 0, 1, 1.0f); },
         "An integer tween needs a setter; none was created"},
        {"vec2To", [&](TweenSystem& t) { return t.vec2To(nullptr, v2, {}, 1.0f); },
         "A vector tween needs a getter and a setter; none was created"},
        {"vec2FromTo", [&](TweenSystem& t) { return t.vec2FromTo(nullptr, {}, {}, 1.0f); },
         "A vector tween needs a setter; none was created"},
        {"vec3To", [&](TweenSystem& t) { return t.vec3To(nullptr, v3, {}, 1.0f); },
         "A vector tween needs a getter and a setter; none was created"},
        {"vec3FromTo", [&](TweenSystem& t) { return t.vec3FromTo(nullptr, {}, {}, 1.0f); },
         "A vector tween needs a setter; none was created"},
        {"alpha", [&](TweenSystem& t) { return t.alpha(nullptr, f, 1.0f, 1.0f); },
         "An alpha tween needs a getter and a setter; none was created"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so that a message from an earlier case can't satisfy this
        // one; several cases expect the same text.
        engine::LogCapture log;
        EXPECT_FALSE(c.create(tweens).alive()) << c.name;
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.message)) << c.name;
    }
    // A refused tween must not take up a slot as an active one.
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenSystemTest, BadInputIsRefusedWithAMessage) {
    engine::LogCapture log;
    TweenHandle none = tweens.floatFromTo(nullptr, 0.0f, 1.0f, 1.0f);
    EXPECT_FALSE(none.alive());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "needs a setter"));
    // A refused creation returns a handle that refers to no tween. Calls on it, chained ones
    // included, have no effect, so callers can configure a tween without checking it first.
    none.restart();
    none.setEase(Ease::InQuad).setDelay(1.0f).changeEndValue(3.0);
    EXPECT_FALSE(none.isPlaying());
    EXPECT_EQ(none.progress(), 0.0f);

    // A negative duration brings a warning but not a refusal: the tween is created, and one frame
    // takes it to its end value and removes it.
    TweenHandle negative = linear(-1.0f);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "is not valid"));
    step(1);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_FALSE(negative.alive());

    TweenHandle t = linear();
    // A float tween has one component, so vectors of two or three can't serve as its start or end
    // and are ignored with a warning.
    t.changeEndValue(glm::vec3(1.0f));
    t.setFrom(glm::vec2(1.0f));
    // -1 stands for looping without end, so being negative is not enough to make a count invalid;
    // -5 is.
    t.setLoops(-5);
    t.setDelay(-2.0f);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "3-component end value doesn't fit"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "2-component start value doesn't fit"));
    EXPECT_TRUE(log.contains("loop count of -5"));
    step(4);
    // Half way from 0 to 10 after four frames, so neither the start, the end nor the delay was
    // changed.
    EXPECT_FLOAT_EQ(value, 5.0f) << "the tween is unchanged";
}

TEST_F(TweenSystemTest, HandlesOutliveTheirRuntime) {
    TweenHandle t = linear();
    // runtime and tweens dangle from here on, so the test goes on through t alone. The handle has
    // to notice that its system is gone without reaching into it.
    owner.reset();
    EXPECT_FALSE(t.alive());
    t.restart();
    t.kill();
    EXPECT_FALSE(t.isPlaying());
}

TEST_F(TweenSystemTest, FacadeUsesTheCurrentRuntime) {
    // No system is passed in; the counts below show that the facade reached the same TweenSystem
    // the fixture holds.
    TweenHandle t =
        engine::Tweens::floatFromTo([this](float v) { value = v; }, 0.0f, 1.0f, 1.0f).setId("facade");
    EXPECT_TRUE(engine::Tweens::isTweening("facade"));
    EXPECT_EQ(tweens.playingCount("facade"), 1);
    EXPECT_EQ(engine::Tweens::killAll("facade"), 1);
    EXPECT_FALSE(t.alive());
}

} // namespace
