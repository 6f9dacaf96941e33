// The transform's cached world values and its world version, which the physics sync relies on
// to hand over only what moved.
#include "Engine/Core/Runtime.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
namespace {

// root -> mid -> leaf -> tip, and a sibling of mid.
struct Chain {
    // Members are initialised in the order they are declared, so the runtime must come first and
    // each parent before its children.
    Runtime runtime;
    Transform& root = runtime.createObject("root")->transform();
    Transform& mid = runtime.createObject("mid", &root)->transform();
    Transform& leaf = runtime.createObject("leaf", &mid)->transform();
    Transform& tip = runtime.createObject("tip", &leaf)->transform();
    Transform& sibling = runtime.createObject("sibling", &root)->transform();
};

// The three world values of a transform, compared component by component with no tolerance. A
// cached value therefore has to come out of the same float operations, in the same order, as the
// recomputed one.
struct Placement {
    glm::mat4 matrix;
    glm::quat rotation;
    glm::vec3 scale;

    static Placement of(const Transform& t) { return {t.localToWorldMatrix(), t.rotation(), t.lossyScale()}; }
    bool operator==(const Placement&) const = default;
    // GoogleTest finds this by argument-dependent lookup and prints it when a comparison fails.
    // The rotation is written w first.
    friend void PrintTo(const Placement& p, std::ostream* os) {
        // The fourth column of the matrix holds the translation, which is the world position.
        const glm::vec3 at(p.matrix[3]);
        *os << "at (" << at.x << ", " << at.y << ", " << at.z << "), rotation (" << p.rotation.w << ", "
            << p.rotation.x << ", " << p.rotation.y << ", " << p.rotation.z << "), scale (" << p.scale.x
            << ", " << p.scale.y << ", " << p.scale.z << ")";
    }
};

// The world values worked out from the local ones along the parent chain, the way the
// uncached transform did on every call.
Placement recomputed(const Transform& t) {
    // The scale applies first, then the rotation, then the translation. Another order would let
    // the scale or the turn act on the position too.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) *
                            glm::mat4_cast(t.localRotation()) * glm::scale(glm::mat4(1.0f), t.localScale());
    // Without a parent the local values are the world values, which ends the recursion.
    if (!t.parent()) {
        return {local, t.localRotation(), t.localScale()};
    }
    // Recurses to the top and combines on the way back, parent on the left. The scale is
    // multiplied axis by axis and takes no account of turns in between, so it is exact only as
    // long as no turn mixes unequal axes.
    const Placement above = recomputed(*t.parent());
    return {above.matrix * local, above.rotation * t.localRotation(), above.scale * t.localScale()};
}

// One change to the chain, with the name that marks it in a failure message.
struct Step {
    const char* name;
    std::function<void(Chain&)> apply;
    bool leafMoves;
};

// Each step runs on the chain as the steps before it left it; `leafMoves` says whether the
// leaf's world placement may change (its version must move on) or stays as it was (its
// version must stay, so a cache of it is not refreshed for nothing).
const std::vector<Step>& steps() {
    // Built once and shared by two tests, each replaying it from the start on its own Chain. The
    // order matters: the old parent's move leaves the leaf alone only because the step before hung
    // the leaf under the sibling, so a step put in or moved can turn a later leafMoves wrong.
    static const std::vector<Step> list = {
        {"the leaf's own position",
         [](Chain& c) {
             c.leaf.setLocalPosition({1, 2, 3});
         },
         true},
        {"its parent turns",
         [](Chain& c) {
             c.mid.setLocalEulerAngles({0, 90, 0});
         },
         true},
        {"the root scales",
         [](Chain& c) {
             c.root.setLocalScale({2, 1, 3});
         },
         true},
        {"the parent moves, then the root turns before anything is read",
         [](Chain& c) {
             // Two changes on two levels with no read between them: the root's turn must get
             // through although the leaf is already out of date from the first change.
             c.mid.setLocalPosition({0, 0, 5});
             c.root.setLocalEulerAngles({10, 20, 30});
         },
         true},
        {"the root moves, only the tip is read, the root moves again",
         [](Chain& c) {
             // The tip's position depends on every transform above it, so the read brings them up
             // to date between the moves. The second move must make the leaf out of date again,
             // though nobody asked for the leaf itself.
             c.root.setPosition({4, 0, 0});
             (void)c.tip.position();
             c.root.setPosition({-4, 0, 0});
         },
         true},
        {"the parent is read, then the root moves",
         [](Chain& c) {
             (void)c.mid.rotation();
             // The true asks for world space. Only mid was read before, so the levels of the chain
             // differ in how fresh they are when the root moves.
             c.root.translate({0, 1, 0}, true);
         },
         true},
        {"the leaf turns in world space",
         [](Chain& c) {
             c.leaf.rotate({0, 45, 0}, true);
         },
         true},
        {"the leaf moves to the sibling keeping its local placement",
         [](Chain& c) { c.leaf.setParent(&c.sibling, false); }, true},
        {"the old parent moves",
         [](Chain& c) {
             // The leaf now hangs from the sibling, so mid no longer carries it and its version
             // has to stay.
             c.mid.setLocalPosition({9, 9, 9});
         },
         false},
        {"the new parent moves",
         [](Chain& c) {
             c.sibling.setLocalPosition({0, 3, 0});
         },
         true},
        {"the leaf goes back keeping its world placement", [](Chain& c) { c.leaf.setParent(&c.mid); }, true},
        {"setting the same parent again", [](Chain& c) { c.leaf.setParent(&c.mid); }, false},
        {"the sibling moves",
         [](Chain& c) {
             // The leaf went back under mid two steps earlier, and the sibling must have let go of
             // it.
             c.sibling.setLocalPosition({7, 0, 0});
         },
         false},
        {"the tip below the leaf moves",
         [](Chain& c) {
             // Changes travel down the chain and not up, so a move of the tip leaves the leaf's
             // version alone.
             c.tip.setLocalPosition({0, 0, 1});
         },
         false},
        {"reads everywhere",
         [](Chain& c) {
             (void)c.root.position();
             (void)c.leaf.forward();
             (void)c.tip.lossyScale();
             (void)c.mid.worldToLocalMatrix();
         },
         false},
        {"the parent goes back to where the turned, scaled root is",
         [](Chain& c) {
             // With no offset, no turn and a scale that is still one, mid's world placement equals
             // the root's. The root then turns after the tip was read, and that turn must still
             // reach the leaf through a parent that adds nothing of its own.
             c.mid.setLocalPosition({0, 0, 0});
             c.mid.setLocalRotation({1, 0, 0, 0});
             (void)c.tip.rotation();
             c.root.setLocalEulerAngles({0, -35, 5});
         },
         true},
        {"the parent leaves the root's place again",
         [](Chain& c) {
             // From here mid has an offset again, so the leaf's placement must once more include
             // it.
             c.mid.setLocalPosition({0, 0.5f, 0});
         },
         true},
        {"the leaf spins about its x axis, unread",
         [](Chain& c) {
             // Angles are in radians. With no read between them the two spins have to add up: 0.3
             // - 1.1 is a turn of -0.8.
             c.leaf.spinAboutLocalX(0.3f);
             c.leaf.spinAboutLocalX(-1.1f);
         },
         true},
        {"the parent spins, then the tip is read and the parent spins again",
         [](Chain& c) {
             // Reading the tip forces the first spin to be worked out while the second comes after
             // it. Mid must end up turned by 2.25 in all, with neither spin lost nor counted
             // twice.
             c.mid.spinAboutLocalX(2.0f);
             (void)c.tip.position();
             c.mid.spinAboutLocalX(0.25f);
         },
         true},
        {"the leaf spins, then is turned outright",
         [](Chain& c) {
             // The rotation set next replaces the spin of 0.7 instead of adding to it.
             c.leaf.spinAboutLocalX(0.7f);
             c.leaf.setLocalEulerAngles({0, 30, 0});
         },
         true},
        {"the tip spins", [](Chain& c) { c.tip.spinAboutLocalX(0.5f); }, false},
        {"the leaf leaves its parent keeping its local placement",
         [](Chain& c) { c.leaf.setParent(nullptr, false); }, true},
        {"a new object is made under the leaf", [](Chain& c) { c.runtime.createObject("new", &c.leaf); },
         false},
    };
    return list;
}

// Every transform is read after each step, so in this test a change mostly meets fresh caches. The
// version test below reads only the leaf, which leaves the others as the steps left them.
TEST(TransformWorldCache, WorldValuesFollowEveryChangeHereOrAbove) {
    Chain c;
    for (const Step& step : steps()) {
        SCOPED_TRACE(step.name);
        step.apply(c);
        for (const Transform* t : {&c.root, &c.mid, &c.leaf, &c.tip, &c.sibling}) {
            SCOPED_TRACE(t->sceneObject().name());
            EXPECT_EQ(Placement::of(*t), recomputed(*t));
            // The position has its own getter, so it is checked against the recomputed matrix as
            // well as through the matrix getter.
            EXPECT_EQ(t->position(), glm::vec3(recomputed(*t).matrix[3]));
        }
    }
}

// Checks both directions: a version that stands still after a move would leave a cache out of
// date, and one that moves on for nothing would make it refresh without need.
TEST(TransformWorldCache, VersionMovesOnExactlyWhenThePlacementMayHaveChanged) {
    Chain c;
    for (const Step& step : steps()) {
        SCOPED_TRACE(step.name);
        // A cache of the leaf: its placement read with its version.
        const Placement before = Placement::of(c.leaf);
        const std::uint64_t version = c.leaf.worldVersion();
        step.apply(c);
        if (step.leafMoves) {
            // Only a difference is asked for, not a rise or a step of one, since one step may
            // change the leaf several times.
            EXPECT_NE(c.leaf.worldVersion(), version);
        } else {
            EXPECT_EQ(c.leaf.worldVersion(), version);
            EXPECT_EQ(Placement::of(c.leaf), before)
                << "an unchanged version must mean an unchanged placement";
        }
    }
}

// Long runs of random changes, checked against caches of every transform as the physics sync
// keeps them: whenever a version is unchanged, the placement read with it must be too.
TEST(TransformWorldCache, AnUnchangedVersionNeverHidesAMove) {
    Chain c;
    // The re-parenting case below picks parents by index: 0 must stay the root and 4 the sibling.
    std::vector<Transform*> all = {&c.root, &c.mid, &c.leaf, &c.tip, &c.sibling};
    struct Cache {
        std::uint64_t version;
        Placement placement;
    };
    std::vector<Cache> caches;
    for (Transform* t : all) {
        caches.push_back({t->worldVersion(), Placement::of(*t)});
    }
    std::uint32_t seed = 12345;
    // A small generator with a fixed seed, so a failing round comes back on the next run. The
    // unsigned product wraps around by definition, and the low eight bits are dropped because they
    // repeat soonest in a generator of this kind.
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 2000; ++round) {
        Transform& t = *all[next(static_cast<std::uint32_t>(all.size()))];
        // next(100) gives 0 to 99, so v runs from -5.0 to 4.9 in steps of 0.1.
        const float v = static_cast<float>(next(100)) * 0.1f - 5.0f;
        switch (next(6)) {
        case 0:
            t.setLocalPosition({v, -v, 0.5f * v});
            break;
        case 1:
            t.setLocalEulerAngles({v * 7.0f, v * 11.0f, 0});
            break;
        case 2:
            // The scale runs from 0.5 to 1.49 and so never reaches zero, which would leave no
            // inverse for a re-parent that keeps the world placement.
            t.setLocalScale({1.0f + 0.1f * v, 1, 1});
            break;
        case 3: { // re-parent without cycles: under the root or one of its children, or to the top
            // One time in four the new parent is none, otherwise the root or the sibling. No loop
            // can form: only those two are ever handed out as parents, the root itself is never
            // hung anywhere, and the sibling is refused as its own parent.
            Transform* parent = next(4) == 0 ? nullptr : all[next(2) == 0 ? 0 : 4];
            if (&t != &c.root && parent != &t) {
                // The second argument is random too, so both ways of re-parenting occur, keeping
                // the world placement and keeping the local one.
                t.setParent(parent, next(2) == 0);
            }
            break;
        }
        default: // reads only
            (void)all[next(static_cast<std::uint32_t>(all.size()))]->rotation();
            break;
        }
        // Only some caches are refreshed each round, so others see several changes at once.
        for (size_t i = 0; i < all.size(); ++i) {
            // Only an unchanged version promises anything. A version that moved on says the
            // placement may have changed, so nothing is compared then.
            if (all[i]->worldVersion() == caches[i].version) {
                ASSERT_EQ(Placement::of(*all[i]), caches[i].placement)
                    << "round " << round << ", transform " << i;
            } else if (next(3) == 0) {
                // The cache is refreshed one time in three; left alone, it keeps its old version,
                // which must go on differing from the current one unless the placement is the same
                // again.
                caches[i] = {all[i]->worldVersion(), Placement::of(*all[i])};
            }
        }
    }
}

