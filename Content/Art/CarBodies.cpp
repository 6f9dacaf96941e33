/*
 * Generates car meshes from a set of proportions and holds the tables of named designs that supply
 * them. buildCar first clamps the CarShape, then derives a Frame and a Profile that the add
 * functions share; asking Profile for the deck height keeps parts seated when the shape changes.
 * Two MeshBuilders fill side by side, one for painted parts and one for fixed colours. The cabin
 * is worked out before the rear load and scoop, and the wheels before the fenders, because those
 * steps read them. The car is centred on x and z, with its nose towards +z and its tyres resting
 * at y = 0.
 */
#include "Content/Art/CarBodies.h"

#include "Content/Art/MeshBuilder.h"

#include <glm/common.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace velkora::art {

namespace {

// White, because the real paint is the material colour set when the car is dressed. Everything
// added to the body mesh uses this colour, and everything in a fixed colour goes to the trim mesh.
const glm::vec4 kPaint{1.0f};
const glm::vec4 kGlass{0.10f, 0.14f, 0.20f, 1.0f};
const glm::vec4 kHeadlight{1.0f, 0.97f, 0.85f, 1.0f};
const glm::vec4 kBrakeLight{0.85f, 0.05f, 0.05f, 1.0f};
const glm::vec4 kIndicator{1.0f, 0.55f, 0.05f, 1.0f};
const glm::vec4 kDark{0.10f, 0.10f, 0.11f, 1.0f};
const glm::vec4 kGrille{0.05f, 0.05f, 0.06f, 1.0f};
const glm::vec4 kBumper{0.18f, 0.18f, 0.19f, 1.0f};
const glm::vec4 kCargo{0.93f, 0.93f, 0.90f, 1.0f};
const glm::vec4 kPlate{0.95f, 0.95f, 0.85f, 1.0f};
const glm::vec4 kRoofLamp{1.0f, 0.92f, 0.55f, 1.0f};

// Keeps every parameter in a range the generator handles, so no input makes a broken mesh.
CarShape sanitized(CarShape s) {
    // NaN and infinity become the lower limit. The calls below run in dependency order:
    // wheelRadius limits clearance, clearance limits height, and both limit beltHeight, which in
    // turn caps the nose and tail. Each lower limit must stay at or below its upper one, as
    // std::clamp requires; a height of at least clearance + 0.7 leaves beltHeight a span from
    // clearance + 0.25 to at least clearance + 0.4.
    auto fix = [](float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : lo; };
    s.length = fix(s.length, 2.5f, 14.0f);
    s.width = fix(s.width, 1.2f, 2.8f);
    s.wheelRadius = fix(s.wheelRadius, 0.2f, 0.7f);
    s.wheelWidth = fix(s.wheelWidth, 0.12f, 0.5f);
    s.clearance = fix(s.clearance, 0.08f, s.wheelRadius * 0.85f);
    s.height = fix(s.height, s.clearance + 0.7f, 3.8f);
    s.beltHeight = fix(s.beltHeight, s.clearance + 0.25f, s.height - 0.3f);
    s.noseHeight = fix(s.noseHeight, s.clearance + 0.15f, s.beltHeight);
    s.tailHeight = fix(s.tailHeight, s.clearance + 0.15f, s.beltHeight);
    // The lower limit of 0.02 keeps Profile::topAt from dividing by zero. The upper limit of 0.45
    // on both slopes leaves at least a tenth of the length flat at belt height, so the two ramps
    // can't overlap.
    s.noseSlope = fix(s.noseSlope, 0.02f, 0.45f);
    s.tailSlope = fix(s.tailSlope, 0.02f, 0.45f);
    s.cabinLength = fix(s.cabinLength, 0.15f, 0.97f);
    s.cabinCentre = fix(s.cabinCentre, -0.4f, 0.4f);
    s.cabinWidth = fix(s.cabinWidth, 0.5f, 0.84f);
    // Zero, a negative value or NaN means the cabin is as tall as the vehicle. A positive value
    // lets it be lower, as on a truck whose cargo box rises above the cab.
    s.cabinHeight = s.cabinHeight > 0.0f ? fix(s.cabinHeight, s.beltHeight + 0.3f, s.height) : s.height;
    s.windscreenRake = fix(s.windscreenRake, 0.0f, 0.6f);
    s.rearRake = fix(s.rearRake, 0.0f, 0.6f);
    // The rakes are fractions of the cabin length, so their sum is what the sloping glass takes
    // from the roof. Scaling both by the same factor keeps their ratio: CarComet's 0.42 and 0.45
    // add up to 0.87 and become about 0.41 and 0.44, leaving 15% for the roof.
    if (s.windscreenRake + s.rearRake > 0.85f) {
        const float k = 0.85f / (s.windscreenRake + s.rearRake);
        s.windscreenRake *= k;
        s.rearRake *= k;
    }
    s.rearLoadLength = fix(s.rearLoadLength, 0.0f, 0.8f);
    s.wheelbase = fix(s.wheelbase, 0.3f, 0.85f);
    s.wheelOffset = fix(s.wheelOffset, -0.2f, 0.2f);
    return s;
}

// The lower body's top height along z: the boot falls to the tail and the bonnet to the nose,
// each through a slightly bulging midpoint.
struct Profile {
    // The rear end, the front end and the length. The shape is held by reference, so it must
    // outlive the Profile; buildCar keeps both as locals.
    float zt, zn, L;
    const CarShape& s;

