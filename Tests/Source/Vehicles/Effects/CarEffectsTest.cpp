/*
 * Drives skid marks, speed trails and the smoke switch with written speeds, inputs and wheel
 * positions, then reads the line renderers, emitters and events they act on. Race data and frames
 * come from a RaceFixture where an effect needs them; the event and setup tests use a bare
 * Runtime. Skid and player events are static, so listeners must be removed before they die.
 * Components are wired inside a BuildScope, so their references are in place when their creation
 * step runs.
 */
#include "Engine/Core/Log.h"
#include "Engine/Effects/LineRenderer.h"
#include "Engine/Effects/ParticleEmitter.h"
#include "Source/InputControl/InputMaster.h"
#include "Source/Vehicles/Effects/SkidMarks.h"
#include "Source/Vehicles/Effects/SkidMarksObject.h"
#include "Source/Vehicles/Effects/SmokeSpeedChooser.h"
#include "Source/Vehicles/Effects/SpeedTrailObejct.h"
#include "Tests/Support/RaceFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace velkora;
using engine::SceneObject;
using velkora::test::RaceFixture;

namespace {

// An input master whose control record the test writes.
class HeldInput : public InputMaster {
protected:
    // Both overrides are empty, so no frame overwrites the control record that a test has written.
    void start() override {}
    void update() override {}
};

// The car's view of the slip events.
class SkidCar : public test::TestCar {
public:
    bool left() const { return slippingLeft_; }
    bool right() const { return slippingRight_; }
};

// Stores the value passed with each slip event in a list per event, so a comparison with a
// one-element list checks both the value and that the event was raised just once.
struct SlipLog {
    std::vector<bool> leftBegin, leftEnd, rightBegin, rightEnd;
    void lb(bool b) { leftBegin.push_back(b); }
    void le(bool b) { leftEnd.push_back(b); }
    void rb(bool b) { rightBegin.push_back(b); }
    void re(bool b) { rightEnd.push_back(b); }
};

// Sets up one mark per side under a common wheels object and listens to the four slip events.
// Tests move the wheels or write the input, advance frames, and then read the marks and the log.
class SkidMarksTest : public ::testing::Test {
protected:
    SkidMarksTest() {
        engine::Runtime::BuildScope scope(f.runtime);
        input = f.runtime.createObject("Input")->addComponent<HeldInput>();
        wheels = f.runtime.createObject("Wheels");
        for (SKID_SIDE side : {SKID_SIDE::LEFT, SKID_SIDE::RIGHT}) {
            // The marks are children of the wheels, so moving the parent shifts both by the same
            // amount.
            SceneObject* o = f.runtime.createObject(side == SKID_SIDE::LEFT ? "SkidLeft" : "SkidRight",
                                                    &wheels->transform());
            o->addComponent<engine::LineRenderer>();
            (side == SKID_SIDE::LEFT ? left : right) = o->addComponent<SkidMarksObject>();
            (side == SKID_SIDE::LEFT ? left : right)->skidMarkSide = side;
        }
        SkidMarks::onSlipLeftBegin.add(&slips, &SlipLog::lb);
        SkidMarks::onSlipLeftEnd.add(&slips, &SlipLog::le);
        SkidMarks::onSlipRightBegin.add(&slips, &SlipLog::rb);
        SkidMarks::onSlipRightEnd.add(&slips, &SlipLog::re);
    }
    ~SkidMarksTest() override {
        // The events are static and outlive this object, so each listener is removed with the same
        // object and method it was added with; otherwise a later raise would call into a dead log.
        SkidMarks::onSlipLeftBegin.remove(&slips, &SlipLog::lb);
        SkidMarks::onSlipLeftEnd.remove(&slips, &SlipLog::le);
        SkidMarks::onSlipRightBegin.remove(&slips, &SlipLog::rb);
        SkidMarks::onSlipRightEnd.remove(&slips, &SlipLog::re);
    }

    // Moves the wheels sideways by `dx` in each of `n` frames.
    void slide(float dx, int n) {
        // The move comes before the frame, so each frame sees a shift of exactly dx. A dx of 0
        // simply lets n frames pass.
        for (int i = 0; i < n; ++i) {
            glm::vec3 p = wheels->transform().position();
            p.x += dx;
            wheels->transform().setPosition(p);
            f.frames(1);
        }
    }
    bool shown(SkidMarksObject* o) const { return o->lineRenderer->enabled(); }