// A spin waits to be worked out until something reads the rotation; what it then gives is the
// same turns made with rotate() at once, whether it is read after every turn, after some or
// after thousands (a wheel that nobody draws for minutes), and a rotation set outright drops it.
TEST(TransformSpin, PendingTurnsComeOutAsTheTurnsMadeAtOnce) {
    struct Case {
        const char* name;
        float degrees;
        int turns;
        int readEvery; // 0: read only at the end
    };
    const Case cases[] = {
        {"read after every turn", 7.5f, 50, 1},   {"read after every third", -12.0f, 60, 3},
        {"read once after many", 19.0f, 5000, 0}, {"backwards, read once after many", -33.0f, 5000, 0},
        {"one tiny turn", 1e-3f, 1, 0},           {"no turn", 0.0f, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime runtime;
        Transform& car = runtime.createObject("car")->transform();
        // Two siblings that start out alike: spun gets the spins that wait, turned gets the same
        // turns through rotate(), and the two must agree. The hub hangs below spun to show that
        // the spins reach its children.
        Transform& spun = runtime.createObject("spun", &car)->transform();
        Transform& turned = runtime.createObject("turned", &car)->transform();
        Transform& hub = runtime.createObject("hub", &spun)->transform();
        for (Transform* t : {&spun, &turned}) {
            t->setLocalPosition({0.8f, 0.3f, 1.2f});
            // Half a turn about z points the local x axis along the parent's -x. A spin made about
            // the parent's axis by mistake would run the other way and show up.
            t->setLocalEulerAngles({0.0f, 0.0f, 180.0f});
        }
        // The hub sits on the spin axis, so the turns leave its position alone and change only its
        // world rotation. Its version has to move on all the same.
        hub.setLocalPosition({0.1f, 0.0f, 0.0f});
        car.setLocalPosition({0.0f, 0.0f, 5.0f});
        for (int i = 1; i <= c.turns; ++i) {
            const std::uint64_t version = hub.worldVersion();
            (void)hub.position();
            spun.spinAboutLocalX(glm::radians(c.degrees));
            turned.rotate({c.degrees, 0.0f, 0.0f}, false);
            // A spin of zero changes nothing, so no demand is made on the version either way.
            if (c.degrees != 0.0f) {
                ASSERT_NE(hub.worldVersion(), version) << "turn " << i << ": what hangs below moved";
            }
            if (c.readEvery > 0 && i % c.readEvery == 0) {
                // q and -q are the same rotation, hence the absolute value of the dot product. It
                // is the cosine of half the angle between the two, so 1e-5 below one allows about
                // half a degree.
                ASSERT_GT(std::abs(glm::dot(spun.localRotation(), turned.localRotation())), 1.0f - 1e-5f)
                    << "turn " << i;
            }
            // The parent moves between the turns, so its changes mix with the spins: after 5000
            // turns the car has gone from z 5 to about -495.
            car.translate({0.0f, 0.0f, -0.1f}, true);
        }
        const glm::quat want = turned.localRotation();
        EXPECT_GT(std::abs(glm::dot(spun.rotation(), turned.rotation())), 1.0f - 1e-5f);
        EXPECT_GT(std::abs(glm::dot(spun.localRotation(), want)), 1.0f - 1e-5f);
        // Rounding over thousands of turns must not make the quaternion drift away from unit
        // length, which would scale whatever it rotates.
        EXPECT_NEAR(glm::length(spun.localRotation()), 1.0f, 1e-6f);
        // The hub's local offset put through turned gives the place the hub must have, since spun
        // and turned share parent, position and rotation.
        const glm::vec3 wantHub = turned.transformPoint({0.1f, 0.0f, 0.0f});
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(hub.position()[k], wantHub[k], 1e-4f) << k;
        }
        // Compared exactly: a spin of zero may not even round the rotation anew.
        if (c.degrees == 0.0f) {
            EXPECT_EQ(spun.localRotation(), want) << "no turn leaves the rotation as it was";
        }
    }

    Runtime runtime;
    Transform& t = runtime.createObject("t")->transform();
    // This spin is still waiting when the rotation is set. If it were kept, the result would be a
    // turn of one radian and not the identity.
    t.spinAboutLocalX(1.0f);
    t.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(t.localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) << "set outright, the spin is gone";
    EXPECT_EQ(t.localToWorldMatrix(), glm::mat4(1.0f));
}