    float topAt(float z) const {
        const float tailEnd = zt + s.tailSlope * L;
        const float noseStart = zn - s.noseSlope * L;
        if (z <= tailEnd) {
            const float t = (z - zt) / (tailEnd - zt);
            // Halfway up the tail ramp t is 0.5 and the factor 0.75, so three quarters of the rise
            // is already done and the boot bulges above a straight line.
            return s.tailHeight + (s.beltHeight - s.tailHeight) * (1.0f - (1.0f - t) * (1.0f - t));
        }
        if (z >= noseStart) {
            const float t = (z - noseStart) / (zn - noseStart);
            // Halfway down the bonnet the two terms give 0.1375 + 0.225, about 36% of the drop, so
            // the surface stays above a straight line here as well.
            return s.beltHeight + (s.noseHeight - s.beltHeight) * t * t * 0.55f +
                   (s.noseHeight - s.beltHeight) * t * 0.45f;
        }
        return s.beltHeight;
    }
};

// The rear and front z, the half width and the full length. It is filled by position, and its
// third value is hw where Profile has L.
struct Frame {
    float zt, zn, hw, L;
};

// Builds the painted lower body as six-cornered cross-sections placed along z. Sections are needed
// only where the profile bends: at both ends, at both ends of the flat middle and at points within
// each ramp that give it its curve.
void addHull(MeshBuilder& body, const CarShape& s, const Profile& prof, const Frame& f) {
    std::vector<float> zs = {f.zt,
                             f.zt + 0.5f * s.tailSlope * f.L,
                             f.zt + s.tailSlope * f.L,
                             f.zn - s.noseSlope * f.L,
                             f.zn - 0.6f * s.noseSlope * f.L,
                             f.zn - 0.25f * s.noseSlope * f.L,
                             f.zn};
    std::sort(zs.begin(), zs.end());
    // Short ramps can put sections almost on top of each other, which would give sliver faces. The
    // list must be sorted first, because std::unique compares neighbours only.
    zs.erase(std::unique(zs.begin(), zs.end(), [](float a, float b) { return std::fabs(a - b) < 0.02f; }),
             zs.end());
    // The underside is narrowed to make room for the tyres. With a half width of 0.89 and wheels
    // 0.24 wide it reaches 0.59, while the tyre's inner side stands at 0.67. Very wide wheels
    // still leave it 30% of the half width.
    const float wb = std::max(0.3f * f.hw, f.hw - s.wheelWidth - 0.06f);
    std::vector<std::vector<glm::vec3>> rings;
    for (std::size_t i = 0; i < zs.size(); ++i) {
        const float z = zs[i];
        const bool end = i == 0 || i + 1 == zs.size();
        const float yb = s.clearance + (end ? 0.06f : 0.0f);
        const float yt = prof.topAt(z);
        const float hwz = f.hw * (end ? 0.95f : 1.0f);
        const float wt = hwz * 0.86f;
        // The height of the widest line, lifted for large wheels and then held between the bottom
        // and top edges. The clamp depends on sanitized: an end section starts at clearance + 0.06
        // and its top is at least clearance + 0.15, so the limits are clearance + 0.09 and no less
        // than clearance + 0.11.
        const float ym =
            std::clamp(std::max(s.clearance + 0.55f * (s.beltHeight - s.clearance), 1.7f * s.wheelRadius),
                       yb + 0.03f, yt - 0.04f);
        const float wbz = std::min(wb, wt);
        // Each section lists its corners in the same order, up the +x side and down the -x side,
        // so that corner n of one section matches corner n of the next.
        rings.push_back(
            {{wbz, yb, z}, {hwz, ym, z}, {wt, yt, z}, {-wt, yt, z}, {-hwz, ym, z}, {-wbz, yb, z}});
    }
    body.loft(rings, kPaint);
}

// Front and rear z at the base (cf, cr) and at the roof (rf, rr), then the heights and half widths
// of both levels.
struct Cabin {
    float cf, cr, rf, rr, yBase, yRoof, cbw, ctw;
};

Cabin cabinOf(const CarShape& s, const Profile& prof, const Frame& f) {
    Cabin c{};
    const float cz = s.cabinCentre * f.L;
    const float cl = s.cabinLength * f.L;
    c.cf = std::min(cz + cl * 0.5f, f.zn - 0.01f * f.L);
    c.cr = std::max(cz - cl * 0.5f, f.zt + 0.01f * f.L);
    // Sanitized limits alone allow 0.15 * 2.5 = 0.375, so a tiny cabin is extended backwards to
    // 0.4.
    if (c.cf - c.cr < 0.4f) {
        c.cr = c.cf - 0.4f;
    }
    const float len = c.cf - c.cr;
    c.rf = c.cf - s.windscreenRake * len;
    c.rr = c.cr + s.rearRake * len;
    // A short cabin with steep rakes could leave almost no roof: a length of 0.4 raked by 0.85
    // gives 0.06. The roof is then widened to 0.15 about its own middle, so the front and rear
    // edges never cross.
    if (c.rf - c.rr < 0.15f) {
        const float mid = (c.rf + c.rr) * 0.5f;
        c.rf = mid + 0.075f;
        c.rr = mid - 0.075f;
    }
    // Samples the deck at both cabin ends and seven points between. Starting the glass 0.04 below
    // the lowest sample sinks it into the hull, so no gap opens where the bonnet or boot slopes
    // away.
    float lowest = std::min(prof.topAt(c.cf), prof.topAt(c.cr));
    for (int i = 1; i < 8; ++i) {
        lowest = std::min(lowest, prof.topAt(c.cr + len * float(i) / 8.0f));
    }
    c.yBase = std::max(lowest - 0.04f, s.clearance + 0.12f);
    // Leaves room for the roof panel, whose top addCabin puts 0.06 higher, exactly at cabinHeight.
    c.yRoof = s.cabinHeight - 0.06f;
    c.cbw = s.cabinWidth * f.hw;
    c.ctw = c.cbw * (s.roof == RoofShape::Boxy ? 0.97f : 0.8f);
    return c;
}

void addCabin(MeshBuilder& body, MeshBuilder& trim, const CarShape& s, const Cabin& c) {
    // Corners run front left, front right, rear right, rear left, first round the base and then
    // round the roof. The other hexahedron calls keep this order, with the lower four first.
    trim.hexahedron({glm::vec3(-c.cbw, c.yBase, c.cf), glm::vec3(c.cbw, c.yBase, c.cf),
                     glm::vec3(c.cbw, c.yBase, c.cr), glm::vec3(-c.cbw, c.yBase, c.cr),
                     glm::vec3(-c.ctw, c.yRoof, c.rf), glm::vec3(c.ctw, c.yRoof, c.rf),
                     glm::vec3(c.ctw, c.yRoof, c.rr), glm::vec3(-c.ctw, c.yRoof, c.rr)},
                    kGlass);

    // Roof panel: a slab over the glass; rounded roofs get bevelled edges.
    const bool bevel = s.roof == RoofShape::Rounded || s.roof == RoofShape::Fastback;
    const float over = s.roof == RoofShape::Boxy ? 0.03f : 0.015f;
    // Capping the bevels by the roof's own size keeps the top face from collapsing: even the
    // smallest roof, 0.15 long, loses at most a quarter of that length at each end.
    const float inX = bevel ? std::min(0.14f, c.ctw * 0.3f) : 0.02f;
    const float inZ = bevel ? std::min(0.12f, (c.rf - c.rr) * 0.25f) : 0.02f;
    const float top = c.yRoof + 0.06f;
    const float bottom = c.yRoof - 0.02f;
    const float bx = c.ctw + over, bzf = c.rf + over, bzr = c.rr - over;
    body.hexahedron({glm::vec3(-bx, bottom, bzf), glm::vec3(bx, bottom, bzf), glm::vec3(bx, bottom, bzr),
                     glm::vec3(-bx, bottom, bzr), glm::vec3(-bx + inX, top, bzf - inZ),
                     glm::vec3(bx - inX, top, bzf - inZ), glm::vec3(bx - inX, top, bzr + inZ),
                     glm::vec3(-bx + inX, top, bzr + inZ)},
                    kPaint);

    // Pillars along the glass edges: front, rear and as many between as the cabin is long.
    const float p = 0.07f;
    for (float side : {-1.0f, 1.0f}) {
        body.beam({side * c.cbw * 0.98f, c.yBase + 0.02f, c.cf - 0.02f},
                  {side * c.ctw * 0.98f, c.yRoof, c.rf}, p, p, kPaint);
        body.beam({side * c.cbw * 0.98f, c.yBase + 0.02f, c.cr + 0.02f},
                  {side * c.ctw * 0.98f, c.yRoof, c.rr}, p, p, kPaint);
        // One middle pillar for each full 1.4 of cabin length, and at least one. TrafficBus has a
        // cabin 9.7 long and gets six per side, with t running from about 0.18 to 0.82. Using the
        // same t at the base and at the roof makes them lean gradually from the rear rake to the
        // front one.
        const int gaps = std::max(1, static_cast<int>((c.cf - c.cr) / 1.4f));
        for (int i = 1; i <= gaps; ++i) {
            const float t = float(i) / float(gaps + 1) * 0.9f + 0.05f;
            body.beam({side * c.cbw, c.yBase + 0.02f, c.cr + (c.cf - c.cr) * t},
                      {side * c.ctw, c.yRoof, c.rr + (c.rf - c.rr) * t}, p, p, kPaint);
        }
        // Door mirror.
        body.box({side * (c.cbw + 0.09f), c.yBase + 0.14f, c.cf - 0.12f}, {0.14f, 0.08f, 0.1f}, kPaint);
    }

    if (s.roofLights) {
        trim.box({0.0f, top + 0.05f, c.rf - 0.08f}, {c.ctw * 1.3f, 0.08f, 0.1f}, kDark);
        for (int i = 0; i < 4; ++i) {
            // Spreads the lamps over the middle 80% of the bar, with their centres from -0.4 to
            // 0.4 of its width. They sit far enough forward to show 0.03 in front of it.
            const float x = c.ctw * 1.3f * (float(i) / 3.0f - 0.5f) * 0.8f;
            trim.box({x, top + 0.05f, c.rf - 0.02f}, {0.12f, 0.07f, 0.04f}, kRoofLamp);
        }
    }
    if (s.roofRails) {
        for (float side : {-1.0f, 1.0f}) {
            trim.beam({side * (c.ctw - 0.05f), top + 0.04f, c.rr + 0.05f},
                      {side * (c.ctw - 0.05f), top + 0.04f, c.rf - 0.05f}, 0.05f, 0.05f, kDark);
        }
    }
}

void addSpoiler(MeshBuilder& body, MeshBuilder& trim, const CarShape& s, const Profile& prof,
                const Frame& f) {
    switch (s.spoiler) {
    case Spoiler::None:
        return;
    case Spoiler::Lip: {
        const float z = f.zt + 0.1f;
        body.box({0.0f, prof.topAt(z) + 0.03f, z}, {2.0f * f.hw * 0.78f, 0.06f, 0.16f}, kPaint);
        return;
    }
    case Spoiler::Wing:
    case Spoiler::HighWing: {
        const bool high = s.spoiler == Spoiler::HighWing;
        const float z = f.zt + 0.22f;
        const float deck = prof.topAt(z);
        const float y = deck + (high ? 0.42f : 0.2f);
        const float span = 2.0f * f.hw * 0.86f;
        body.box({0.0f, y, z}, {span, 0.05f, 0.34f}, kPaint);
        for (float side : {-1.0f, 1.0f}) {
            // The struts start just under the deck and end inside the wing's thickness, so neither
            // joint shows a gap.
            trim.beam({side * f.hw * 0.45f, deck - 0.02f, z + 0.04f}, {side * f.hw * 0.45f, y - 0.02f, z},
                      0.05f, 0.1f, kDark);
            if (high) {
                body.box({side * span * 0.5f, y + 0.04f, z}, {0.03f, 0.18f, 0.4f}, kPaint);
            }
        }
        return;
    }
    }
}

void addRearLoad(MeshBuilder& body, MeshBuilder& trim, const CarShape& s, const Profile& prof, const Frame& f,
                 const Cabin& c) {
    if (s.rearLoad == RearLoad::None || s.rearLoadLength <= 0.0f) {
        return;
    }
    const float z0 = f.zt + 0.04f;
    // The load stops 0.04 short of the cabin however long it was asked to be. If less than 0.3
    // remains, it is left out altogether.
    const float z1 = std::min(f.zt + s.rearLoadLength * f.L, c.cr - 0.04f);
    if (z1 - z0 < 0.3f) {
        return;
    }
    const float deck = prof.topAt((z0 + z1) * 0.5f);
    // An open bed has two sides and a tailgate but no front wall; the cabin closes that end.
    if (s.rearLoad == RearLoad::Bed) {
        const float wt = f.hw * 0.86f;
        trim.box({0.0f, deck + 0.01f, (z0 + z1) * 0.5f}, {2.0f * wt - 0.16f, 0.03f, z1 - z0 - 0.1f}, kDark);
        for (float side : {-1.0f, 1.0f}) {
            body.box({side * (wt - 0.05f), deck + 0.14f, (z0 + z1) * 0.5f}, {0.1f, 0.28f, z1 - z0}, kPaint);
        }
        body.box({0.0f, deck + 0.14f, z0 + 0.05f}, {2.0f * wt - 0.2f, 0.28f, 0.08f}, kPaint);
        return;
    }
    // Cargo box: as wide as the body and as tall as the vehicle.
    const float hw = f.hw * 1.01f;
    // The box spans from 0.1 below the deck up to the full height. TrafficTruck has its deck at
    // 1.2 and a height of 3.2, so the box runs from 1.1 to 3.2. Being 1% wider than the body keeps
    // its sides out of the hull's plane.
    trim.box({0.0f, (deck - 0.1f + s.height) * 0.5f, (z0 + z1) * 0.5f},
             {2.0f * hw, s.height - deck + 0.1f, z1 - z0}, kCargo);
    trim.box({0.0f, s.height * 0.55f, z0 - 0.02f}, {0.04f, s.height * 0.6f, 0.04f}, kBumper);
}

// Where the lower body is too low to cover a wheel, a wing rises over it.
void addFenders(MeshBuilder& body, const CarShape& s, const Profile& prof, const Frame& f,
                const std::array<WheelAnchor, 4>& wheels) {
    for (int axle = 0; axle < 2; ++axle) {
        // Indices 0 and 2 are the left wheels of the front and rear axles. The right ones share
        // their z and radius, so one wheel stands for each pair.
        const WheelAnchor& w = wheels[axle * 2];
        const float z = w.position.z;
        // A wheel's centre is one radius above the ground, so its top is at two radii, plus 0.05
        // of clearance. CarValkyr's radius of 0.36 needs 0.77, above its belt of 0.6, so both its
        // axles get wings. The deck is checked at the two ends of the arch, where it is lowest.
        const float need = 2.0f * w.radius + 0.05f;
        const float z0 = z - w.radius * 1.15f, z1 = z + w.radius * 1.15f;
        const float top = std::min(prof.topAt(z0), prof.topAt(z1));
        if (top >= need) {
            continue;
        }
        const float base = top - 0.06f;
        const float x0 = std::max(0.1f, f.hw - s.wheelWidth - 0.1f), x1 = f.hw + 0.02f;
        for (float side : {-1.0f, 1.0f}) {
            auto at = [side](float x, float y, float zz) { return glm::vec3(side * x, y, zz); };
            std::array<glm::vec3, 8> c = {at(x0, base, z1),
                                          at(x1, base, z1),
                                          at(x1, base, z0),
                                          at(x0, base, z0),
                                          at(x0, need, z1 - 0.12f),
                                          at(x1 - 0.05f, need, z1 - 0.12f),
                                          at(x1 - 0.05f, need, z0 + 0.12f),
                                          at(x0, need, z0 + 0.12f)};
            if (side < 0.0f) {
                // Mirrored corners run clockwise; swap each ring's order back.
                std::swap(c[0], c[1]);
                std::swap(c[2], c[3]);
                std::swap(c[4], c[5]);
                std::swap(c[6], c[7]);
            }
            body.hexahedron(c, kPaint);
        }
    }
}

struct Lamps {
    std::array<glm::vec3, 2> head, brake;
    std::array<glm::vec3, 4> indicators;
};

// Places the front and rear lamps in the trim and returns the centres of their outer faces for
// buildCar to store. Pairs go left then right, and the indicators hold the front pair at 0 and 1
// and the rear pair at 2 and 3.
Lamps addLamps(MeshBuilder& trim, const CarShape& s, const Profile& prof, const Frame& f) {
    Lamps lamps{};
    const float d = 0.06f;
    // Nose.
    {
        const float yb = s.clearance + 0.06f;
        const float yt = prof.topAt(f.zn);
        // The usable height of the nose, from the raised lower edge of the hull's end section to
        // the bonnet. Lamp sizes scale with it so they fit a low nose: CarValkyr has 0.34 - 0.16 =
        // 0.18, which gives lamps 0.054 high instead of 0.12.
        const float span = yt - yb;
        const float y = yb + span * 0.62f;
        const float h = std::min(0.12f, span * 0.3f);
        // Sets the lamp's front face 0.012 ahead of the nose, so it isn't level with the hull. The
        // tail mirrors this.
        const float z = f.zn - d * 0.5f + 0.012f;
        for (int i = 0; i < 2; ++i) {
            const float side = i == 0 ? -1.0f : 1.0f;
            trim.box({side * f.hw * 0.52f, y, z}, {f.hw * 0.3f, h, d}, kHeadlight);
            trim.box({side * f.hw * 0.8f, y, z}, {f.hw * 0.12f, h * 0.7f, d}, kIndicator);
            lamps.head[i] = {side * f.hw * 0.52f, y, f.zn + 0.012f};
            lamps.indicators[i] = {side * f.hw * 0.8f, y, f.zn + 0.012f};
        }
        trim.box({0.0f, yb + span * 0.3f, z}, {f.hw * 0.7f, span * 0.36f, d}, kGrille);
        trim.box({0.0f, yb + 0.04f, f.zn - 0.04f}, {2.0f * f.hw * 0.94f, 0.1f, 0.12f}, kBumper);
    }
    // Tail.
    {
        const float yb = s.clearance + 0.06f;
        const float yt = prof.topAt(f.zt);
        const float span = yt - yb;
        const float y = yb + span * 0.7f;
        const float h = std::min(0.12f, span * 0.28f);
        const float z = f.zt + d * 0.5f - 0.012f;
        for (int i = 0; i < 2; ++i) {
            const float side = i == 0 ? -1.0f : 1.0f;
            trim.box({side * f.hw * 0.55f, y, z}, {f.hw * 0.3f, h, d}, kBrakeLight);
            trim.box({side * f.hw * 0.8f, y, z}, {f.hw * 0.12f, h * 0.7f, d}, kIndicator);
            lamps.brake[i] = {side * f.hw * 0.55f, y, f.zt - 0.012f};
            lamps.indicators[2 + i] = {side * f.hw * 0.8f, y, f.zt - 0.012f};
            trim.box({side * f.hw * 0.45f, s.clearance + 0.07f, f.zt - 0.02f}, {0.09f, 0.09f, 0.14f}, kDark);
        }
        trim.box({0.0f, yb + span * 0.35f, z}, {0.5f, std::min(0.12f, span * 0.3f), d}, kPlate);
        trim.box({0.0f, yb + 0.04f, f.zt + 0.04f}, {2.0f * f.hw * 0.94f, 0.1f, 0.12f}, kBumper);
    }
    return lamps;
}

void grow(engine::Bounds& b, const engine::Bounds& other) {
    b.min = glm::min(b.min, other.min);
    b.max = glm::max(b.max, other.max);
}

} // namespace

