/*
 * Checks how the player's car is put together from a catalogue and a chosen body, wheel set and
 * paint, and what stands in when a choice can't be found. CarFixture does the building in its
 * constructor, so a test fills in the options first and afterwards only reads the result. Tests
 * that expect log lines create their LogCapture before the fixture, since the messages come while
 * the car is built.
 */
#include "Content/Templates/Cars/CarTemplates.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Log.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Scene/MeshRenderer.h"
#include "Source/DataControl/Constants.h"
#include "Source/GarageSystem/GarageCar.h"
#include "Source/GarageSystem/GarageWheel.h"
#include "Source/Vehicles/WheelObject.h"
#include "Tests/Source/Vehicles/CarFixture.h"

#include <gtest/gtest.h>

using namespace velkora;
using velkora::test::CarFixture;
using velkora::test::CatalogueCar;

namespace {

// Takes the colour from the paint templates, so the expected value doesn't depend on the creator
// under test. An unknown name gives -1 in each channel, which can't be mistaken for the black that
// the creator uses when a paint is missing.
glm::vec4 paintColor(std::string_view name) {
    for (const PaintTemplateInfo& p : paintTemplates()) {
        if (p.templateName == name) {
            return p.color;
        }
    }
    return glm::vec4(-1.0f);
}

TEST(PlayerCreatorTest, BuildsTheChosenCarWithItsWheelsAndPaint) {
    CarFixture::Options o;
    CatalogueCar other;
    other.templateName = "CarSparrow";
    // Keeps the template name that a CatalogueCar starts with, which is the CarComet chosen below.
    CatalogueCar chosen;
    chosen.specs = CarSpecifications{60, 55, 50, true}; // the creator module says 40, 40, 40
    chosen.data.maxhitpoints = 130;
    // The chosen car comes second, so code that simply took the first entry would fail the checks
    // on specs and data.
    o.cars = {other, chosen};
    o.choice = VehicleCreatorModule("CarComet", "WheelTurbine", "PaintCrimson", 40, 40, 40);
    CarFixture f(o);

    engine::SceneObject* object = f.carObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->name(), "PlayerVehicle");
    EXPECT_EQ(object->transform().position(), glm::vec3(0.0f, f.gameData.yAxisSpawnOffset, 10.0f));
    EXPECT_EQ(object->tag(), Constants::TAG_PLAYER);
    EXPECT_EQ(object->layer(), Constants::LAYER_PLAYER_NUM);
    EXPECT_EQ(object->getComponent<GarageCar>(), nullptr) << "the garage behaviour is stripped";
    EXPECT_NE(object->getComponent<engine::Rigidbody>(), nullptr);
    EXPECT_NE(object->getComponent<engine::BoxCollider>(), nullptr);
    std::vector<engine::AudioSource*> sources;
    object->getComponents(sources);
    EXPECT_EQ(sources.size(), 7u);

    Vehicle* car = f.car();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->carSpecs, chosen.specs) << "the catalogue's levels, not the creator module's";
    EXPECT_EQ(car->carData, chosen.data);
    EXPECT_FLOAT_EQ(f.race->maxhitpoints, 130.0f);
    EXPECT_EQ(car->carBody.paintColor, paintColor("PaintCrimson"));
    ASSERT_NE(car->carBody.vehicleMesh, nullptr);
    EXPECT_EQ(car->carBody.vehicleMesh->material.colour, paintColor("PaintCrimson")) << "the body is painted";
    // Compares pointers: the painted mesh must be the renderer on the child named Body, not just
    // some mesh of the same colour.
    EXPECT_EQ(car->carBody.vehicleMesh,
              object->transform().find("Body")->sceneObject().getComponent<engine::MeshRenderer>());
    EXPECT_EQ(car->carBody.vehicleBodyTransform, object->transform().find("Body"));
    EXPECT_FLOAT_EQ(car->carWheels.wheelTurnAngle, f.gameData.wheelTurnAngle);
    EXPECT_FLOAT_EQ(car->carPhysics.forwardTiltAmount, f.gameData.forwardTiltAmount);
    EXPECT_FLOAT_EQ(car->carPhysics.sideTiltAmount, f.gameData.sideTiltAmount);
    EXPECT_EQ(f.creator->playerCarBody, "CarComet");
    EXPECT_EQ(f.creator->playerCarWheel, "WheelTurbine");

    // These names, the anchors, the creator's wheel transforms and axleWheels below share one
    // order, front left, front right, rear left, rear right, because the loop compares them all by
    // the same index.
    const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    const char* anchors[] = {"AnchorFL", "AnchorFR", "AnchorRL", "AnchorRR"};
    // These two size checks stop the test on failure, since the lines that follow index into both
    // lists.
    ASSERT_EQ(f.creator->wheelsTransforms.size(), 4u);
    ASSERT_EQ(car->carWheels.axles.size(), 2u);
    const Axle& front = car->carWheels.axles[0];
    const Axle& rear = car->carWheels.axles[1];
    EXPECT_EQ(front.axleType, AXLE::FRONT);
    EXPECT_EQ(rear.axleType, AXLE::REAR);
    const WheelObject* axleWheels[] = {front.leftWheel, front.rightWheel, rear.leftWheel, rear.rightWheel};
    for (int i = 0; i < 4; ++i) {
        engine::Transform* wheel = f.creator->wheelsTransforms[static_cast<size_t>(i)];
        EXPECT_EQ(wheel->sceneObject().name(), names[i]);
        EXPECT_EQ(wheel->parent(), object->transform().find(anchors[i])) << names[i];
        EXPECT_EQ(wheel->sceneObject().getComponent<GarageWheel>(), nullptr) << names[i];
        const auto* w = wheel->sceneObject().getComponent<WheelObject>();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w, axleWheels[i]);
        // Indexes 0 and 2 are the left wheels of the front and the rear axle; these two spin
        // inverted and the right ones don't.
        EXPECT_EQ(w->inverseSpinDirection, i == 0 || i == 2) << names[i];
        EXPECT_EQ(w->rootTransform, wheel->parent());
        // Both are world scales, so a difference of nearly zero means that the wheel adds no
        // scaling of its own below its anchor.
        EXPECT_NEAR(glm::length(wheel->lossyScale() - wheel->parent()->lossyScale()), 0.0f, 1e-5f)
            << "a wheel takes its anchor's size";
    }
}

