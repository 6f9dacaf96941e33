// Physics cost of a race frame: the player's car, 50 traffic cars and the road's triggers
// (60 boxes), one fixed step, and the traffic cars' 400 sensing rays.
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/PhysicsSystem.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

namespace {

using namespace engine;

constexpr int kPlayerLayer = 10;
constexpr int kTrafficLayer = 13;
// Sets bits 10 and 13 only, so rays using this mask ignore the trigger boxes, which sit on layers
// 0 and 16.
constexpr std::uint32_t kCarsMask = (1u << kPlayerLayer) | (1u << kTrafficLayer);
constexpr float kLanes[] = {-5.0f, -1.75f, 1.75f, 5.0f};
constexpr float kRoadLength = 240.0f;

// Owns a PhysicsWorld plus its own record of each traffic car's position. moveTraffic advances
// that record and writes it into the world, so car positions never depend on what a step did to
// the bodies.
class RaceScene {
public:
    RaceScene() {
        PhysicsSettings settings;
        settings.gravity = glm::vec3(0.0f);
        world = PhysicsWorld(settings);
        // The fixed seed gives every benchmark that builds this scene the same traffic layout,
        // which keeps their figures comparable.
        std::mt19937 rng(7);
        // Spans z = -20 to 220, the same stretch that moveTraffic wraps cars within.
        std::uniform_real_distribution<float> along(-20.0f, kRoadLength - 20.0f);

        BodyDesc playerBody;
        playerBody.mass = 0.1f;
        playerBody.useGravity = false;
        // Leaves sideways movement along X as the player's only freedom, so contacts can still
        // push the car across the road.
        playerBody.constraints =
            Constraints::FreezePositionY | Constraints::FreezePositionZ | Constraints::FreezeRotation;
        playerBody.position = {kLanes[2], 0, 0};
        player = world.addBody(playerBody);
        addBox({kLanes[2], 0, 0}, {1.8f, 1.2f, 4.0f}, kPlayerLayer, false, player);

        for (int i = 0; i < 50; ++i) {
            BodyDesc car;
            car.useGravity = false;
            car.isKinematic = i % 5 == 0; // a few kinematic, the rest frozen solid bodies
            car.constraints = Constraints::FreezeAll;
            car.position = {kLanes[i % 4], 0, along(rng)};
            const BodyId body = world.addBody(car);
            addBox(car.position, {1.8f, 1.4f, 4.2f}, kTrafficLayer, false, body);
            // Closing speeds run from 4 to 10 units a second, so cars in one lane catch and pass
            // through each other's z positions and the set of overlaps keeps changing.
            cars.push_back({body, car.position, 4.0f + static_cast<float>(i % 7)});
        }
        // Road tiles' pass triggers, the opposite-lane trigger, the disable and enable triggers.
        for (int t = 0; t < 6; ++t) {
            // Six tiles at z = 0, 40, up to 200. Together with the player, 50 cars and the three
            // triggers below they make the 60 boxes; a trigger gets a default BodyId instead of
            // one from addBody.
            addBox({0, 0.5f, 40.0f * static_cast<float>(t)}, {14, 1, 0.5f}, 0, true, {});
        }
        addBox({-3.4f, 0.5f, 0}, {6.5f, 1, 8}, 16, true, {});
        addBox({0, 0.5f, -25}, {14, 2, 1}, 0, true, {});
        addBox({0, 0.5f, 200}, {14, 2, 1}, 0, true, {});
    }

    // The traffic moves towards the player as the road does; cars behind wrap to the front.
    void moveTraffic(float dt) {
        for (Car& car : cars) {
            car.position.z -= car.closingSpeed * dt;
            // One wrap is enough, because a car moves at most 10 * 0.02 = 0.2 per call here. For
            // example, z = -19.95 at speed 4 becomes -20.03 and then 219.97.
            if (car.position.z < -20.0f) {
                car.position.z += kRoadLength;
            }
            world.setBodyPose(car.body, car.position, glm::quat(1, 0, 0, 0));
        }
        // The player is put back in its lane on every call, so sideways pushes from earlier steps
        // cannot add up and change the scene during a run.
        world.setBodyPose(player, {kLanes[2], 0, 0}, glm::quat(1, 0, 0, 0));
    }