    RaceFixture f;
    HeldInput* input = nullptr;
    SceneObject* wheels = nullptr;
    SkidMarksObject* left = nullptr;
    SkidMarksObject* right = nullptr;
    SlipLog slips;
};

TEST_F(SkidMarksTest, SlideMarksWithTheOppositeSideAndSmallMovesMarkNothing) {
    f.gameData.tilesMoveSpeed = 30.0f;
    slide(0.0f, 2); // arms both marks
    struct Case {
        float dx; // per frame
        bool left, right;
    };
    // A move to +x marks the left side and a move to -x the right.
    const Case cases[] = {
        {0.2f, true, false}, {-0.2f, false, true}, {0.1f, false, false}, {-0.1f, false, false}};
    for (const Case& c : cases) {
        slide(c.dx, 3);
        EXPECT_EQ(shown(left), c.left) << c.dx;
        EXPECT_EQ(shown(right), c.right) << c.dx;
        // The offset change is -3 times the move: 0.2 gives -0.6 and leaves a mark, 0.1 gives -0.3
        // and does not, so the threshold lies between those sizes.
        EXPECT_FLOAT_EQ(left->skidMarks->offsetDelta, -3.0f * c.dx);
        // Ten still frames of 0.02 s make 0.2 s, longer than the 0.15 s hold, so no mark carries
        // over into the next case.
        slide(0.0f, 10); // the marks end and re-arm
        ASSERT_FALSE(shown(left));
        ASSERT_FALSE(shown(right));
    }
}

TEST_F(SkidMarksTest, BrakingMarksBothSidesAndTheyEndAfterPointFifteenSeconds) {
    slide(0.0f, 2);
    input->control.driveInput = -1.0f;
    // A single braking frame with no sideways move is enough to start both marks, each with one
    // begin event.
    slide(0.0f, 1);
    EXPECT_TRUE(shown(left));
    EXPECT_TRUE(shown(right));
    EXPECT_EQ(slips.leftBegin, std::vector<bool>{true});
    EXPECT_EQ(slips.rightBegin, std::vector<bool>{true});
    slide(0.0f, 20);
    input->control.driveInput = 0.0f;
    // The 0.15 s hold counts from the last braking frame, that frame included.
    slide(0.0f, 6);
    EXPECT_TRUE(shown(left)) << "held after the release";
    EXPECT_TRUE(slips.leftEnd.empty());
    // The last braking frame and the six after it make 7 * 0.02 = 0.14 s, still inside the hold;
    // this eighth frame reaches 0.16 s and ends both marks.
    slide(0.0f, 1);
    EXPECT_FALSE(shown(left));
    EXPECT_FALSE(shown(right));
    EXPECT_EQ(slips.leftEnd, std::vector<bool>{false});
    EXPECT_EQ(slips.rightEnd, std::vector<bool>{false});
}

TEST_F(SkidMarksTest, MarkGrowsFromNothingTowardsTheSpeedLength) {
    f.gameData.tilesMoveSpeed = 30.0f; // target length 10
    // The speed alone already asks for a length of 10, so the zero below shows that a hidden mark
    // does not grow in advance.
    slide(0.0f, 20);
    EXPECT_FLOAT_EQ(left->currentLength, 0.0f) << "hidden marks keep no length";
    input->control.driveInput = -1.0f;
    // Growth is gradual: one frame must add something but stay well short of 10, so a mark does
    // not appear at full length.
    slide(0.0f, 1);
    const float first = left->currentLength;
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 3.0f) << "a new mark starts near nothing";
    // Braking is still held, so the mark stays visible for these 2.4 s and its length closes in on
    // 10.
    slide(0.0f, 120);
    EXPECT_NEAR(left->currentLength, 10.0f, 0.05f);
    // Point 1 is the far end of the line and lies towards -z, so its z is the negative of the
    // length.
    EXPECT_FLOAT_EQ(left->lineRenderer->getPosition(1).z, -left->currentLength);
}

TEST(SkidMarksEventsTest, TheCarFollowsItsSlipEvents) {
    engine::Runtime runtime;
    SkidCar* car = nullptr;
    {
        // The car starts listening as this scope closes, since no frame runs before the first
        // event is raised.
        engine::Runtime::BuildScope scope(runtime);
        car = runtime.createObject("Car")->addComponent<SkidCar>();
    }
    engine::LogCapture log;
    SkidMarks::onSlipLeftBegin.raise(true);
    EXPECT_TRUE(car->left());
    SkidMarks::onSlipRightBegin.raise(true);
    // Ending the left slip must leave the right one alone, so the two flags are kept apart.
    SkidMarks::onSlipLeftEnd.raise(false);
    EXPECT_FALSE(car->left());
    EXPECT_TRUE(car->right());
    SkidMarks::onSlipRightEnd.raise(false);
    EXPECT_FALSE(car->right());
    // Shutdown takes the car off the static events. The car pointer must not be used after this,
    // and the raise below must neither reach it nor log anything.
    runtime.shutdown();
    SkidMarks::onSlipLeftBegin.raise(true); // nobody listens: silently skipped
    EXPECT_TRUE(log.lines().empty());
}

// ---- speed trails ----

