/*
 * Exercises the ray, sphere and bounds queries of PhysicsWorld, and the room it keeps for bodies
 * and colliders. The fixture tests ask about a small fixed scene and check hand-worked distances
 * and counts. The culling tests fill a world with random boxes and compare its answers with a
 * plain loop that tests the boxes one by one through intersectRayObb, sphereOverlapsObb or
 * testObbObb. Two of them change the world between queries, so answers prepared for an earlier
 * state would show as a mismatch. The last test compares capacities before and after the world is
 * filled, stepped and queried.
 */
#include "Engine/Core/Log.h"
#include "Tests/Engine/Physics/PhysicsTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <random>
#include <vector>

namespace engine {
namespace {

// With all 32 bits set, this mask matches whatever layer from 0 to 31 a collider is on.
constexpr std::uint32_t kAll = ~std::uint32_t{0};

// Along +z from the origin: a trigger at z = 3, a box on layer 13 at z = 5, a box on layer
// 10 at z = 10 and a disabled box at z = 1.
class PhysicsQueries : public testing::PhysicsTestWorld {
protected:
    // The user numbers run from 1 to 4 because the ray table keeps 0 for a miss. The distances
    // expected below follow from boxes one unit wide: the box centred at z = 5 has its near face
    // at 4.5.
    PhysicsQueries() {
        trigger = addStatic({0, 0, 3}, 3, true);
        near = addStatic({0, 0, 5}, 1);
        world.setLayer(near, 13);
        far = addStatic({0, 0, 10}, 2);
        world.setLayer(far, 10);
        disabled = addStatic({0, 0, 1}, 4);
        world.setEnabled(disabled, false);
    }

    ColliderId trigger, near, far, disabled;
};

// One row of the ray table: the query to make and the answer wanted from it. When expectedUser is
// 0 the distance is not looked at.
struct RayQueryCase {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    std::uint32_t mask;
    QueryTriggers triggers;
    std::uint64_t expectedUser; // 0: nothing hit
    float expectedDistance;
};

// Runs the table against the unchanged fixture, so rows do not depend on one another. The mask
// 9216 is 8192 + 1024, the bits of layers 13 and 10, and so lets both solid boxes through; the
// nearer one wins at 4.5.
TEST_F(PhysicsQueries, RaycastReportsTheNearestMatchingCollider) {
    const RayQueryCase cases[] = {
        {"nearest solid; disabled and trigger skipped",
         {0, 0, 0},
         {0, 0, 1},
         100,
         kAll,
         QueryTriggers::Ignore,
         1,
         4.5f},
        {"triggers when asked", {0, 0, 0}, {0, 0, 1}, 100, kAll, QueryTriggers::Collide, 3, 2.5f},
        {"layer mask skips the nearer box",
         {0, 0, 0},
         {0, 0, 1},
         100,
         1u << 10,
         QueryTriggers::Ignore,
         2,
         9.5f},
        {"mask of both car layers", {0, 0, 0}, {0, 0, 1}, 100, 9216u, QueryTriggers::Ignore, 1, 4.5f},
        {"mask with neither layer", {0, 0, 0}, {0, 0, 1}, 100, 1u << 0, QueryTriggers::Ignore, 0, 0},
        {"too short", {0, 0, 0}, {0, 0, 1}, 4.4f, kAll, QueryTriggers::Ignore, 0, 0},
        {"just long enough", {0, 0, 0}, {0, 0, 1}, 4.5f, kAll, QueryTriggers::Ignore, 1, 4.5f},
        {"direction need not be unit", {0, 0, 0}, {0, 0, 7}, 100, kAll, QueryTriggers::Ignore, 1, 4.5f},
        {"starting inside skips that box", {0, 0, 5}, {0, 0, 1}, 100, kAll, QueryTriggers::Ignore, 2, 4.5f},
        {"backwards", {0, 0, 12}, {0, 0, -1}, 100, kAll, QueryTriggers::Ignore, 2, 1.5f},
        {"beside everything", {2, 0, 0}, {0, 0, 1}, 100, kAll, QueryTriggers::Ignore, 0, 0},
        {"negative length", {0, 0, 0}, {0, 0, 1}, -1, kAll, QueryTriggers::Ignore, 0, 0},
    };
    for (const RayQueryCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = world.raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers);
        // A row that expects a miss ends here, since there is no hit to read the fields of.
        if (c.expectedUser == 0) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        // The lines below dereference the hit, so a miss has to leave the test at this point.
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->userData, c.expectedUser);
        EXPECT_NEAR(hit->distance, c.expectedDistance, 1e-5f);
        // The point is worked out from the unit direction. For the row with direction (0, 0, 7)
        // the hit must lie at z = 4.5, not at 7 times that, which shows that distance is in world
        // units and not in multiples of the direction.
        EXPECT_NEAR(glm::length(hit->point - (c.origin + glm::normalize(c.direction) * c.expectedDistance)),
                    0.0f, 1e-4f);
        // The rays that hit run straight along z into a face, so the normal must be the exact
        // opposite of the direction and the two sum to zero. A slanted ray would not satisfy this.
        EXPECT_NEAR(glm::length(hit->normal + glm::normalize(c.direction)), 0.0f, 1e-5f);
        EXPECT_TRUE(world.isValid(hit->collider));
        EXPECT_EQ(world.collider(hit->collider)->userData, c.expectedUser);
    }
}