    // Every car senses left, right, ahead and behind with two rays each.
    int senseTraffic() const {
        int hits = 0;
        for (const Car& car : cars) {
            // Rays start 1 unit above the road. Traffic boxes reach from 0 to 1.4 and the player's
            // from 0 to 1.2, so this height crosses both.
            const glm::vec3 o = car.position + glm::vec3(0, 1, 0);
            const std::array<std::pair<glm::vec3, glm::vec3>, 8> rays = {{
                {o + glm::vec3(0, 0, 2), {-1, 0, 0}},
                {o + glm::vec3(0, 0, -2), {-1, 0, 0}},
                {o + glm::vec3(0, 0, 2), {1, 0, 0}},
                {o + glm::vec3(0, 0, -2), {1, 0, 0}},
                {o + glm::vec3(0.3f, 0, 0), {0, 0, 1}},
                {o + glm::vec3(-0.3f, 0, 0), {0, 0, 1}},
                {o + glm::vec3(0.3f, 0, 0), {0, 0, -1}},
                {o + glm::vec3(-0.3f, 0, 0), {0, 0, -1}},
            }};
            for (size_t r = 0; r < rays.size(); ++r) {
                // Relies on the order of the array above: the first four rays point sideways and
                // reach 4 units, the last four point along the road and reach 14.
                const float length = r < 4 ? 4.0f : 14.0f;
                hits += world.raycast(rays[r].first, rays[r].second, length, kCarsMask).has_value() ? 1 : 0;
            }
        }
        return hits;
    }

    PhysicsWorld world;
    BodyId player;

private:
    struct Car {
        BodyId body;
        glm::vec3 position;
        float closingSpeed;
    };

    void addBox(const glm::vec3& position, const glm::vec3& size, int layer, bool trigger, BodyId body) {
        ColliderDesc d;
        d.pose.position = position;
        // Lifts the box by half its height so that position marks its base. A 1.4 high car at y =
        // 0 has its centre at 0.7.
        d.center = {0, size.y * 0.5f, 0};
        d.size = size;
        d.layer = layer;
        d.isTrigger = trigger;
        d.body = body;
        world.addCollider(d);
    }