class SpeedTrailTest : public ::testing::Test {
protected:
    SpeedTrailTest() {
        engine::Runtime::BuildScope scope(f.runtime);
        SceneObject* o = f.runtime.createObject("Trails");
        trail = o->addComponent<SpeedTrailObejct>();
        trail->extensionLength = 2.0f;
        // The list is filled before the scope closes, so the trail finds its two lines when it
        // sets itself up.
        for (const char* n : {"A", "B"}) {
            trail->trails.push_back(
                f.runtime.createObject(n, &o->transform())->addComponent<engine::LineRenderer>());
        }
    }
    // Each line has three points, 0 to 2, so point 2 is the far end; a trail that stretches gets a
    // negative z there.
    float reach(int line) const { return trail->trails[static_cast<std::size_t>(line)]->getPosition(2).z; }

    RaceFixture f;
    SpeedTrailObejct* trail = nullptr;
};

TEST_F(SpeedTrailTest, StaysCollapsedAtSixtyAndStretchesAbove) {
    f.gameData.tilesMoveSpeed = 40.0f;
    f.frames(5);
    // 40 raw is 88 shown, fast enough to stretch, so the zero here is due to the missing car.
    EXPECT_FLOAT_EQ(reach(0), 0.0f) << "nothing before the car is known";
    EXPECT_EQ(trail->trails[0]->positionCount(), 3);
    BasePlayerCar::onPlayerRef.raise(f.car); // the car announces itself after the trail exists
    ASSERT_EQ(trail->playerCarReference.get(), f.car);

    float raw = 60.0f / 2.2f; // the largest raw speed shown as 60 or less
    // The division is rounded, so the product may land just above 60. Stepping down one float at a
    // time finds a value that tests the limit itself.
    while (raw * 2.2f > 60.0f) {
        raw = std::nextafter(raw, 0.0f);
    }
    f.gameData.tilesMoveSpeed = raw;
    f.frames(30);
    EXPECT_NEAR(f.car->RealDrivingSpeed(), 60.0f, 1e-4f);
    EXPECT_FLOAT_EQ(reach(0), 0.0f);
    // 40 * 2.2 = 88 is above the limit of 60, so both lines must now stretch.
    f.gameData.tilesMoveSpeed = 40.0f; // 88 shown
    f.frames(60);
    EXPECT_LT(reach(0), 0.0f);
    EXPECT_LT(reach(1), 0.0f);
    EXPECT_FLOAT_EQ(trail->trails[0]->getPosition(0).z, 0.0f) << "point 0 stays at the car";
    // Point 1 of 2 sits halfway, so twice its z equals that of the end point.
    EXPECT_NEAR(trail->trails[1]->getPosition(1).z * 2.0f, reach(1), 1e-2f) << "in proportion to the index";
    // The end lies at stretch * extension length 2 * raw speed 40 * frame time 0.02, which is 1.6
    // times the stretch, towards -z.
    EXPECT_NEAR(reach(1), -(trail->stretch * 2.0f * 40.0f * 0.02f), 1e-3f);
}

TEST(SpeedTrailSetupTest, EmptyListIsReportedAndNoCarMeansNoWork) {
    engine::Runtime runtime;
    engine::LogCapture log;
    SpeedTrailObejct* trail = nullptr;
    {
        engine::Runtime::BuildScope scope(runtime);
        trail = runtime.createObject("Trails")->addComponent<SpeedTrailObejct>();
    }
    // Two frames run with neither lines nor a car; the empty list is reported and the stretch
    // stays at zero.
    runtime.frame(0.02f);
    runtime.frame(0.02f);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Trails objects list is empty | null"));
    EXPECT_FLOAT_EQ(trail->stretch, 0.0f);
    runtime.shutdown();
}

// ---- smoke switch ----

TEST(SmokeSpeedChooserTest, FastSmokeFromRawSpeedTwenty) {
    RaceFixture f;
    engine::ParticleEmitter* fast = nullptr;
    engine::ParticleEmitter* slow = nullptr;
    {
        engine::Runtime::BuildScope scope(f.runtime);
        SceneObject* o = f.runtime.createObject("Smoke");
        auto* chooser = o->addComponent<SmokeSpeedChooser>();
        // Each emitter is kept both in the chooser and in a local pointer, so the checks below
        // read the same objects that it switches.
        chooser->pfast = fast =
            f.runtime.createObject("Fast", &o->transform())->addComponent<engine::ParticleEmitter>();
        chooser->pslow = slow =
            f.runtime.createObject("Slow", &o->transform())->addComponent<engine::ParticleEmitter>();
    }
    // The limit applies to the raw speed, not the shown one, and 20 itself already counts as fast.
    // The order goes up, down and up again, so the switch is tested in both directions.
    const std::pair<float, bool> cases[] = {{19.9f, false}, {20.0f, true}, {0.0f, false}, {45.0f, true}};
    for (auto [raw, isFast] : cases) {
        f.gameData.tilesMoveSpeed = raw;
        // One frame is enough for the switch, and just one of the two emitters may be on after it.
        f.frames(1);
        EXPECT_EQ(fast->emissionEnabled(), isFast) << raw;
        EXPECT_EQ(slow->emissionEnabled(), !isFast) << raw;
    }
}

} // namespace
