/*
 * Builds cars from the design catalogues and from deliberately bad shapes, and checks that the
 * result is closed, faces outward and has its wheels and lights in believable places. One shared
 * routine, expectSoundCar, holds those rules, so a catalogue car and a repaired shape are judged
 * alike. The other tests cover paint, names, distinct looks and repeatable building.
 */
#include "Content/Art/CarBodies.h"

#include "Tests/Content/Art/MeshChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace velkora::art {
namespace {

using testing::closedProblem;
using testing::meshProblem;
using testing::signedVolume;

// Returns copies, player cars first. begin() and end() come from separate calls, so the catalogue
// functions have to refer to the same storage each time.
std::vector<CarDesign> allDesigns() {
    std::vector<CarDesign> all(playerCarDesigns().begin(), playerCarDesigns().end());
    all.insert(all.end(), trafficCarDesigns().begin(), trafficCarDesigns().end());
    return all;
}

// The slack widens the box on every side, so that a point lying exactly on a face is not rejected
// for rounding.
bool inside(const engine::Bounds& b, const glm::vec3& p, float slack = 1e-4f) {
    return p.x >= b.min.x - slack && p.x <= b.max.x + slack && p.y >= b.min.y - slack &&
           p.y <= b.max.y + slack && p.z >= b.min.z - slack && p.z <= b.max.z + slack;
}

// Every check a generated car must pass; shared by the catalogue and the out-of-range shapes.
void expectSoundCar(const CarModel& car) {
    // Body and trim are checked apart, since each has to be a closed solid by itself. A positive
    // volume then shows that its faces point outward.
    for (const engine::Mesh* part : {&car.body, &car.trim}) {
        EXPECT_EQ(meshProblem(*part), "");
        EXPECT_EQ(closedProblem(*part), "");
        EXPECT_GT(signedVolume(*part), 0.0);
    }
    const engine::Bounds& body = car.body.bounds();
    for (int i = 0; i < 4; ++i) {
        const WheelAnchor& w = car.wheels[i];
        SCOPED_TRACE("wheel " + std::to_string(i));
        EXPECT_TRUE(inside(body, w.position));
        EXPECT_NEAR(w.position.y - w.radius, 0.0f, 1e-5f); // the tyre touches the ground
        // Wheels 0 and 2 are on the left, at negative x, and 1 and 3 on the right. The left ones
        // are turned by 180 degrees, so a single wheel model can serve both sides.
        const bool left = i == 0 || i == 2;
        EXPECT_EQ(w.position.x < 0.0f, left);
        EXPECT_EQ(w.yawDegrees, left ? 180.0f : 0.0f);
        // The whole wheel, not just its centre, has to stay between nose and tail.
        EXPECT_LE(w.position.z + w.radius, body.max.z);
        EXPECT_GE(w.position.z - w.radius, body.min.z);
    }
    // The front of the car is towards positive z. The two front wheels are compared exactly, so
    // they must share one axle position and not merely come close.
    EXPECT_GT(car.wheel(WheelPosition::FL).position.z, car.wheel(WheelPosition::RL).position.z);
    EXPECT_EQ(car.wheel(WheelPosition::FL).position.z, car.wheel(WheelPosition::FR).position.z);

    // Lights are placed relative to the ends of the body, but have to lie within the bounds of the
    // whole car.
    const engine::Bounds all = car.bounds;
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        EXPECT_GT(car.headlights[i].x * side, 0.0f);
        EXPECT_GT(car.brakeLights[i].x * side, 0.0f);
        EXPECT_NEAR(car.headlights[i].z, body.max.z, 0.05f);  // on the nose
        EXPECT_NEAR(car.brakeLights[i].z, body.min.z, 0.05f); // on the tail
        EXPECT_TRUE(inside(all, car.headlights[i]));
        EXPECT_TRUE(inside(all, car.brakeLights[i]));
    }
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 p = car.indicators[i];
        // The order is front left, front right, rear left, rear right. Indicator 2, for example,
        // is even and not below 2, so it needs negative x and must not have positive z.
        EXPECT_EQ(p.x < 0.0f, i % 2 == 0) << "indicator " << i;
        EXPECT_EQ(p.z > 0.0f, i < 2) << "indicator " << i;
        EXPECT_TRUE(inside(all, p));
    }
}

TEST(ArtCarBodiesTest, EveryCatalogueCarIsSound) {
    for (const CarDesign& d : allDesigns()) {
        SCOPED_TRACE(std::string(d.name));
        expectSoundCar(buildCar(std::string(d.name), d.shape));
    }
}