// Both cars keep the same starting template name, and the hit points 111 and 222 tell which one
// was used. The JSON loader refuses such a catalogue, but a list filled in code can still hold
// one.
TEST(PlayerCreatorTest, FirstOfTwoCarsWithTheSameTemplateIsUsed) {
    CarFixture::Options o;
    CatalogueCar first, second;
    first.data.maxhitpoints = 111;
    second.data.maxhitpoints = 222;
    o.cars = {first, second};
    CarFixture f(o);
    ASSERT_NE(f.car(), nullptr);
    EXPECT_EQ(f.car()->carData.maxhitpoints, 111);
}

TEST(PlayerCreatorTest, ReportsWhatItCannotFind) {
    struct Case {
        const char* what;
        VehicleCreatorModule choice;
        std::vector<const char*> errors;
        bool carBuilt;
    };
    // Each row has one unknown name beside two valid ones, so the errors have a single cause. In
    // the wheel row the second error follows from the first: with no wheel set found, the axles
    // stay empty. In all three rows a car is still built.
    const Case cases[] = {
        {"unknown paint: painted black",
         {"CarComet", "WheelSpoke", "PaintNope", 0, 0, 0},
         {"Target paint object is not present in resources"},
         true},
        {"unknown wheel set: a car without wheels",
         {"CarComet", "WheelNope", "PaintCobalt", 0, 0, 0},
         {"Target wheel object is not present in resources", "Some wheels in axles are null"},
         true},
        {"unknown car: the first car stands in",
         {"CarNope", "WheelSpoke", "PaintCobalt", 0, 0, 0},
         {"Target car body object is not present in resources"},
         true},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        CarFixture::Options o;
        o.choice = c.choice;
        CarFixture f(o);
        for (const char* e : c.errors) {
            EXPECT_TRUE(log.contains(engine::LogLevel::Error, e)) << c.what << ": " << e;
        }
        EXPECT_EQ(f.car() != nullptr, c.carBuilt) << c.what;
        if (f.car() && c.choice.paintResourceName == "PaintNope") {
            EXPECT_EQ(f.car()->carBody.paintColor, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
        }
        // An unknown car logs a warning on top of the error, and it has to name both the missing
        // car and its replacement. The checks after it show that the replacement is used
        // throughout: its hit points on the car and its template name in the creator.
        if (c.choice.bodyResourceName == "CarNope") {
            EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
                                     "The chosen car 'CarNope' is not in the catalogue; the race uses the "
                                     "first car, '" +
                                         o.cars.front().templateName + "'"));
            ASSERT_NE(f.car(), nullptr);
            EXPECT_EQ(f.car()->carData.maxhitpoints, o.cars.front().data.maxhitpoints);
            EXPECT_EQ(f.creator->playerCarBody, o.cars.front().templateName);
        }
    }
}

TEST(PlayerCreatorTest, CatalogueCarWithoutATemplateIsReported) {
    engine::LogCapture log;
    CarFixture::Options o;
    CatalogueCar ghost;
    ghost.templateName = "CarGhost";
    o.cars = {ghost};
    o.choice.bodyResourceName = "CarGhost";
    CarFixture f(o);
    EXPECT_EQ(f.car(), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error,
                             "No player car is built: the car template 'CarGhost' is not registered"));
}

} // namespace