// A zero direction cannot be normalised. The query has to answer with a miss and a warning rather
// than with a hit made from NaN values.
TEST_F(PhysicsQueries, RaycastWithoutDirectionWarnsAndHitsNothing) {
    // The capture has to exist before the raycast for the warning to land in it.
    LogCapture log;
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}, 100).has_value());
    EXPECT_TRUE(log.contains(LogLevel::Warning, "PhysicsWorld::raycast: the direction has no length"));
}

// Covers the two ways a collider gets a new place: its pose set directly with no step in between,
// and its body carried along by steps.
TEST_F(PhysicsQueries, QueriesSeePosesSetBetweenStepsAndBodiesMovedByAStep) {
    world.setColliderPose(near, {{0, 0, 20}, glm::quat(1, 0, 0, 0), glm::vec3(1.0f)});
    // With the near box moved out to z = 20, the box at z = 10, user number 2, is the first solid
    // one on the ray.
    EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1}, 100)->userData, 2u);

    BodyDesc moving;
    moving.velocity = {0, 0, -100}; // two units per step
    moving.useGravity = false;
    // At x = 3 the car is clear of the fixture's boxes, which reach only to x = 0.5, so rays along
    // this lane can meet nothing else.
    const Box car = addBody({3, 0, 12}, 7, moving);
    EXPECT_NEAR(world.raycast({3, 0, 0}, {0, 0, 1}, 100)->distance, 11.5f, 1e-5f);
    world.step();
    world.step();
    const auto hit = world.raycast({3, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, car.collider);
    // Two steps of two units take the centre from 12 to 8, and the near face is half a unit before
    // it, at 7.5.
    EXPECT_NEAR(hit->distance, 7.5f, 1e-4f);
}

// A move only marks the box's query list stale, and the list takes the centre from the box
// when it is re-sorted: a box moved away and then turned (a new shape, of the same reach)
// back where it was must be found there, and only there, each time.
TEST_F(PhysicsQueries, ABoxMovedAwayAndTurnedBackIsFoundWhereItIs) {
    // The small sphere sits at the box's centre line, so it answers for one place at a time: 40
    // and 60 are far too distant for one box to satisfy both.
    const auto found = [&](float z) { return world.checkSphere({6, 0, z}, 0.1f); };
    const ColliderId box = addStatic({6, 0, 40}, 9);
    // This query comes before the first move so that the later ones start from a world that has
    // already answered for z = 40.
    ASSERT_TRUE(found(40));
    const glm::quat none(1, 0, 0, 0);
    const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // The turn changes on the second and fourth poses, both of which bring the box back to z = 40;
    // the first and third move it away with its turn unchanged.
    const Pose poses[] = {{{6, 0, 60}, none, glm::vec3(1.0f)},
                          {{6, 0, 40}, quarter, glm::vec3(1.0f)},
                          {{6, 0, 60}, quarter, glm::vec3(1.0f)},
                          {{6, 0, 40}, none, glm::vec3(1.0f)}};
    for (const Pose& pose : poses) {
        SCOPED_TRACE(::testing::Message() << "at z = " << pose.position.z);
        world.setColliderPose(box, pose);
        EXPECT_TRUE(found(pose.position.z));
        // Looks at the place the box has just left, where a stale entry would still report it.
        EXPECT_FALSE(found(pose.position.z == 40 ? 60 : 40));
    }
}