TEST(TransformWorldSetters, WorldPlacementIsReachedUnderPlainAndPlacedParents) {
    Chain c;
    const glm::vec3 target(3.0f, -2.0f, 7.5f);
    const glm::quat turn = Transform::fromEuler({10.0f, 40.0f, -25.0f});
    // The root is plain (at the origin, unturned); then it is moved, turned and scaled.
    for (int placed = 0; placed < 2; ++placed) {
        SCOPED_TRACE(placed ? "placed parent" : "plain parent");
        if (placed) {
            c.root.setLocalPosition({1.0f, 2.0f, -4.0f});
            c.root.setLocalRotation(Transform::fromEuler({0.0f, 90.0f, 15.0f}));
            c.root.setLocalScale(glm::vec3(2.0f));
        }
        c.mid.setPosition(target);
        c.mid.setRotation(turn);
        const glm::vec3 at = c.mid.position();
        const glm::quat rotation = c.mid.rotation();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(at[i], target[i], 1e-4f) << i;
        }
        // Either sign of the quaternion stands for the same rotation.
        EXPECT_NEAR(std::abs(glm::dot(rotation, turn)), 1.0f, 1e-5f);
        if (!placed) {
            // Compared exactly, since going through the inverse of a parent that adds nothing
            // could only bring rounding in.
            EXPECT_EQ(c.mid.localPosition(), target) << "under a plain parent local is world";
            EXPECT_EQ(c.mid.localRotation(), glm::normalize(turn));
        }
    }
}

