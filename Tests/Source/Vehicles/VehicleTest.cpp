/*
 * Runs a complete car through whole engine frames and checks what the modules, sounds, lights,
 * wheels and road edge do together. Input goes in through the fixture and is copied to the car
 * during a frame, and the gearbox reads the speed shown in the previous frame, so several tests
 * run two frames before they look at a result. The modules run in a fixed order within a frame,
 * tilt first and gearbox last, and some expected values depend on that order. Tests also write
 * speed, position or race flags directly to reach a state without driving there.
 */
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Input/InputState.h"
#include "Engine/Physics/Rigidbody.h"
#include "Source/DataControl/Constants.h"
#include "Source/Vehicles/CarLights.h"
#include "Source/Vehicles/Effects/SkidMarks.h"
#include "Source/Vehicles/Modules/GearboxModule.h"
#include "Source/Vehicles/Modules/SpeedModule.h"
#include "Source/Vehicles/WheelObject.h"
#include "Tests/Source/Vehicles/CarFixture.h"

#include <gtest/gtest.h>

using namespace velkora;
using velkora::test::CarFixture;

namespace {

constexpr float kDt = CarFixture::kDt;

// Brings the yaw into a signed range around 0, so that 350 degrees reads as -10 and a left turn
// compares as a negative number.
float yawOf(const engine::Transform& t) {
    return engine::math::deltaAngle(0.0f, t.eulerAngles().y);
}

TEST(VehicleTest, StartSetsUpTheCarAndAnnouncesIt) {
    CarFixture::Options o;
    // Leaves the fixture one frame short of the car's start, so the flare template can be
    // registered and named before the start uses it.
    o.framesAtStart = 1;
    CarFixture f(o);
    f.runtime.registerTemplate("TestBrakeFlare",
                               [](engine::Runtime& rt) { return rt.createObject("flare"); });
    f.race->brakeFlareTemplate = "TestBrakeFlare";
    f.race->setIsGameOn(false); // only the car's start runs in the next frame
    f.frames(1);

    Vehicle* car = f.car();
    ASSERT_NE(car, nullptr);
    // The race must refer to this very object, not just to some car.
    EXPECT_EQ(f.race->playerCarReference.get(), car);
    EXPECT_FLOAT_EQ(car->RawDrivingSpeed(), 6.8181815f);
    EXPECT_EQ(car->sceneObject().tag(), Constants::TAG_PLAYER);
    EXPECT_EQ(car->sceneObject().layer(), Constants::LAYER_PLAYER_NUM);
    // The size is asserted first because the loop below indexes five entries.
    ASSERT_EQ(car->modules.size(), 5u);
    // This is the update order and other tests lean on it. Tilt before speed lets the frame that
    // ends a gear change accelerate again, and motion before speed makes the wheels spin with the
    // speed from before the frame's gain.
    const IModule* order[] = {car->tiltModule, car->motionModule, car->speedModule, car->handlingModule,
                              car->gearboxModule};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(car->modules[i], order[i]) << i;
    }
    auto* body = car->getComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass(), 0.1f);
    EXPECT_FALSE(body->useGravity());
    // Position X is the one freedom left to physics; height, forward position and all rotation are
    // locked.
    EXPECT_EQ(body->constraints(), engine::Constraints::FreezePositionY |
                                       engine::Constraints::FreezePositionZ |
                                       engine::Constraints::FreezeRotation);
    ASSERT_NE(car->carLights, nullptr);
    // Each stop light carries exactly one flare, made from the template named above.
    for (engine::Transform* light : car->carLights->carStopLights->transform().children()) {
        ASSERT_EQ(light->childCount(), 1) << light->sceneObject().name();
        EXPECT_EQ(light->getChild(0)->localPosition(), Vehicle::kBrakeFlareOffset);
    }
    EXPECT_TRUE(car->carAudio.engineSource->loop()) << "seamless loop";
    EXPECT_TRUE(car->carAudio.skidSource->loop());
    EXPECT_FALSE(car->carAudio.gearBoxSource->loop());
    EXPECT_FLOAT_EQ(car->carAudio.gearBoxSource->maxDistance(), 40.0f);
}