// The return value is the number of matches, which may be larger than the buffer; callers must not
// use it as the count of entries written without comparing it with the buffer's size.
TEST_F(PhysicsQueries, OverlapSphereFillsTheCallersBufferAndCountsEverything) {
    std::array<ColliderId, 8> out{};
    // Radius 2.5 from z = 0 touches the trigger (face at 2.5) but not the box at 5.
    EXPECT_EQ(world.overlapSphere({0, 0, 0}, 2.5f, kAll, out), 0u);
    // The trigger's face is exactly 2.5 away, so touching counts as overlapping. The disabled box
    // at z = 1 lies well inside the sphere and still adds nothing.
    EXPECT_EQ(world.overlapSphere({0, 0, 0}, 2.5f, kAll, out, QueryTriggers::Collide), 1u);
    EXPECT_EQ(out[0], trigger);

    // The sphere spans z = 4.5 to 10.5 and so reaches both solid boxes. The order in which they
    // are written is not part of the contract, hence the check for either order.
    EXPECT_EQ(world.overlapSphere({0, 0, 7.5f}, 3.0f, kAll, out), 2u);
    EXPECT_TRUE((out[0] == near && out[1] == far) || (out[0] == far && out[1] == near));

    std::array<ColliderId, 1> small{};
    EXPECT_EQ(world.overlapSphere({0, 0, 7.5f}, 3.0f, kAll, small), 2u) << "the total, not what fitted";
    EXPECT_TRUE(small[0] == near || small[0] == far);
    // An empty buffer is allowed and turns the call into a pure count.
    EXPECT_EQ(world.overlapSphere({0, 0, 7.5f}, 3.0f, kAll, std::span<ColliderId>{}), 2u);

    // 8192 is the bit of layer 13, which leaves the near box as the one match.
    EXPECT_EQ(world.overlapSphere({0, 0, 7.5f}, 3.0f, 8192u, out), 1u);
    EXPECT_EQ(out[0], near);
    EXPECT_EQ(world.overlapSphere({0, 0, 1}, 0.1f, kAll, out), 0u) << "disabled colliders are not found";
    // The centre is in the middle of the near box, so the zero comes from the negative radius and
    // not from distance.
    EXPECT_EQ(world.overlapSphere({0, 0, 5}, -1.0f, kAll, out), 0u);
}

// Asks the same kind of questions as overlapSphere, with a yes or no for an answer and the same
// default of leaving triggers out.
TEST_F(PhysicsQueries, CheckSphereAnswersWhetherAnythingMatches) {
    EXPECT_TRUE(world.checkSphere({0, 0, 0}, 10, 8192u));
    EXPECT_FALSE(world.checkSphere({0, 0, 0}, 10, 1u << 15));
    EXPECT_FALSE(world.checkSphere({0, 0, 0}, 2.5f));
    EXPECT_TRUE(world.checkSphere({0, 0, 0}, 2.5f, kAll, QueryTriggers::Collide));
    world.removeCollider(near);
    // The far box is also within the radius, with its face at 9.5, but its layer 10 is not in the
    // mask. It cannot stand in for the removed box.
    EXPECT_FALSE(world.checkSphere({0, 0, 0}, 10, 8192u)) << "removed colliders are gone from queries";
}