CarModel buildCar(std::string name, const CarShape& input) {
    const CarShape s = sanitized(input);
    // Past this point only the clamped copy is used; the raw input could break the ranges that the
    // helpers rely on.
    const Frame f{-s.length * 0.5f, s.length * 0.5f, s.width * 0.5f, s.length};
    const Profile prof{f.zt, f.zn, f.L, s};

    MeshBuilder body;
    MeshBuilder trim;
    addHull(body, s, prof, f);
    const Cabin cabin = cabinOf(s, prof, f);
    addCabin(body, trim, s, cabin);
    addSpoiler(body, trim, s, prof, f);
    addRearLoad(body, trim, s, prof, f, cabin);
    if (s.bonnetScoop) {
        const float hoodEnd = f.zn - s.noseSlope * f.L;
        // Centres the scoop between the windscreen and the start of the nose ramp if more than 0.5
        // lies between them. For CarRidgeback that is between 0.192 and 1.92, so z is 1.056. On a
        // shorter bonnet it sits just ahead of the glass.
        const float z = hoodEnd > cabin.cf + 0.5f ? (cabin.cf + hoodEnd) * 0.5f : cabin.cf + 0.35f;
        body.box({0.0f, prof.topAt(z) + 0.04f, z}, {0.5f, 0.1f, 0.55f}, kPaint);
        trim.box({0.0f, prof.topAt(z) + 0.05f, z + 0.27f}, {0.4f, 0.06f, 0.02f}, kGrille);
    }
    const Lamps lamps = addLamps(trim, s, prof, f);

    CarModel model;
    model.name = std::move(name);
    const float axleMid = s.wheelOffset * f.L;
    // The longest half wheelbase that keeps the tyres 0.08 inside both ends, with the offset
    // already deducted. A half wheelbase below 0.5 can come only from the design's own wheelbase,
    // not from this limit.
    const float maxHalfBase = f.zn - 0.08f - s.wheelRadius - std::fabs(axleMid);
    const float halfBase = std::min(s.wheelbase * f.L * 0.5f, std::max(0.5f, maxHalfBase));
    // Puts the tyre's outer side 0.02 beyond the body. The anchors go front left, front right,
    // rear left, rear right, the order addFenders indexes by.
    const float wx = f.hw - s.wheelWidth * 0.5f + 0.02f;
    const float zs[4] = {axleMid + halfBase, axleMid + halfBase, axleMid - halfBase, axleMid - halfBase};
    for (int i = 0; i < 4; ++i) {
        const bool left = i == 0 || i == 2;
        model.wheels[i] = WheelAnchor{
            {left ? -wx : wx, s.wheelRadius, zs[i]}, s.wheelRadius, s.wheelWidth, left ? 180.0f : 0.0f};
    }
    addFenders(body, s, prof, f, model.wheels);
    model.headlights = lamps.head;
    model.brakeLights = lamps.brake;
    model.indicators = lamps.indicators;
    model.body = body.build();
    model.trim = trim.build();
    // Read only after both meshes are built. The wheels belong to neither mesh, so they are added
    // separately; without them the box would stop above the ground.
    model.bounds = model.body.bounds();
    grow(model.bounds, model.trim.bounds());
    for (const WheelAnchor& w : model.wheels) {
        const glm::vec3 h(w.width * 0.5f, w.radius, w.radius);
        grow(model.bounds, engine::Bounds{w.position - h, w.position + h});
    }
    return model;
}

