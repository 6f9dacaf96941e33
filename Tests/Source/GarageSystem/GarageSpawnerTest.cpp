/*
 * Builds garage cars, wheels and paints from a catalogue and checks that each object lands under
 * the right parent with the values of its slot. The Garage helper registers the car templates in a
 * runtime and hands out spawners with a catalogue of the requested size. Result lists keep the
 * order of the slots, so position i stands for slot i even when that slot yields no car. The last
 * two tests check the paint of a single car and the turntable's rotation without a spawner.
 */
#include "Source/GarageSystem/GarageSpawner.h"
#include "Content/Templates/Cars/CarTemplates.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Scene/MeshRenderer.h"
#include "Source/DataControl/CarsResourcesContainer.h"
#include "Source/GarageSystem/GarageCar.h"
#include "Source/GarageSystem/GaragePaint.h"
#include "Source/GarageSystem/GarageRotator.h"
#include "Source/GarageSystem/GarageWheel.h"

#include <gtest/gtest.h>

using namespace velkora;

namespace {

// The car templates with a catalogue of the first `cars` cars, `wheels` wheel sets and all
// paints; odd entries locked.
struct Garage {
    engine::Runtime runtime;
    engine::SceneObject* root = nullptr;

    // Templates have to be registered before a spawner creates anything, because the slots refer
    // to them by name.
    Garage() {
        registerCarTemplates(runtime);
        root = runtime.createObject("Garage");
    }
    // Both arguments index the template lists without a check, so they must not exceed the number
    // of templates. Each call builds a separate catalogue, which a test may then change.
    GarageSpawner spawner(size_t cars, size_t wheels) const {
        std::vector<CarDataSlot> c;
        for (size_t i = 0; i < cars; ++i) {
            const std::string name(carTemplates()[i]);
            // The levels depend on the index so that a mix-up of cars or of fields shows: car 1
            // gets 11, 21 and 31 and is locked. The casts are needed because braces reject
            // narrowing from size_t.
            c.push_back(CarDataSlot{
                name, {name}, {uint16_t(10 + i), uint16_t(20 + i), uint16_t(30 + i), i % 2 == 0}, {}});
        }
        std::vector<WheelDataSlot> w;
        for (size_t i = 0; i < wheels; ++i) {
            const std::string name(wheelTemplates()[i]);
            w.push_back(WheelDataSlot{name, {name, ""}, {i % 2 == 0}, 0});
        }
        std::vector<PaintDataSlot> p;
        for (size_t i = 0; i < paintTemplates().size(); ++i) {
            const std::string name(paintTemplates()[i].templateName);
            // The red channel grows by 0.1 for each slot, so no two slots share a colour and a
            // swapped slot is noticed.
            p.push_back(
                PaintDataSlot{name, {name, glm::vec4(0.1f * float(i), 0.2f, 0.3f, 1.0f)}, {i % 2 == 0}, 0});
        }
        return GarageSpawner(std::move(c), std::move(w), std::move(p));
    }
    // The destructor's body runs before the members are destroyed, so the runtime is still whole
    // when it shuts down.
    ~Garage() { runtime.shutdown(); }
};

// Counts the wheels whose own active flag is set. An empty reference counts as not active and is
// not dereferenced.
int activeCount(const std::vector<engine::WeakRef<engine::SceneObject>>& wheels) {
    int n = 0;
    for (const auto& w : wheels) {
        n += w && w->activeSelf() ? 1 : 0;
    }
    return n;
}

// All wheel sets are created up front and only shown or hidden later: 3 cars with 4 sets on 4
// anchors make 48 wheel objects.
TEST(GarageSpawnerTest, EveryCarCarriesEveryWheelSetOnEachAnchor) {
    Garage g;
    GarageSpawner spawner = g.spawner(3, 4);
    const std::vector<GarageCar*> cars = spawner.createBodiesObject(&g.root->transform());
    ASSERT_EQ(cars.size(), 3u);
    for (size_t i = 0; i < cars.size(); ++i) {
        GarageCar& car = *cars[i];
        EXPECT_EQ(car.sceneObject().name(), carTemplates()[i]);
        EXPECT_EQ(car.transform().parent(), &g.root->transform());
        EXPECT_EQ(car.speed, 10 + i);
        EXPECT_EQ(car.handling, 20 + i);
        EXPECT_EQ(car.braking, 30 + i);
        EXPECT_EQ(car.isUnlocked, i % 2 == 0);
        // Pairs each anchor with the list that belongs to it. The lists are held by pointer, so
        // the loops below look at the car's own vectors and not at copies.
        const std::pair<engine::Transform*, std::vector<engine::WeakRef<engine::SceneObject>>*> positions[] =
            {{car.wheelsAnchors.anchorFL, &car.wheelsFL},
             {car.wheelsAnchors.anchorFR, &car.wheelsFR},
             {car.wheelsAnchors.anchorRL, &car.wheelsRL},
             {car.wheelsAnchors.anchorRR, &car.wheelsRR}};
        for (auto [anchor, list] : positions) {
            ASSERT_NE(anchor, nullptr);
            EXPECT_EQ(anchor->childCount(), 4);
            ASSERT_EQ(list->size(), 4u);
            for (size_t k = 0; k < 4; ++k) {
                engine::SceneObject* wheel = (*list)[k].get();
                ASSERT_NE(wheel, nullptr);
                EXPECT_EQ(wheel->name(), wheelTemplates()[k]) << "entry k is wheel slot k";
                EXPECT_EQ(wheel->transform().parent(), anchor);
                EXPECT_EQ(wheel->getComponent<GarageWheel>()->isUnlocked, k % 2 == 0);
            }
        }
        // The calls build on each other: going from 2 to 0 and then to 9 also shows that the set
        // shown before is hidden. With 4 sets, 9 falls back to index 3.
        const std::pair<uint8_t, size_t> shown[] = {{2, 2}, {0, 0}, {9, 3}}; // beyond the last: the last
        for (auto [index, expected] : shown) {
            car.visibleWheels(index);
            for (auto [anchor, list] : positions) {
                EXPECT_EQ(activeCount(*list), 1) << int(index);
                EXPECT_TRUE((*list)[expected]->activeSelf()) << int(index);
            }
        }
    }
}

TEST(GarageSpawnerTest, PaintsTakeTheirSlotsColourAndLock) {
    Garage g;
    GarageSpawner spawner = g.spawner(1, 1);
    const std::vector<GaragePaint*> paints = spawner.createPaintsObjects(&g.root->transform());
    ASSERT_EQ(paints.size(), paintTemplates().size());
    for (size_t i = 0; i < paints.size(); ++i) {
        EXPECT_EQ(paints[i]->sceneObject().name(), paintTemplates()[i].templateName);
        // The colour has to come from the slot, not from the paint template, so it is compared
        // with the spawner's own data.
        EXPECT_EQ(paints[i]->paintColor, spawner.paintSlotObjects[i].paintObject.garagePaintColor);
        EXPECT_EQ(paints[i]->isUnlocked, i % 2 == 0);
        EXPECT_EQ(paints[i]->transform().parent(), &g.root->transform());
    }
}

TEST(GarageSpawnerTest, SlotsWithoutUsableTemplatesKeepTheirPlace) {
    Garage g;
    // This template builds an object without a GarageCar, while CarGhost has no template at all.
    // The two fail at different steps and log different errors.
    g.runtime.registerTemplate("NotACar", [](engine::Runtime& rt) { return rt.createObject("NotACar"); });
    GarageSpawner spawner = g.spawner(2, 1);
    // The order becomes good, ghost, odd, good. A result that dropped the failed slots would have
    // two entries, with the second good car at index 1 and no longer at its slot's index 3.
    spawner.carsDataSlots.insert(
        spawner.carsDataSlots.begin() + 1,
        {CarDataSlot{"ghost", {"CarGhost"}, {}, {}}, CarDataSlot{"odd", {"NotACar"}, {}, {}}});
    engine::LogCapture log;
    const std::vector<GarageCar*> cars = spawner.createBodiesObject(&g.root->transform());
    ASSERT_EQ(cars.size(), 4u);
    EXPECT_NE(cars[0], nullptr);
    EXPECT_EQ(cars[1], nullptr);
    EXPECT_EQ(cars[2], nullptr);
    EXPECT_NE(cars[3], nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Template 'CarGhost' is not registered"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Car template 'NotACar' carries no GarageCar"));
}