TEST(VehicleTest, UpShiftFreezesAccelerationDownShiftDoesNot) {
    CarFixture f; // gears end at 7.33, 22, 44, 73.33, 110 (shown); the car starts at 15 in gear 1
    Vehicle& car = *f.car();
    EXPECT_EQ(car.CurrentRawGear(), 0);
    // The car starts at 15 shown and gear 1 ends at 7.33, so the first frame already shifts up.
    f.frames(1); // the shown speed of the last frame is past the end of gear 1
    ASSERT_EQ(car.CurrentRealGear(), 2);
    ASSERT_TRUE(car.IsChangingGear());
    const float frozen = car.RawDrivingSpeed();
    int frames = 0;
    // The frame limit turns a gear change that does not end into a failed check below instead of
    // an endless loop.
    while (car.IsChangingGear() && frames < 100) {
        EXPECT_FLOAT_EQ(car.RawDrivingSpeed(), frozen) << "no gain while the gear changes, frame " << frames;
        f.frames(1);
        ++frames;
    }
    // The length comes from the tilt module: its dip takes about 0.7 s, and the end of the dip
    // clears the gear-change flag.
    EXPECT_NEAR(frames * kDt, 0.7f, 0.05f);
    EXPECT_GT(car.RawDrivingSpeed(), frozen) << "the frame the change ends accelerates again";

    car.setRawDrivingSpeed(25.0f); // shown 55: gear 4
    // The first frame brings the new speed to the dashboard and the second lets the gearbox act on
    // it.
    f.frames(2);
    ASSERT_EQ(car.CurrentRealGear(), 4);
    // Lets the up-shift finish, so that a flag found set after the down-shift could not be left
    // over from it.
    while (car.IsChangingGear()) {
        f.frames(1);
    }
    car.setRawDrivingSpeed(12.0f); // shown 26.4: gear 3, a down-shift
    f.frames(2);
    ASSERT_EQ(car.CurrentRealGear(), 3);
    EXPECT_FALSE(car.IsChangingGear()) << "down-shifts start no gear change";
    const float v = car.RawDrivingSpeed();
    f.frames(1);
    EXPECT_GT(car.RawDrivingSpeed(), v);
}

TEST(VehicleTest, EngineSoundStartsWithTheFirstUpShift) {
    CarFixture f;
    // Sounds are looked at through a reference, so the checks below see the state after each
    // frame.
    const CarAudio& audio = f.car()->carAudio;
    EXPECT_EQ(f.car()->CurrentRawGear(), 0);
    EXPECT_FALSE(audio.engineSource->isPlaying()) << "silent in gear 1";
    f.frames(1);
    ASSERT_EQ(f.car()->CurrentRawGear(), 1);
    EXPECT_TRUE(audio.engineSource->isPlaying());
    EXPECT_TRUE(audio.gearBoxSource->isPlaying()) << "the shift sound plays with the gear change";
    // pitch = shown speed / (end of gear 2 - end of gear 1) x 0.4 + 0.1
    const float expected = f.car()->RealDrivingSpeed() / (22.0f - 22.0f / 3.0f) * 0.4f + 0.1f;
    // At 15 shown the formula gives 15 / 14.667 x 0.4 + 0.1 = 0.509. The speed is read after the
    // frame, so it includes that frame's gain.
    EXPECT_NEAR(audio.engineSource->pitch(), expected, 1e-4f);
}