namespace {

// Arguments are matched by position, and most are plain floats, so two swapped values still
// compile. Lengths and heights are absolute, while slopes, cabin centre, cabin length and
// wheelbase are fractions of the car's length. Fields not set here, such as cabinWidth and
// wheelOffset, keep their CarShape defaults.
CarShape shape(float length, float width, float height, float clearance, float belt, float nose,
               float noseSlope, float tail, float tailSlope, float cabinCentre, float cabinLength,
               float windscreen, float rear, RoofShape roof, Spoiler spoiler, float wheelRadius,
               float wheelWidth, float wheelbase) {
    CarShape s;
    s.length = length;
    s.width = width;
    s.height = height;
    s.clearance = clearance;
    s.beltHeight = belt;
    s.noseHeight = nose;
    s.noseSlope = noseSlope;
    s.tailHeight = tail;
    s.tailSlope = tailSlope;
    s.cabinCentre = cabinCentre;
    s.cabinLength = cabinLength;
    s.windscreenRake = windscreen;
    s.rearRake = rear;
    s.roof = roof;
    s.spoiler = spoiler;
    s.wheelRadius = wheelRadius;
    s.wheelWidth = wheelWidth;
    s.wheelbase = wheelbase;
    return s;
}

// Edits a copy and returns it, so a table entry can set extra fields inside its initializer while
// the table stays const.
template <typename F> CarShape with(CarShape s, F&& edit) {
    edit(s);
    return s;
}

using R = RoofShape;
using S = Spoiler;

// The first string is the key that findCarDesign matches exactly, so renaming an entry breaks
// whoever asks for the old name. The array size must change with the number of entries: too many
// won't compile, and too few leave blank designs at the end.
const std::array<CarDesign, 8> kPlayerCars = {{
    {"CarSparrow", "sporty hatch",
     shape(3.95f, 1.78f, 1.36f, 0.16f, 0.76f, 0.56f, 0.24f, 0.74f, 0.04f, -0.1f, 0.58f, 0.4f, 0.18f,
           R::Rounded, S::Lip, 0.32f, 0.24f, 0.64f)},
    {"CarComet", "coupe",
     shape(4.3f, 1.82f, 1.26f, 0.15f, 0.72f, 0.52f, 0.3f, 0.66f, 0.14f, -0.1f, 0.5f, 0.42f, 0.45f,
           R::Fastback, S::Lip, 0.33f, 0.25f, 0.6f)},
    {"CarRidgeback", "muscle car",
     with(shape(4.8f, 1.92f, 1.3f, 0.17f, 0.84f, 0.7f, 0.1f, 0.8f, 0.06f, -0.14f, 0.36f, 0.38f, 0.42f,
                R::Flat, S::Lip, 0.36f, 0.3f, 0.6f),
          [](CarShape& s) { s.bonnetScoop = true; })},
    {"CarKestrel", "grand tourer",
     shape(4.7f, 1.95f, 1.2f, 0.14f, 0.72f, 0.48f, 0.32f, 0.66f, 0.1f, -0.12f, 0.42f, 0.42f, 0.43f,
           R::Fastback, S::Wing, 0.35f, 0.28f, 0.6f)},
    {"CarVanta", "mid-engined supercar",
     shape(4.5f, 2.0f, 1.1f, 0.12f, 0.66f, 0.4f, 0.34f, 0.68f, 0.08f, 0.02f, 0.4f, 0.5f, 0.35f, R::Rounded,
           S::Wing, 0.35f, 0.3f, 0.6f)},
    {"CarTempest", "rally car",
     with(shape(4.1f, 1.82f, 1.46f, 0.28f, 0.86f, 0.66f, 0.2f, 0.84f, 0.05f, -0.08f, 0.56f, 0.38f, 0.2f,
                R::Flat, S::HighWing, 0.36f, 0.26f, 0.62f),
          [](CarShape& s) { s.roofLights = true; })},
    {"CarPhantom", "super saloon",
     shape(5.0f, 1.95f, 1.36f, 0.14f, 0.76f, 0.56f, 0.26f, 0.72f, 0.1f, -0.06f, 0.48f, 0.36f, 0.4f,
           R::Rounded, S::Lip, 0.36f, 0.28f, 0.6f)},
    {"CarValkyr", "hypercar",
     shape(4.8f, 2.08f, 1.04f, 0.1f, 0.6f, 0.34f, 0.38f, 0.66f, 0.1f, 0.06f, 0.38f, 0.48f, 0.37f, R::Rounded,
           S::HighWing, 0.36f, 0.32f, 0.6f)},
}};

const std::array<CarDesign, 9> kTrafficCars = {{
    {"TrafficSedan", "saloon",
     shape(4.6f, 1.8f, 1.42f, 0.17f, 0.78f, 0.6f, 0.25f, 0.72f, 0.1f, -0.04f, 0.46f, 0.32f, 0.3f, R::Flat,
           S::None, 0.32f, 0.22f, 0.6f)},
    {"TrafficHatchback", "family hatchback",
     shape(3.9f, 1.72f, 1.45f, 0.17f, 0.78f, 0.6f, 0.22f, 0.76f, 0.04f, -0.08f, 0.6f, 0.35f, 0.12f, R::Flat,
           S::None, 0.3f, 0.21f, 0.64f)},
    {"TrafficWagon", "estate car",
     with(shape(4.75f, 1.8f, 1.48f, 0.18f, 0.8f, 0.62f, 0.22f, 0.78f, 0.03f, -0.1f, 0.66f, 0.28f, 0.05f,
                R::Flat, S::None, 0.32f, 0.22f, 0.6f),
          [](CarShape& s) { s.roofRails = true; })},
    {"TrafficVan", "delivery van",
     shape(4.9f, 1.95f, 2.1f, 0.2f, 0.95f, 0.8f, 0.12f, 0.92f, 0.02f, -0.06f, 0.78f, 0.12f, 0.0f, R::Boxy,
           S::None, 0.34f, 0.23f, 0.64f)},
    {"TrafficPickup", "pickup",
     with(shape(5.2f, 1.95f, 1.85f, 0.26f, 1.0f, 0.85f, 0.14f, 0.98f, 0.02f, 0.1f, 0.32f, 0.25f, 0.03f,
                R::Flat, S::None, 0.38f, 0.26f, 0.62f),
          [](CarShape& s) {
              s.rearLoad = RearLoad::Bed;
              s.rearLoadLength = 0.42f;
          })},
    {"TrafficTruck", "box truck",
     with(shape(7.5f, 2.4f, 3.2f, 0.35f, 1.2f, 1.1f, 0.03f, 1.2f, 0.02f, 0.37f, 0.22f, 0.08f, 0.0f, R::Boxy,
                S::None, 0.5f, 0.32f, 0.6f),
          [](CarShape& s) {
              // Half a unit lower than the vehicle's 3.2, which is the height of the cargo box.
              // The load ends at z = 1.35, clear of the cabin's rear at 1.95.
              s.cabinHeight = 2.7f;
              s.rearLoad = RearLoad::CargoBox;
              s.rearLoadLength = 0.68f;
          })},
    {"TrafficCompact", "small city car",
     shape(3.4f, 1.6f, 1.5f, 0.16f, 0.8f, 0.65f, 0.15f, 0.78f, 0.04f, -0.05f, 0.72f, 0.3f, 0.08f, R::Rounded,
           S::None, 0.28f, 0.2f, 0.66f)},
    {"TrafficSuv", "sport utility",
     with(shape(4.7f, 1.95f, 1.8f, 0.28f, 1.0f, 0.8f, 0.18f, 0.95f, 0.05f, -0.08f, 0.7f, 0.3f, 0.08f, R::Flat,
                S::None, 0.4f, 0.26f, 0.6f),
          [](CarShape& s) { s.roofRails = true; })},
    {"TrafficBus", "coach",
     shape(10.0f, 2.5f, 3.0f, 0.3f, 1.1f, 1.05f, 0.02f, 1.05f, 0.02f, 0.0f, 0.97f, 0.03f, 0.0f, R::Boxy,
           S::None, 0.5f, 0.32f, 0.56f)},
}};

} // namespace

// The spans view tables that last as long as the program, so callers may keep them.
std::span<const CarDesign> playerCarDesigns() {
    return kPlayerCars;
}
std::span<const CarDesign> trafficCarDesigns() {
    return kTrafficCars;
}

// Returns a copy of the design. Player cars are searched first, so they win if a traffic entry has
// the same name.
std::optional<CarDesign> findCarDesign(std::string_view name) {
    for (auto list : {playerCarDesigns(), trafficCarDesigns()}) {
        for (const CarDesign& d : list) {
            if (d.name == name) {
                return d;
            }
        }
    }
    return std::nullopt;
}

} // namespace velkora::art