// The queries skip boxes far from the query; they must answer exactly as testing every box.
TEST(PhysicsQueryCulling, RaysAndSpheresMatchTestingEveryBox) {
    // The seed is fixed so that a failing ray or sphere number can be met again on the next run.
    std::mt19937 rng(31);
    std::uniform_real_distribution<float> along(-60.0f, 60.0f);
    std::uniform_real_distribution<float> across(-6.0f, 6.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> size(0.3f, 4.0f);
    PhysicsWorld world;
    std::vector<ColliderId> ids;
    for (int i = 0; i < 120; ++i) {
        ColliderDesc d;
        d.pose.position = {across(rng), across(rng) * 0.3f, along(rng)};
        // The first argument is w. Adding 2 keeps it at 1 or more, so the quaternion's length
        // cannot come near zero and normalising it is well defined.
        d.pose.rotation = glm::normalize(glm::quat(unit(rng) + 2.0f, unit(rng), unit(rng), unit(rng)));
        // Every fifteenth box, eight of the 120, is a large slab, so the culling has to cope with
        // very different reaches in one scene.
        d.size = i % 15 == 0 ? glm::vec3(30.0f, 1.0f, 40.0f) : glm::vec3(size(rng), size(rng), size(rng));
        d.isTrigger = i % 7 == 0;
        d.layer = i % 3;
        ids.push_back(world.addCollider(d));
    }
    for (int i = 0; i < 10; ++i) { // some leave or switch off
        world.setEnabled(ids[static_cast<size_t>(i * 11)], false);
    }
    // The id stays in the list on purpose: looking it up gives null, and the loops below skip it
    // on that. Index 5 is not a multiple of 11, so this is not one of the disabled boxes.
    world.removeCollider(ids[5]);
    // The layers in use are 0 to 2, so these masks select all of them, layer 0 alone, and layers 1
    // and 2.
    const std::uint32_t masks[] = {kAll, 0b001, 0b110};

    for (int n = 0; n < 600; ++n) {
        const glm::vec3 origin(across(rng) * 1.5f, across(rng) * 0.3f, along(rng));
        const glm::vec3 dir = glm::normalize(glm::vec3(unit(rng), unit(rng) * 0.2f, unit(rng)));
        // Every tenth ray has no end, which makes the culling handle an infinite reach. The others
        // are 1.5 to 20 units long.
        const float length = n % 10 == 0 ? std::numeric_limits<float>::infinity() : size(rng) * 5.0f;
        const std::uint32_t mask = masks[n % 3];
        // Masks repeat every three rounds and trigger modes every two, so all six pairings come up
        // within six rounds.
        const QueryTriggers triggers = n % 2 ? QueryTriggers::Collide : QueryTriggers::Ignore;

        std::optional<RaycastHit> expected;
        std::vector<ColliderId> expectedOverlap;
        const float radius = size(rng);
        for (const ColliderId id : ids) {
            const ColliderDesc* d = world.collider(id);
            if (!d || !d->enabled || !(mask & (1u << d->layer)) ||
                (d->isTrigger && triggers == QueryTriggers::Ignore)) {
                continue;
            }
            const Obb& box = *world.colliderBox(id);
            const auto hit = intersectRayObb(origin, dir, length, box);
            // The plain search keeps the nearest hit over all the boxes that pass the filter; the
            // order of the ids does not matter unless two distances are equal.
            if (hit && (!expected || hit->distance < expected->distance)) {
                // The user number is left at 0 because the comparison below reads only the
                // collider and the distance.
                expected = RaycastHit{id, 0, hit->distance, hit->point, hit->normal};
            }
            if (sphereOverlapsObb(origin, radius, box)) {
                expectedOverlap.push_back(id);
            }
        }
        const auto actual = world.raycast(origin, dir, length, mask, triggers);
        ASSERT_EQ(actual.has_value(), expected.has_value()) << "ray " << n;
        if (expected) {
            EXPECT_EQ(actual->collider, expected->collider) << "ray " << n;
            EXPECT_NEAR(actual->distance, expected->distance, 1e-4f) << "ray " << n;
        }
        // 128 entries are more than the 120 colliders ever added, so no match is cut off and the
        // count can serve as the end of the filled part.
        std::array<ColliderId, 128> out{};
        const size_t found = world.overlapSphere(origin, radius, mask, out, triggers);
        std::vector<ColliderId> got(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(found));
        auto byIndex = [](ColliderId a, ColliderId b) { return a.index < b.index; };
        // The two sides gather their ids in different orders, so both are sorted before they are
        // compared.
        std::sort(got.begin(), got.end(), byIndex);
        std::sort(expectedOverlap.begin(), expectedOverlap.end(), byIndex);
        EXPECT_EQ(got, expectedOverlap) << "sphere " << n;
        EXPECT_EQ(world.checkSphere(origin, radius, mask, triggers), !expectedOverlap.empty())
            << "sphere " << n;

        // overlapBounds: every box that touches the region, and nothing whose bounds miss it.
        const glm::vec3 half(size(rng), size(rng) * 0.5f, size(rng) * 3.0f);
        const Aabb region{origin - half, origin + half};
        // The same region as an oriented box, so that testObbObb can decide whether a turned
        // collider really touches it.
        Obb regionBox;
        regionBox.center = origin;
        regionBox.halfExtents = half;
        const size_t gathered = world.overlapBounds(region, mask, out, triggers);
        // The count becomes an iterator offset into the buffer next, so a larger one has to end
        // the test first.
        ASSERT_LE(gathered, out.size());
        const std::vector<ColliderId> inRegion(out.begin(),
                                               out.begin() + static_cast<std::ptrdiff_t>(gathered));
        for (const ColliderId id : ids) {
            const ColliderDesc* d = world.collider(id);
            const bool candidate = d && d->enabled && (mask & (1u << d->layer)) &&
                                   !(d->isTrigger && triggers == QueryTriggers::Ignore);
            const bool listed = std::find(inRegion.begin(), inRegion.end(), id) != inRegion.end();
            if (!candidate) {
                EXPECT_FALSE(listed) << "region " << n;
                continue;
            }
            const Obb& box = *world.colliderBox(id);
            // The two checks leave a gap between them. A turned box whose bounds meet the region
            // while the box itself does not touch it may be listed or not; callers of
            // overlapBounds have to accept such extras.
            if (testObbObb(box, regionBox).overlapping) {
                EXPECT_TRUE(listed) << "region " << n << ": a box touching it is missing";
            }
            if (!box.bounds().overlaps(region)) {
                EXPECT_FALSE(listed) << "region " << n << ": a box whose bounds miss it is listed";
            }
        }
    }
}

// The culling is kept up to date as colliders move (set by the owner, following their bodies,
// pushed out by a step), change size class, switch on and off, change kind or layer, leave
// and join; after any of that the queries must still answer exactly as testing every box.
TEST(PhysicsQueryCulling, AnswersStayExactWhileCollidersMoveResizeLeaveAndJoin) {
    std::mt19937 rng(77);
    auto uniform = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    // The longest edges run from 4.5 to 40 units, so a change from one entry to another alters a
    // box's reach by a lot.
    const glm::vec3 sizes[] = {
        {1.8f, 1.4f, 4.5f}, {2.5f, 3.0f, 10.0f}, {14.0f, 2.0f, 1.0f}, {30.0f, 8.0f, 40.0f}};
    PhysicsSettings weightless;
    // Without gravity the bodies do not fall out of the stretch that place() covers and the
    // queries look at.
    weightless.gravity = glm::vec3(0.0f);
    PhysicsWorld world(weightless);
    std::vector<BodyId> bodies;
    std::vector<ColliderId> ids;
    auto place = [&] { return glm::vec3(uniform(-6, 6), uniform(0, 1), uniform(0, 300)); };
    auto add = [&] {
        ColliderDesc d;
        d.pose.position = place();
        d.pose.rotation =
            pick(3) == 0 ? glm::angleAxis(uniform(-0.3f, 0.3f), glm::vec3(0, 1, 0)) : glm::quat(1, 0, 0, 0);
        d.size = sizes[pick(4)];
        d.isTrigger = pick(4) == 0;
        d.layer = pick(3);
        // About half the colliders ride on a body and about half of those bodies are kinematic, so
        // poses set directly, bodies moved and push-outs all have something to act on.
        if (pick(2) == 0) {
            BodyDesc b;
            b.position = d.pose.position;
            b.useGravity = false;
            b.isKinematic = pick(2) == 0;
            bodies.push_back(world.addBody(b));
            d.body = bodies.back();
        }
        ids.push_back(world.addCollider(d));
    };
    for (int i = 0; i < 90; ++i) {
        add();
    }
    const std::uint32_t masks[] = {kAll, 0b001, 0b110};
    // Counts the rays that hit something. Without it the test could pass on rays that all miss.
    int hits = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        // Every other round only moves things, so the queries also meet lists that were only
        // re-sorted, not rebuilt.
        const bool movesOnly = round % 2 == 0;
        std::optional<glm::vec3> pushedTo; // where the last push-out put a body
        for (int change = 0; change < 12; ++change) {
            const ColliderId id = ids[static_cast<size_t>(pick(static_cast<int>(ids.size())))];
            // The cases that only move things. Size, switching, trigger, layer and joining or
            // leaving are kept for the odd rounds.
            const int kinds[] = {0, 1, 7, 8, 9};
            // Such a round ends on a push-out, the one move that comes from inside a step.
            switch (movesOnly ? (change == 11 ? 9 : kinds[pick(5)]) : pick(10)) {
            case 0:
                world.setColliderPose(id, {place(), glm::quat(1, 0, 0, 0), glm::vec3(1.0f)});
                break;
            case 1: // a short move, as driving cars make
                if (const ColliderDesc* d = world.collider(id)) {
                    world.setColliderPose(id, {d->pose.position + glm::vec3(0, 0, uniform(-1, 1)),
                                               d->pose.rotation, d->pose.scale});
                }
                break;
            case 2:
                world.setSize(id, sizes[pick(4)]);
                break;
            case 3:
                world.setEnabled(id, !world.collider(id)->enabled);
                break;
            case 4:
                world.setTrigger(id, !world.collider(id)->isTrigger);
                break;
            case 5:
                world.setLayer(id, pick(3));
                break;
            case 6:
                world.removeCollider(id);
                // Ids in the list must stay live, because the loops dereference world.collider(id)
                // without a null check. Adding one collider for the one removed holds the number
                // at 90, below the 128 entries of the buffer.
                ids.erase(std::find(ids.begin(), ids.end(), id));
                add();
                break;
            case 7:
                if (!bodies.empty()) {
                    const BodyId b = bodies[static_cast<size_t>(pick(static_cast<int>(bodies.size())))];
                    world.setBodyPose(b, place(), glm::quat(1, 0, 0, 0));
                }
                break;
            case 8: // bodies pushed out of one another
                world.step();
                world.clearEvents();
                break;
            default: // a body dropped into a box, and pushed out of it by metres
                if (!bodies.empty()) {
                    BodyId b = bodies[static_cast<size_t>(pick(static_cast<int>(bodies.size())))];
                    // Kinematic bodies are not moved by a push-out, so up to eight fresh draws
                    // look for one that is not. If all fail, the round goes on with the last one
                    // drawn.
                    for (int tries = 0; tries < 8 && world.body(b)->isKinematic; ++tries) {
                        b = bodies[static_cast<size_t>(pick(static_cast<int>(bodies.size())))];
                    }
                    world.setBodyPose(b, world.colliderBox(id)->center, glm::quat(1, 0, 0, 0));
                    (void)world.checkSphere(place(), 1.0f); // a query sees it there first
                    world.step();
                    world.clearEvents();
                    // In a round that only moves things this is the final change, so the body is
                    // still at this place when the queries begin.
                    pushedTo = world.body(b)->position;
                }
                break;
            }
        }
        for (int n = 0; n < 40; ++n) {
            // Also above the road, where push-outs put bodies, and first at the body pushed last.
            glm::vec3 origin = place() + glm::vec3(0, n % 3 == 0 ? uniform(2, 8) : 0.0f, 0);
            // Odd rays run exactly along z, in either direction, and so have two zero components;
            // even ones point anywhere, with little slope.
            glm::vec3 direction = n % 2 ? glm::vec3(0, 0, pick(2) ? 1.0f : -1.0f)
                                        : glm::vec3(uniform(-1, 1), uniform(-0.2f, 0.2f), uniform(-1, 1));
            if (pushedTo && n < 2) {
                // Ray 0 starts 15 units before the pushed body and looks towards it, with no
                // length limit, all layers and triggers included. Ray 1 starts at the body's own
                // position.
                origin = *pushedTo + glm::vec3(0, 0, n == 0 ? -15.0f : 0.0f);
                direction = {0, 0, 1};
            }
            // The distances are compared below without a tolerance, so the way this is computed
            // matters: glm::normalize multiplies by an inverse square root and can differ in the
            // last bits.
            const glm::vec3 dir = direction / glm::length(direction);
            const float length = n % 7 == 0 ? std::numeric_limits<float>::infinity() : uniform(1, 30);
            const std::uint32_t mask = masks[n % 3];
            const QueryTriggers triggers = n % 4 == 0 ? QueryTriggers::Collide : QueryTriggers::Ignore;
            const float radius = uniform(0.5f, 12.0f);

            std::optional<RaycastHit> expected;
            std::vector<std::uint32_t> expectedOverlap;
            for (const ColliderId id : ids) {
                const ColliderDesc& d = *world.collider(id);
                if (!d.enabled || !(mask & (1u << d.layer)) ||
                    (d.isTrigger && triggers == QueryTriggers::Ignore)) {
                    continue;
                }
                const Obb& box = *world.colliderBox(id);
                const auto hit = intersectRayObb(origin, dir, length, box);
                // Equal distances go to the lower index. This gives one right answer whatever
                // order the boxes are visited in, and raycast is held to the same rule.
                if (hit && (!expected || hit->distance < expected->distance ||
                            (hit->distance == expected->distance && id.index < expected->collider.index))) {
                    expected = RaycastHit{id, 0, hit->distance, hit->point, hit->normal};
                }
                if (sphereOverlapsObb(origin, radius, box)) {
                    expectedOverlap.push_back(id.index);
                }
            }
            // Takes the direction before normalising, while the plain loop uses the unit one; both
            // must arrive at the same distance.
            const auto actual = world.raycast(origin, direction, length, mask, triggers);
            ASSERT_EQ(actual.has_value(), expected.has_value()) << "ray " << n;
            if (expected) {
                ++hits;
                EXPECT_EQ(actual->collider, expected->collider) << "ray " << n;
                EXPECT_EQ(actual->distance, expected->distance) << "ray " << n;
            }
            std::array<ColliderId, 128> out{};
            const size_t found = world.overlapSphere(origin, radius, mask, out, triggers);
            // Guards the loop below, which reads as many entries as the count says.
            ASSERT_LE(found, out.size());
            std::vector<std::uint32_t> got;
            for (size_t i = 0; i < found; ++i) {
                got.push_back(out[i].index);
            }
            std::sort(got.begin(), got.end());
            std::sort(expectedOverlap.begin(), expectedOverlap.end());
            EXPECT_EQ(got, expectedOverlap) << "sphere " << n;
            EXPECT_EQ(world.checkSphere(origin, radius, mask, triggers), !expectedOverlap.empty())
                << "sphere " << n;
        }
    }
    // Of the 2400 rays, 60 rounds of 40, more than 200 must have hit.
    EXPECT_GT(hits, 200);
}