TEST(GarageCarTest, PaintIsTheBodyMaterialsColour) {
    Garage g;
    auto* car = g.runtime.instantiate("CarSparrow")->getComponent<GarageCar>();
    ASSERT_NE(car->bodyMeshObject, nullptr);
    const glm::vec4 red(1.0f, 0.0f, 0.0f, 1.0f);
    car->setPaint(red);
    EXPECT_EQ(car->bodyMeshObject->material.colour, red);
    EXPECT_EQ(car->getPaint(), red);
    // Writing the material directly shows that getPaint() reads the colour from there and does not
    // return a copy remembered by setPaint().
    car->bodyMeshObject->material.colour = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(car->getPaint(), glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
}

TEST(GarageRotatorTest, TurnsAboutItsOwnVerticalAxis) {
    engine::Runtime rt;
    engine::SceneObject* table = rt.createObject("Turntable");
    table->transform().setLocalEulerAngles(glm::vec3(10.0f, 0.0f, 0.0f)); // a tilted table
    table->addComponent<GarageRotator>();
    for (int i = 0; i < 100; ++i) {
        rt.frame(0.02f);
    }
    // 5 degrees per second for 2 s, about the table's own (tilted) up axis.
    const glm::quat expected = engine::Transform::fromEuler(glm::vec3(10.0f, 0.0f, 0.0f)) *
                               engine::Transform::fromEuler(glm::vec3(0.0f, 10.0f, 0.0f));
    // A quaternion and its negative are the same rotation, hence the absolute value. Rounding can
    // push the dot product slightly above 1, where acos would return NaN, hence the limit.
    const float dot = std::min(1.0f, std::fabs(glm::dot(table->transform().localRotation(), expected)));
    // Twice the arc cosine is the angle between the two rotations.
    EXPECT_LT(glm::degrees(2.0f * std::acos(dot)), 0.01f);
    rt.shutdown();
}

} // namespace