TEST(VehicleTest, SoundsPlayAtTwiceTheEffectsVolume) {
    const std::pair<float, float> cases[] = {{0.5f, 1.0f}, {0.25f, 0.5f}, {0.0f, 0.0f}};
    for (auto [effects, expected] : cases) {
        CarFixture f;
        // Changed after the car has started: the next frame must pick up the new setting, and half
        // volume already gives the sources 1.0.
        f.settings.soundEffectsVolume = effects;
        f.frames(1);
        const CarAudio& a = f.car()->carAudio;
        for (engine::AudioSource* s : {a.engineSource, a.nitroSource, a.gearBoxSource, a.skidSource}) {
            EXPECT_FLOAT_EQ(s->volume(), expected) << "effects volume " << effects;
        }
    }
}

TEST(VehicleTest, SkidSoundLoopsWhileEitherSideSlips) {
    CarFixture f;
    Vehicle& car = *f.car();
    engine::AudioSource& skid = *car.carAudio.skidSource;
    struct Step {
        // The slip events are static members of SkidMarks, so a plain pointer is enough and they
        // can be raised without a skid mark object.
        onSlip* event;
        bool value;
        bool isDead;
        bool playing;
    };
    // The steps build on each other, as the car remembers each side until its end event. In the
    // fifth step the right side slips while isDead is set, and in the last one the sound comes
    // back once isDead is cleared.
    const Step steps[] = {
        {&SkidMarks::onSlipLeftBegin, true, false, true},  {&SkidMarks::onSlipRightBegin, true, false, true},
        {&SkidMarks::onSlipLeftEnd, false, false, true}, // the right side still slips
        {&SkidMarks::onSlipRightEnd, false, false, false}, {&SkidMarks::onSlipRightBegin, true, true, false},
        {&SkidMarks::onSlipRightBegin, true, false, true},
    };
    for (const Step& s : steps) {
        s.event->raise(s.value);
        f.race->isDead = s.isDead;
        f.frames(1);
        // Being dead mutes the sound but not the slip state, so the dead step expects slipping
        // without sound.
        EXPECT_EQ(car.IsSlipping(), s.playing || s.isDead);
        EXPECT_EQ(skid.isPlaying(), s.playing);
    }
}

TEST(VehicleTest, RoadEdgeIsAWall) {
    struct Case {
        float edge; // < 0: no tile has reported an edge
        float x;
        float clampedX;
        bool bumper;
    };
    // Touching the edge counts as a hit: x = 3.5 is left where it is but still sets the bumper
    // flag, while 3.4 does not.
    const Case cases[] = {
        {3.5f, 3.6f, 3.5f, true}, {3.5f, -3.6f, -3.5f, true}, {3.5f, 3.4f, 3.4f, false},
        {3.5f, 3.5f, 3.5f, true}, {-1.0f, 1.0f, 0.0f, true}, // held at 0 before the first edge
    };
    for (const Case& c : cases) {
        CarFixture::Options o;
        o.edge = c.edge;
        CarFixture f(o);
        Vehicle& car = *f.car();
        const glm::vec3 p = car.transform().position();
        // Moves the car sideways only, so the later y and z checks show that the clamp touches x
        // alone and that driving does not advance the car along z.
        car.transform().setPosition(glm::vec3(c.x, p.y, p.z));
        f.frames(1);
        EXPECT_FLOAT_EQ(car.transform().position().x, c.clampedX) << c.edge << " " << c.x;
        EXPECT_EQ(car.WasBumperHit(), c.bumper) << c.edge << " " << c.x;
        EXPECT_FLOAT_EQ(car.transform().position().y, p.y);
        EXPECT_FLOAT_EQ(car.transform().position().z, p.z);
    }
}