// Queries that ignore triggers leave the trigger lists to catch up later: changes that pile
// up meanwhile (moves, joins, leaves, switches of kind) must all show once a query looks at
// triggers again.
TEST(PhysicsQueryCulling, TriggersChangedWhileOnlySolidsWereAskedForAreFoundWhereTheyAre) {
    std::mt19937 rng(5);
    auto uniform = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    PhysicsWorld world;
    std::vector<ColliderId> ids;
    auto place = [&] { return glm::vec3(uniform(-6, 6), 0.0f, uniform(0, 120)); };
    auto add = [&] {
        ColliderDesc d;
        d.pose.position = place();
        d.size = pick(3) == 0 ? glm::vec3(14, 1, 0.5f) : glm::vec3(1.8f, 1.4f, 4.2f);
        d.isTrigger = pick(2) == 0;
        ids.push_back(world.addCollider(d));
    };
    for (int i = 0; i < 30; ++i) {
        add();
    }
    // Compares one overlapSphere call with a plain loop and returns whether the sets agree. Layers
    // and the enabled switch are not checked, as this test leaves both at their defaults.
    auto exact = [&](const glm::vec3& origin, float radius, QueryTriggers triggers) {
        std::vector<std::uint32_t> expected;
        for (const ColliderId id : ids) {
            if ((triggers == QueryTriggers::Collide || !world.collider(id)->isTrigger) &&
                sphereOverlapsObb(origin, radius, *world.colliderBox(id))) {
                expected.push_back(id.index);
            }
        }
        std::array<ColliderId, 64> out{};
        const size_t found = world.overlapSphere(origin, radius, kAll, out, triggers);
        std::vector<std::uint32_t> got;
        // The smaller of the two keeps the read inside the buffer. A count that is too high still
        // fails, since at most 30 colliders can be expected.
        for (size_t i = 0; i < std::min(found, out.size()); ++i) {
            got.push_back(out[i].index);
        }
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        return got == expected;
    };
    int checked = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        // Three bursts of six changes, 18 in all, go by before a query in this round asks for
        // triggers.
        for (int burst = 0; burst < 3; ++burst) {
            for (int change = 0; change < 6; ++change) {
                const ColliderId id = ids[static_cast<size_t>(pick(static_cast<int>(ids.size())))];
                switch (pick(4)) {
                case 0:
                case 1: // most changes move things along, as the road does
                    // The shift averages three units towards lower z, so boxes drift along
                    // together while the replacements join anywhere on the stretch.
                    world.setColliderPose(
                        id, {world.collider(id)->pose.position + glm::vec3(0, 0, uniform(-9, 3)),
                             glm::quat(1, 0, 0, 0), glm::vec3(1.0f)});
                    break;
                case 2:
                    // A switch of kind makes a collider enter or leave the answers that ignore
                    // triggers without moving it.
                    world.setTrigger(id, !world.collider(id)->isTrigger);
                    break;
                default:
                    world.removeCollider(id);
                    ids.erase(std::find(ids.begin(), ids.end(), id));
                    add();
                    break;
                }
            }
            for (int n = 0; n < 3; ++n) {
                // These queries leave triggers out, and must be right themselves while the trigger
                // changes are piling up.
                ASSERT_TRUE(exact(place(), uniform(1, 8), QueryTriggers::Ignore));
                (void)world.raycast(place(), {0, 0, 1}, 20.0f);
            }
        }
        for (int n = 0; n < 5; ++n) {
            // The first queries of the round to include triggers, and so the ones that must show
            // every change from the bursts at once.
            ASSERT_TRUE(exact(place(), uniform(1, 8), QueryTriggers::Collide)) << "sphere " << n;
            ++checked;
        }
    }
    // 40 rounds of five checks. It confirms that the loops ran to their end.
    EXPECT_EQ(checked, 200);
}