    std::vector<Car> cars;
};

// Runs 200 steps of 0.02 s, 4 s of traffic, before timing starts. The slowest cars travel 16 units
// and the fastest 40, which mixes the initial layout. Clearing the events leaves none from the
// warm-up for a measured step to count.
void warmUp(RaceScene& scene) {
    for (int i = 0; i < 200; ++i) {
        scene.moveTraffic(0.02f);
        scene.world.step();
        scene.world.clearEvents();
    }
}

void BM_PhysicsStep60Boxes(benchmark::State& state) {
    RaceScene scene;
    warmUp(scene);
    size_t events = 0;
    for (auto _ : state) {
        scene.moveTraffic(0.02f);
        scene.world.step();
        // Read after the step and before the clear, so each iteration adds its own events.
        // Swapping these lines would count none.
        events += scene.world.events().size();
        scene.world.clearEvents();
    }
    state.counters["boxes"] = static_cast<double>(scene.world.colliderCount());
    // kAvgIterations divides the total by the iteration count, which turns it into events per
    // step.
    state.counters["events/step"] =
        benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStep60Boxes);

// The scene stays still during timing, so each iteration casts the same 50 * 8 = 400 rays from
// where the warm-up left the cars. The hit sum feeds a counter, which also keeps the casts from
// being optimised away.
void BM_Physics400RayCasts(benchmark::State& state) {
    RaceScene scene;
    warmUp(scene);
    long hits = 0;
    for (auto _ : state) {
        hits += scene.senseTraffic();
    }
    state.counters["hits/frame"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Physics400RayCasts);

// Moving, stepping, clearing events, sensing and one area query are timed together, to show what a
// whole race frame costs rather than its parts.
void BM_PhysicsRaceFrame(benchmark::State& state) {
    RaceScene scene;
    warmUp(scene);
    std::array<ColliderId, 16> nearby{};
    for (auto _ : state) {
        scene.moveTraffic(0.02f);
        scene.world.step();
        scene.world.clearEvents();
        benchmark::DoNotOptimize(scene.senseTraffic());
        // Looks for traffic between z = 170 and 190, well up the road, with an array of 16 ids
        // passed for the results. DoNotOptimize keeps the query although its result is unused.
        benchmark::DoNotOptimize(scene.world.overlapSphere({0, 0, 180}, 10.0f, 1u << kTrafficLayer, nearby));
    }
}
BENCHMARK(BM_PhysicsRaceFrame);

// The same race as scene objects: transforms synced in, one step, poses written back and
// the contacts dispatched to components.
void BM_PhysicsSystemStep60Components(benchmark::State& state) {
    Runtime runtime;
    PhysicsSystem& physics = runtime.system<PhysicsSystem>();
    physics.setGravity(glm::vec3(0.0f));
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> along(-20.0f, kRoadLength - 20.0f);
    // Mirrors RaceScene::addBox with scene objects: position is the base of the box and the centre
    // is raised by half the height. Layer and transform are set before the collider is added.
    auto add = [&](const char* name, const glm::vec3& position, const glm::vec3& size, int layer,
                   bool trigger) {
        SceneObject* object = runtime.createObject(name);
        object->transform().setPosition(position);
        object->setLayer(layer);
        auto* collider = object->addComponent<BoxCollider>();
        collider->setCenter({0, size.y * 0.5f, 0});
        collider->setSize(size);
        collider->setIsTrigger(trigger);
        return object;
    };
    SceneObject* player = add("player", {kLanes[2], 0, 0}, {1.8f, 1.2f, 4.0f}, kPlayerLayer, false);
    auto* playerBody = player->addComponent<Rigidbody>();
    playerBody->setMass(0.1f);
    playerBody->setUseGravity(false);
    playerBody->setConstraints(Constraints::FreezePositionY | Constraints::FreezePositionZ |
                               Constraints::FreezeRotation);
    std::vector<Transform*> cars;
    for (int i = 0; i < 50; ++i) {
        // One draw per car from the same seed and range gives these cars the same starting z
        // values as those in RaceScene. Keep the order of draws equal in both places, or the two
        // benchmarks stop being comparable.
        SceneObject* car =
            add("car", {kLanes[i % 4], 0, along(rng)}, {1.8f, 1.4f, 4.2f}, kTrafficLayer, false);
        auto* body = car->addComponent<Rigidbody>();
        body->setIsKinematic(i % 5 == 0);
        body->setUseGravity(false);
        body->setConstraints(Constraints::FreezeAll);
        cars.push_back(&car->transform());
    }
    for (int t = 0; t < 6; ++t) {
        add("tile", {0, 0.5f, 40.0f * static_cast<float>(t)}, {14, 1, 0.5f}, 0, true);
    }
    add("opposite", {-3.4f, 0.5f, 0}, {6.5f, 1, 8}, 16, true);
    add("disable", {0, 0.5f, -25}, {14, 2, 1}, 0, true);
    add("enable", {0, 0.5f, 200}, {14, 2, 1}, 0, true);

    // Repeats the movement of RaceScene::moveTraffic, with the same speeds and wrap, but reads
    // each position back from its transform instead of a separate record. It calls fixedStep
    // directly, so the rest of an engine frame is not timed.
    auto frame = [&] {
        for (size_t i = 0; i < cars.size(); ++i) {
            glm::vec3 p = cars[i]->position();
            p.z -= (4.0f + static_cast<float>(i % 7)) * 0.02f;
            if (p.z < -20.0f) {
                p.z += kRoadLength;
            }
            cars[i]->setPosition(p);
        }
        player->transform().setPosition({kLanes[2], 0, 0});
        physics.fixedStep(runtime, 0.02f);
    };
    // Untimed, and as long as warmUp above, so both scenes are measured from a similar state.
    for (int i = 0; i < 200; ++i) {
        frame();
    }
    for (auto _ : state) {
        frame();
    }
    state.counters["boxes"] = static_cast<double>(physics.world().colliderCount());
}
BENCHMARK(BM_PhysicsSystemStep60Components);

// A road of scenery: 300 colliders that never move (road tiles' triggers, roadside boxes under
// tile objects) and 10 kinematic cars driving among them, with a pass trigger and a sensor on
// child objects. Each frame the cars move, the world is synced (as the autopilot does before
// its queries) and stepped. Colliders whose transforms did not change cost a version check.
void BM_PhysicsSystemSync300Static(benchmark::State& state) {
    Runtime runtime;
    PhysicsSystem& physics = runtime.system<PhysicsSystem>();
    physics.setGravity(glm::vec3(0.0f));
    for (int t = 0; t < 30; ++t) {
        SceneObject* tile = runtime.createObject("tile");
        // Tiles start at z = 0 to 580 in steps of 20, so the road is 600 long, which matches the
        // wrap distance used for the cars.
        tile->transform().setPosition({0, 0, 20.0f * static_cast<float>(t)});
        for (int k = 0; k < 10; ++k) {
            SceneObject* piece = runtime.createObject("piece", &tile->transform());
            // Pieces alternate between the left and right side, 2 units apart along the tile: k =
            // 3 lands at x = 9, z = 6. The positions are local, so the tile's transform decides
            // where they are in the world.
            piece->transform().setLocalPosition({k % 2 ? 9.0f : -9.0f, 0, 2.0f * static_cast<float>(k)});
            auto* box = piece->addComponent<BoxCollider>();
            box->setSize({2, 3, 2});
            // Only the first piece of each tile is a trigger, giving 30 triggers and 270 solid
            // boxes.
            box->setIsTrigger(k == 0);
        }
    }
    std::vector<Transform*> cars;
    for (int i = 0; i < 10; ++i) {
        SceneObject* car = runtime.createObject("car");
        car->transform().setPosition({kLanes[i % 4], 0, 30.0f * static_cast<float>(i)});
        car->setLayer(kTrafficLayer);
        auto* body = car->addComponent<Rigidbody>();
        body->setIsKinematic(true);
        body->setUseGravity(false);
        car->addComponent<BoxCollider>()->setSize({1.8f, 1.4f, 4.2f});
        // The two child boxes move with their parent car without being moved themselves. Each car
        // therefore brings three moving colliders, and the scene totals 300 + 30 = 330 boxes.
        for (const char* part : {"overtake", "sensor"}) {
            SceneObject* child = runtime.createObject(part, &car->transform());
            auto* box = child->addComponent<BoxCollider>();
            box->setSize({4.8f, 1.4f, 6.2f});
            box->setIsTrigger(true);
        }
        cars.push_back(&car->transform());
    }
    auto frame = [&] {
        for (Transform* car : cars) {
            glm::vec3 p = car->position();
            // At a 0.02 s step this is 15 units a second. A car at 599.9 moves to 600.2 and wraps
            // to 0.2.
            p.z += 0.3f;
            if (p.z > 600.0f) {
                p.z -= 600.0f;
            }
            car->setPosition(p);
        }
        // Must follow the moves above, since the sync is there to carry the new car positions into
        // the world before the step.
        physics.syncTransforms();
        physics.fixedStep(runtime, 0.02f);
    };
    for (int i = 0; i < 200; ++i) {
        frame();
    }
    for (auto _ : state) {
        frame();
    }
    state.counters["boxes"] = static_cast<double>(physics.world().colliderCount());
}
BENCHMARK(BM_PhysicsSystemSync300Static);

} // namespace