TEST(VehicleTest, FatalCrashSlidesBackUntilRevived) {
    CarFixture f;
    Vehicle& car = *f.car();
    // Gas, steering and nitro together, so that the crash has two running sounds to stop and a
    // turned nose to straighten.
    f.drive(1.0f, 0.5f);
    f.race->nitroOn = true;
    f.seconds(0.5f);
    ASSERT_TRUE(car.carAudio.engineSource->isPlaying());
    ASSERT_TRUE(car.carAudio.nitroSource->isPlaying());
    ASSERT_GT(std::fabs(yawOf(car.transform())), 1.0f) << "steering turned the nose";

    car.initializeHitAccident(5.0f);
    // Taken after the hit, as the value that has to stand still during the slide.
    const float speed = car.RawDrivingSpeed();
    const float z = car.transform().position().z;
    f.seconds(1.0f);
    // The push given to the crash is added to a base of 3, so 5 gives 8 units in one second. The
    // extra half second below adds 4, which makes 12.
    EXPECT_NEAR(car.transform().position().z, z - 8.0f, 1e-3f) << "3 + 5 units per second backwards";
    // A dot product of 1 with the identity means that the crash has also removed the yaw from
    // steering.
    EXPECT_NEAR(glm::dot(car.transform().rotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-6f) << "no rotation";
    EXPECT_FLOAT_EQ(car.RawDrivingSpeed(), speed) << "the modules stand still";
    EXPECT_FALSE(car.carAudio.engineSource->isPlaying());
    EXPECT_FALSE(car.carAudio.nitroSource->isPlaying());

    f.race->setIsGameOn(false);
    f.seconds(0.5f);
    EXPECT_NEAR(car.transform().position().z, z - 12.0f, 1e-3f) << "the slide goes on when the race stops";

    // The race is switched on again before the revive, so the following frame can show the modules
    // running.
    f.race->setIsGameOn(true);
    car.revive();
    EXPECT_TRUE(car.IsControllable());
    EXPECT_FLOAT_EQ(car.pushBackSpeed(), 0.0f);
    const float zRevived = car.transform().position().z;
    // Position z must hold while the raw speed changes: the slide has ended and control is back
    // with the modules.
    f.frames(1);
    EXPECT_FLOAT_EQ(car.transform().position().z, zRevived);
    EXPECT_NE(car.RawDrivingSpeed(), speed) << "the modules run again";
}

TEST(VehicleTest, BrakeLightsFollowBraking) {
    CarFixture f;
    Vehicle& car = *f.car();
    engine::SceneObject* lights = car.carLights->carStopLights;
    EXPECT_FALSE(lights->activeSelf());
    // Sets the flag and calls updateLights directly, so no frame passes between the two. The part
    // below goes the whole way from the drive input through the speed module.
    for (bool braking : {true, false, true}) {
        car.setIsBraking(braking);
        car.updateLights();
        EXPECT_EQ(lights->activeSelf(), braking) << "the same frame";
    }
    f.drive(-1.0f);
    f.frames(2);
    EXPECT_TRUE(car.IsBraking());
    EXPECT_TRUE(lights->activeSelf());
    f.drive(0.0f);
    f.frames(2);
    EXPECT_FALSE(lights->activeSelf());
}

TEST(VehicleTest, NitroBurnsToTopSpeedPlusFiveThenTheExcessDecays) {
    CarFixture::Options o;
    // The shake is played on the race camera, which the fixture adds on request.
    o.raceCamera = true;
    CarFixture f(o);
    Vehicle& car = *f.car();
    ASSERT_TRUE(f.race->nitroAvailable);
    f.drive(1.0f);
    auto& input = f.runtime.system<engine::InputState>();
    // The key is held for a single frame. The burn must then go on by itself with the key
    // released.
    input.feedKey(engine::Key::Space, true);
    f.frames(1);
    input.feedKey(engine::Key::Space, false);
    EXPECT_TRUE(f.race->nitroOn);
    EXPECT_FALSE(f.race->nitroAvailable);
    EXPECT_FLOAT_EQ(f.race->nitroCdTimer, 20.0f);
    // The shake (0.15 s) is replayed whenever it has finished: a frame that ends with it
    // complete is followed by one that plays it again.
    int replays = 0;
    // The extra frame inside the loop is counted in i as well, so the loop stays at about 300
    // frames whatever the number of replays.
    for (int i = 0; i < 300; ++i) {
        f.frames(1);
        if (!f.race->camtween.isPlaying()) {
            f.frames(1);
            ++i;
            ++replays;
            EXPECT_TRUE(f.race->camtween.isPlaying()) << "the camera shakes for the whole burn";
        }
    }
    EXPECT_GT(replays, 30);
    EXPECT_FLOAT_EQ(car.RawDrivingSpeed(), 55.0f) << "top speed 50 + 5";

    f.drive(0.0f);
    // Releasing the gas does not end the burn, so the test waits for the nitro to run out before
    // it measures the decay.
    while (f.race->nitroOn) {
        f.frames(1);
    }
    f.frames(1);
    // Per frame the excess shrinks by 5 x dt (and coasting takes 0.1 x dt).
    for (int i = 0; i < 5; ++i) {
        // The excess over the top speed of 50. With dt = 0.02 an excess of 4 becomes 4 x 0.9 -
        // 0.002 = 3.598.
        const float before = car.RawDrivingSpeed() - 50.0f;
        f.frames(1);
        EXPECT_NEAR(car.RawDrivingSpeed() - 50.0f, before * (1.0f - 5.0f * kDt) - 0.1f * kDt, 1e-4f);
    }
}

TEST(VehicleTest, WheelsSpinAndOnlyTheFrontOnesTurn) {
    CarFixture f;
    Vehicle& car = *f.car();
    f.drive(0.0f, 0.5f);
    f.frames(1); // the input is copied; the wheels turn with it from now on
    struct Wheel {
        WheelObject* wheel;
        bool front;
        bool left;
    };
    const Axle& front = car.carWheels.axles[0];
    const Axle& rear = car.carWheels.axles[1];
    const Wheel wheels[] = {{front.leftWheel, true, true},
                            {front.rightWheel, true, false},
                            {rear.leftWheel, false, true},
                            {rear.rightWheel, false, false}};
    // Rotations from before the measured frame, needed to isolate the turn of that one frame.
    glm::quat spinBefore[4];
    for (int i = 0; i < 4; ++i) {
        spinBefore[i] = wheels[i].wheel->transform().localRotation();
    }
    const float v = car.RawDrivingSpeed(); // the motion module runs before the speed module
    f.frames(1);
    // Degrees turned in one frame. Left wheels hang on a root rolled by 180 degrees, which flips
    // their x axis, so they need the opposite sign to roll the same way as the right ones.
    const float spin = kDt * v * 150.0f;
    for (int i = 0; i < 4; ++i) {
        const Wheel& w = wheels[i];
        // Removing the old rotation from the left leaves the step in the wheel's own axes.
        const glm::quat step = glm::inverse(spinBefore[i]) * w.wheel->transform().localRotation();
        const glm::quat expected = engine::Transform::fromEuler(glm::vec3(w.left ? spin : -spin, 0.0f, 0.0f));
        // The absolute value is needed because q and -q are the same rotation.
        EXPECT_NEAR(std::fabs(glm::dot(step, expected)), 1.0f, 1e-5f) << i;
        const float rootYaw = yawOf(*w.wheel->rootTransform);
        if (w.front) {
            EXPECT_NEAR(rootYaw, 20.0f * 0.5f, 1e-3f) << i << ": wheelTurnAngle x steer";
        } else {
            EXPECT_NEAR(rootYaw, yawOf(car.transform()), 1e-3f) << i << ": rear wheels never turn";
        }
        const float roll = w.wheel->rootTransform->eulerAngles().z;
        // Compared as a difference of angles, since a half turn may read as 180 or -180.
        EXPECT_NEAR(engine::math::deltaAngle(roll, w.left ? 180.0f : 0.0f), 0.0f, 1e-3f)
            << i << ": roll kept";
    }
}

TEST(WheelObjectTest, ReportsAMissingRoot) {
    CarFixture f;
    engine::LogCapture log;
    engine::SceneObject* o = f.runtime.createObject("LooseWheel");
    // No root is set on this wheel, and the error is expected by the end of its first frame.
    o->addComponent<WheelObject>();
    f.frames(1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Root transform is null"));
}

} // namespace