TEST(ArtCarBodiesTest, OnlyTheBodyTakesThePaint) {
    for (const CarDesign& d : allDesigns()) {
        SCOPED_TRACE(std::string(d.name));
        const CarModel car = buildCar(std::string(d.name), d.shape);
        // White vertex colours leave the material colour unchanged when the two are multiplied.
        // ASSERT stops at the first wrong vertex instead of reporting thousands.
        for (const glm::vec4& c : car.body.colours()) {
            ASSERT_EQ(c, glm::vec4(1.0f)); // the material colour is the paint
        }
        // Pure white is reserved for painted surfaces, so even white-looking trim has to differ
        // from it slightly.
        for (const glm::vec4& c : car.trim.colours()) {
            ASSERT_NE(c, glm::vec4(1.0f));
        }
    }
}

TEST(ArtCarBodiesTest, CataloguesHaveTheExpectedNamesAndDistinctLooks) {
    const std::vector<std::string> player = {"CarSparrow", "CarComet",   "CarRidgeback", "CarKestrel",
                                             "CarVanta",   "CarTempest", "CarPhantom",   "CarValkyr"};
    ASSERT_EQ(playerCarDesigns().size(), player.size());
    for (std::size_t i = 0; i < player.size(); ++i) {
        EXPECT_EQ(playerCarDesigns()[i].name, player[i]);
    }
    for (const char* kind : {"TrafficSedan", "TrafficHatchback", "TrafficWagon", "TrafficVan",
                             "TrafficPickup", "TrafficTruck"}) {
        EXPECT_TRUE(findCarDesign(kind)) << kind;
    }
    std::set<std::string> names;
    std::set<std::tuple<int, int, int, std::size_t>> looks;
    for (const CarDesign& d : allDesigns()) {
        names.insert(std::string(d.name));
        const CarModel car = buildCar(std::string(d.name), d.shape);
        const glm::vec3 size = car.body.bounds().max - car.body.bounds().min;
        // A look is the body's size cut to whole hundredths plus its vertex count, so a width of
        // 1.856 counts as 185. Two designs that agree in all four numbers collapse into one entry
        // and fail the size check below.
        looks.insert({int(size.x * 100), int(size.y * 100), int(size.z * 100), car.body.vertexCount()});
    }
    EXPECT_EQ(names.size(), allDesigns().size());
    EXPECT_EQ(looks.size(), allDesigns().size());
    EXPECT_TRUE(findCarDesign("TrafficBus"));
    EXPECT_FALSE(findCarDesign("CarMissing"));
}

// The two cars get different names, so this also shows that the name has no influence on the
// geometry.
TEST(ArtCarBodiesTest, SameShapeBuildsTheSameCar) {
    const CarDesign& d = playerCarDesigns()[3];
    const CarModel a = buildCar("a", d.shape);
    const CarModel b = buildCar("b", d.shape);
    EXPECT_TRUE(testing::samePositions(a.body, b.body));
    EXPECT_TRUE(testing::samePositions(a.trim, b.trim));
    EXPECT_EQ(a.wheels[2].position, b.wheels[2].position);
}

// buildCar has to bring any shape into a buildable range by itself. Sizes of zero used as given
// would produce triangles without area, which meshProblem rejects.
TEST(ArtCarBodiesTest, OutOfRangeShapesStillBuildSoundCars) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        CarShape shape;
    };
    std::vector<Case> cases;
    CarShape zero;
    zero.length = zero.width = zero.height = zero.clearance = zero.beltHeight = zero.noseHeight = 0.0f;
    zero.tailHeight = zero.cabinLength = zero.wheelRadius = zero.wheelWidth = zero.wheelbase = 0.0f;
    cases.push_back({"all zero", zero});
    CarShape huge;
    huge.length = 100.0f;
    huge.width = 50.0f;
    huge.height = 40.0f;
    huge.wheelRadius = 9.0f;
    huge.clearance = 5.0f;
    huge.windscreenRake = huge.rearRake = 1.0f;
    huge.cabinCentre = 2.0f;
    cases.push_back({"far too big", huge});
    // NaN is a case of its own because every ordered comparison with it is false, so a plain clamp
    // lets it through.
    CarShape broken;
    broken.length = nan;
    broken.beltHeight = nan;
    broken.wheelbase = -3.0f;
    cases.push_back({"not a number", broken});
    // The main sizes keep their defaults here; what is tested is whether a long cargo box, a high
    // wing and the roof and bonnet parts can be built together.
    CarShape loaded;
    loaded.rearLoad = RearLoad::CargoBox;
    loaded.rearLoadLength = 0.95f;
    loaded.spoiler = Spoiler::HighWing;
    loaded.roofLights = loaded.roofRails = loaded.bonnetScoop = true;
    cases.push_back({"every extra at once", loaded});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectSoundCar(buildCar(c.what, c.shape));
    }
}

} // namespace
} // namespace velkora::art