TEST(TransformEuler, TurnsAboutSomeAxesAreTheFullProductExactly) {
    // The order is y, x, z from left to right, so the z turn acts first and the y turn last.
    const auto fullProduct = [](const glm::vec3& d) {
        const glm::vec3 r = glm::radians(d);
        return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
               glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    };
    // Zero angles stand in every place, because those are where factors of the product could be
    // skipped. The negative zero, the angle of 1e-6 and the two full turns come close to such a
    // case without being plain zeros.
    const glm::vec3 cases[] = {{0, 0, 0},     {12.5f, 0, 0},      {0, -90, 0},  {0, 0, 271},
                               {30, 45, 0},   {0, 45, -60},       {30, 0, -60}, {30, 45, -60},
                               {-0.0f, 0, 7}, {359.9f, 1e-6f, 0}, {720, 0, 0}};
    for (const glm::vec3& d : cases) {
        const glm::quat expected = fullProduct(d);
        const glm::quat got = Transform::fromEuler(d);
        for (int i = 0; i < 4; ++i) {
            // Compared exactly, though == takes 0 and -0 as equal, so a zero of the other sign
            // passes.
            EXPECT_EQ(got[i], expected[i]) << d.x << " " << d.y << " " << d.z << " component " << i;
        }
    }
}

} // namespace
} // namespace engine
