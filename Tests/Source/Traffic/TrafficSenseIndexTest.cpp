#include "Source/Vehicles/TrafficCars/TrafficSenseIndex.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Source/DataControl/Constants.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <random>
#include <vector>

namespace velkora {
namespace {

constexpr std::uint32_t kMask = Constants::COLLISION_LAYER_MASK;

// Traffic on a four-lane road, as dense as it gets and then some: car boxes in and between the
// lanes (upright, turned round, spun by a knock), buses across two lanes, triggers and boxes
// of other layers that the rays must not see, disabled ones.
class SenseIndexWorld : public ::testing::Test {
protected:
    engine::PhysicsWorld world;
    std::mt19937 rng{19};
    std::vector<engine::ColliderId> ids;

    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

    engine::ColliderId addBox(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& size,
                              int layer, bool trigger) {
        engine::ColliderDesc d;
        d.pose.position = position;
        d.pose.rotation = rotation;
        d.size = size;
        d.center = {0.0f, 0.5f * size.y, 0.0f};
        d.layer = layer;
        d.isTrigger = trigger;
        const engine::ColliderId id = world.addCollider(d);
        ids.push_back(id);
        return id;
    }

    glm::quat someTurn(int kind) {
        switch (kind) {
        case 0:
            return {1.0f, 0.0f, 0.0f, 0.0f};
        case 1:
            return glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
        default:
            return glm::normalize(glm::quat(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)));
        }
    }

    void fill(int count) {
        constexpr std::array<float, 4> kLanes = {-5.0f, -1.75f, 1.75f, 5.0f};
        for (int i = 0; i < count; ++i) {
            const int kind = static_cast<int>(uniform(0, 10));
            const float x =
                kind == 9 ? uniform(-7, 7) : kLanes[static_cast<size_t>(i) % 4] + uniform(-0.3f, 0.3f);
            const glm::vec3 size =
                kind == 8 ? glm::vec3(2.5f, 3.0f, 10.0f)
                          : glm::vec3(uniform(1.6f, 2.4f), uniform(1.4f, 3.2f), uniform(3.4f, 7.5f));
            const int layer =
                kind == 7 ? 0 : (i % 5 == 0 ? Constants::LAYER_PLAYER_NUM : Constants::LAYER_TRAFFIC_NUM);
            const engine::ColliderId id = addBox({x, uniform(0.0f, 0.3f), uniform(-20, 120)},
                                                 someTurn(kind % 3), size, layer, kind == 6);
            if (kind == 5 && i % 2 == 0) {
                world.setEnabled(id, false);
            }
        }
    }

    // Every ray a car senses with, from random places: inside the boxes and between them.
    void expectSameAnswersAsTheRaycast(const TrafficSenseIndex& index, int rays, const char* when) {
        const std::array<glm::vec3, 4> directions = {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0),
                                                     glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)};
        int hits = 0;
        for (int n = 0; n < rays; ++n) {
            const glm::vec3 origin{uniform(-8, 8), uniform(0.5f, 1.6f), uniform(-25, 125)};
            const glm::vec3& direction = directions[static_cast<size_t>(n) % 4];
            const float length = direction.x != 0.0f ? 4.0f : 14.0f;
            const bool expected = world.raycast(origin, direction, length, kMask).has_value();
            hits += expected;
            ASSERT_EQ(index.stops(origin, direction, length), expected)
                << when << ": ray " << n << " from (" << origin.x << ", " << origin.y << ", " << origin.z
                << ") along (" << direction.x << ", " << direction.z << ")";
        }
        EXPECT_GT(hits, rays / 10) << "the rays should meet traffic often";
        EXPECT_LT(hits, rays) << "and miss it too";
    }
};

TEST_F(SenseIndexWorld, AnswersEveryRayAsTheWorldsRaycast) {
    fill(160);
    TrafficSenseIndex index;
    index.refresh(world, kMask);
    expectSameAnswersAsTheRaycast(index, 4000, "as built");

    // Cars drive on, one turns, one leaves, one switches off, others join: the next refresh
    // sees it all.
    for (size_t i = 0; i < ids.size(); i += 3) {
        const engine::ColliderDesc* d = world.collider(ids[i]);
        engine::Pose pose = d->pose;
        pose.position.z -= 3.0f;
        if (i % 9 == 0) {
            pose.rotation = someTurn(2);
        }
        world.setColliderPose(ids[i], pose);
    }
    world.removeCollider(ids[1]);
    world.setEnabled(ids[4], false);
    world.setLayer(ids[7], Constants::LAYER_TRAFFIC_NUM);
    fill(40);
    index.refresh(world, kMask);
    expectSameAnswersAsTheRaycast(index, 4000, "after the changes");
}

TEST_F(SenseIndexWorld, RebuildsOnlyWhenWhatTheRaysSeeChanges) {
    fill(20);
    const engine::ColliderId sensor =
        addBox({0, 0, 10}, someTurn(0), {5, 2, 7}, Constants::LAYER_CHANGE_LANE_NUM, true);
    TrafficSenseIndex index;
    index.refresh(world, kMask);
    index.refresh(world, kMask);
    EXPECT_EQ(index.builds(), 1u) << "nothing changed";

    // A trigger switched off and on again (what a change-lane sensor does every second) is
    // nothing a solid-only ray could report.
    world.setEnabled(sensor, false);
    world.setEnabled(sensor, true);
    index.refresh(world, kMask);
    EXPECT_EQ(index.builds(), 1u);

    engine::Pose pose = world.collider(ids[0])->pose;
    pose.position.z += 0.5f;
    world.setColliderPose(ids[0], pose);
    index.refresh(world, kMask);
    EXPECT_EQ(index.builds(), 2u) << "a car moved";
}

} // namespace
} // namespace velkora