// A world sized ahead for what will join keeps its room while that joins, steps and is asked;
// one that held as many before has the room already.
TEST(PhysicsWorldCapacity, RoomReservedAheadOrHeldBeforeIsNotOutgrown) {
    PhysicsWorld world;
    // Adds bodies with their colliders and returns the ids, so that the caller can remove the
    // bodies again. The first collider on a body is solid and the rest are triggers.
    auto fill = [&world](int bodies, int collidersPerBody) {
        std::vector<BodyId> added;
        for (int b = 0; b < bodies; ++b) {
            BodyDesc desc;
            desc.position = {0, 0, static_cast<float>(b) * 0.5f}; // overlapping: many pairs
            added.push_back(world.addBody(desc));
            for (int c = 0; c < collidersPerBody; ++c) {
                ColliderDesc d;
                d.pose.position = desc.position;
                d.isTrigger = c > 0;
                d.body = added.back();
                world.addCollider(d);
            }
        }
        return added;
    };
    // The two numbers are exactly what the fill below adds: 40 bodies with three colliders each
    // make 120.
    world.reserve(40, 120);
    const size_t bodyRoom = world.bodyCapacity();
    const size_t colliderRoom = world.colliderCapacity();
    EXPECT_GE(bodyRoom, 40u);
    EXPECT_GE(colliderRoom, 120u);
    // Event room is tied to the colliders there is room for, not to those present, so it must be
    // right while the world is still empty.
    EXPECT_GE(world.eventCapacity(), 4 * PhysicsWorld::kPairsPerCollider * colliderRoom);
    const std::vector<BodyId> bodies = fill(40, 3);
    world.step();
    (void)world.raycast({0, 0, -5}, {0, 0, 1}, 50.0f, kAll, QueryTriggers::Collide);
    // Equality is the point here: a larger value would mean that joining, stepping or querying had
    // made the storage grow.
    EXPECT_EQ(world.bodyCapacity(), bodyRoom);
    EXPECT_EQ(world.colliderCapacity(), colliderRoom);

    // Reserving what fits in the free slots asks for nothing more.
    for (const BodyId b : bodies) {
        world.removeBody(b);
    }
    // The 40 removed bodies left 40 free slots. If the request were added on top of them, the
    // world would need room for 80.
    world.reserve(40, 0);
    EXPECT_EQ(world.bodyCapacity(), bodyRoom);

    // Growing on its own, the world sizes everything for the slots it grew to.
    PhysicsWorld grown;
    // No reserve call here: the colliders are added one by one, and the event room has to follow
    // the collider room by the same rule as after a reserve.
    for (int i = 0; i < 50; ++i) {
        grown.addCollider({});
    }
    EXPECT_GE(grown.colliderCapacity(), 50u);
    EXPECT_GE(grown.eventCapacity(), 4 * PhysicsWorld::kPairsPerCollider * grown.colliderCapacity());
}

} // namespace
} // namespace engine
