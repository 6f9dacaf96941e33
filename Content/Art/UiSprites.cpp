/*
 * Draws the interface sprites in code: a name is looked up in the catalogue, a canvas of the
 * listed size is made, and shapes are painted onto it in call order, later ones on top. Shapes are
 * signed distances, so min joins two, max keeps their overlap, max with a negated shape cuts a
 * hole, and subtracting a number moves the edge outwards. Functions that use Space scale a 64-unit
 * design to the canvas; many others write pixel positions directly and rely on the catalogue's
 * size. A new sprite needs both a catalogue entry and a branch in buildSpriteImage().
 */
#include "Content/Art/UiSprites.h"

#include "Content/Art/Painter2D.h"
#include "Content/Art/Wheels.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace velkora::art {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 rgba(float r, float g, float b, float a = 1.0f) {
    return {r, g, b, a};
}

// The needle's last pair is the hub that needle() draws at (16, 108) on a 32 x 128 image, so the
// two must change together. The array's length is written out and has to grow with the list.
const std::array<SpriteInfo, 40> kSprites = {{
    {"PanelRounded", 64, 64, {20, 20, 20, 20}},
    {"Button", 128, 64, {24, 24, 24, 24}},
    {"Circle", 64, 64},
    {"BarFill", 32, 16, {7, 7, 7, 7}},
    {"SpeedometerDial", 256, 256},
    {"SpeedometerNeedle", 32, 128, {}, {0.5f, 108.0f / 128.0f}},
    {"IconNitro", 64, 64},
    {"IconPause", 64, 64},
    {"IconHorn", 64, 64},
    {"IconPlay", 64, 64},
    {"IconCash", 64, 64},
    {"IconDiamond", 64, 64},
    {"IconLock", 64, 64},
    {"IconSettings", 64, 64},
    {"ArrowLeft", 64, 64},
    {"ArrowRight", 64, 64},
    {"SteerLeft", 128, 128},
    {"SteerRight", 128, 128},
    {"PedalGas", 128, 128},
    {"PedalBrake", 128, 128},
    {"IconStar", 64, 64},
    {"IconCheck", 64, 64},
    {"IconClose", 64, 64},
    {"IconHome", 64, 64},
    {"IconRestart", 64, 64},
    {"IconGift", 64, 64},
    {"IconUpgradeSpeed", 64, 64},
    {"IconUpgradeHandling", 64, 64},
    {"IconUpgradeBraking", 64, 64},
    {"IconWheelStock", 64, 64},
    {"IconWheelSpoke", 64, 64},
    {"IconWheelTurbine", 64, 64},
    {"IconWheelMesh", 64, 64},
    {"IconWheelBlade", 64, 64},
    {"IconWheelForged", 64, 64},
    // Extra frames for highlighted and shadowed panels, bars and the dial's scale.
    {"ButtonOutline", 128, 64, {24, 24, 24, 24}},
    {"PanelShadow", 64, 64, {24, 24, 24, 24}},
    {"Ring", 64, 64},
    {"Dot", 16, 16},
    {"SpeedometerArc", 256, 256},
}};

// Shapes are drawn in a 64-unit design space and scaled to the canvas.
struct Space {
    // Pixels per design unit: 4 on a 256-pixel canvas, where u(27.2f) gives 108.8.
    float s;
    glm::vec2 operator()(float x, float y) const { return {x * s, y * s}; }
    float operator()(float v) const { return v * s; }
};

Space spaceOf(const Canvas& c) {
    return {float(c.width()) / 64.0f};
}

void panel(Canvas& c, float radius) {
    // Inset by half a pixel so that the outermost pixel centres lie on the edge and get half
    // cover, which keeps the soft edge within the image.
    const glm::vec2 half = c.size() * 0.5f - 0.5f;
    c.fill([&](glm::vec2 p) { return sdf::roundedBox(p, c.size() * 0.5f, half, radius); }, kWhite);
}

void button(Canvas& c, bool outline) {
    const glm::vec2 centre = c.size() * 0.5f;
    const glm::vec2 half = centre - 0.5f;
    if (outline) {
        // The absolute value turns the box into a line reaching 2.5 pixels to either side of its
        // edge. Insetting the box by 2 more makes the line's outer side meet the image border:
        // 61.5 + 2.5 = 64.
        c.fill([&](glm::vec2 p) { return std::fabs(sdf::roundedBox(p, centre, half - 2.0f, 18.0f)) - 2.5f; },
               kWhite);
        return;
    }
    // Lighter at the top, so a tint reads as a raised face.
    c.paint([&](glm::vec2 p) { return sdf::roundedBox(p, centre, half, 20.0f); },
            [&](glm::vec2 p) {
                const float t = p.y / c.size().y;
                const float k = 1.0f - 0.18f * t * t;
                return glm::vec4(k, k, k, 1.0f);
            });
}

void panelShadow(Canvas& c) {
    c.paint([&](glm::vec2 p) { return sdf::roundedBox(p, c.size() * 0.5f, c.size() * 0.5f - 0.5f, 24.0f); },
            [&](glm::vec2 p) {
                // Negated to give the depth inside the edge. Alpha rises from 0 at the edge to
                // 0.25 at 8 pixels and stays at 0.5 from 16 pixels inwards.
                const float d = -sdf::roundedBox(p, c.size() * 0.5f, c.size() * 0.5f - 0.5f, 24.0f);
                return glm::vec4(0, 0, 0, 0.5f * std::clamp(d / 16.0f, 0.0f, 1.0f));
            });
}

// Ticks round a dial: `count` evenly spaced over the sweep, between radii r0 and r1.
float ticks(glm::vec2 p, glm::vec2 centre, float startAngle, float sweep, int count, float r0, float r1,
            float width) {
    const glm::vec2 d = p - centre;
    const float r = glm::length(d);
    float a = std::atan2(d.y, d.x) - startAngle;
    // atan2 gives -pi to pi; this turns the angle into one measured from the start, clockwise on
    // screen because y points down.
    while (a < 0.0f) {
        a += 2.0f * kPi;
    }
    // The ticks include both ends, so there is one gap fewer than ticks and count must be at least
    // 2. Eleven ticks over 270 degrees stand 27 degrees apart.
    const float step = sweep / float(count - 1);
    const float k = std::clamp(std::round(a / step), 0.0f, float(count - 1));
    float da = std::fabs(a - k * step);
    da = std::min(da, 2.0f * kPi - da);
    // Arc length instead of angle, so a tick keeps the same width in pixels from its inner to its
    // outer end.
    const float tangential = r * da;
    const float radial = std::fabs(r - (r0 + r1) * 0.5f) - (r1 - r0) * 0.5f;
    return std::max(tangential - width * 0.5f, radial);
}

float arcBand(glm::vec2 p, glm::vec2 centre, float from, float to, float r0, float r1) {
    const glm::vec2 d = p - centre;
    const float r = glm::length(d);
    float a = std::atan2(d.y, d.x) - from;
    // A loop, because one turn may not be enough: the red band starts at 1.95 pi, so the
    // difference can be close to -2.95 pi and needs two.
    while (a < 0.0f) {
        a += 2.0f * kPi;
    }
    const float span = to - from;
    const float outside = a <= span ? 0.0f : std::min(a - span, 2.0f * kPi - a) * r;
    return std::max(std::fabs(r - (r0 + r1) * 0.5f) - (r1 - r0) * 0.5f, outside);
}

// With y down, 135 degrees points to the lower left. The 270-degree sweep ends at the lower right
// and leaves a quarter open at the bottom.
constexpr float kDialStart = 0.75f * kPi; // lower left, clockwise on screen
constexpr float kDialSweep = 1.5f * kPi;

// With arcOnly set, just the thin scale arc and the red zone are painted, on a transparent ground;
// the face, ticks and hub are left out.
void dial(Canvas& c, bool arcOnly) {
    const Space u = spaceOf(c);
    const glm::vec2 o = u(32, 32);
    if (!arcOnly) {
        c.fill([&](glm::vec2 p) { return sdf::circle(p, o, u(31)); }, rgba(0.07f, 0.07f, 0.09f, 0.92f));
        c.fill([&](glm::vec2 p) { return sdf::ring(p, o, u(30), u(1.6f)); }, rgba(0.8f, 0.82f, 0.86f));
    }
    c.fill(
        [&](glm::vec2 p) { return arcBand(p, o, kDialStart, kDialStart + kDialSweep, u(27.2f), u(28.2f)); },
        rgba(1, 1, 1, 0.5f));
    c.fill(
        [&](glm::vec2 p) {
            // Covers the last fifth of the sweep, so it starts at the ninth of the eleven main
            // ticks.
            return arcBand(p, o, kDialStart + kDialSweep * 0.8f, kDialStart + kDialSweep, u(25.0f), u(28.2f));
        },
        rgba(0.95f, 0.15f, 0.1f));
    if (arcOnly) {
        return;
    }
    c.fill([&](glm::vec2 p) { return ticks(p, o, kDialStart, kDialSweep, 11, u(21.5f), u(27.0f), u(1.4f)); },
           kWhite);
    c.fill([&](glm::vec2 p) { return ticks(p, o, kDialStart, kDialSweep, 41, u(24.5f), u(27.0f), u(0.6f)); },
           rgba(1, 1, 1, 0.8f));
    c.fill([&](glm::vec2 p) { return sdf::circle(p, o, u(4.0f)); }, rgba(0.25f, 0.25f, 0.28f));
}

void needle(Canvas& c) {
    // Points up the texture; turns about its hub at (16, 108).
    c.fill(
        [](glm::vec2 p) {
            // A thin kite in raw pixels: 7 wide at y = 104, near the hub, narrowing to the tip at
            // y = 6 and to a short tail at y = 122.
            return sdf::convex(p, {{16.0f, 6.0f}, {19.5f, 104.0f}, {16.0f, 122.0f}, {12.5f, 104.0f}});
        },
        rgba(1.0f, 0.22f, 0.1f));
    c.fill([](glm::vec2 p) { return sdf::circle(p, {16.0f, 108.0f}, 6.0f); }, rgba(0.2f, 0.2f, 0.22f));
    c.fill([](glm::vec2 p) { return sdf::circle(p, {16.0f, 108.0f}, 2.5f); }, rgba(0.7f, 0.7f, 0.72f));
}

void nitro(Canvas& c) {
    c.fill(
        [](glm::vec2 p) {
            return sdf::roundedBox(p, {32, 39}, {12.5f, 20}, 6);
        },
        rgba(0.15f, 0.45f, 0.95f));
    c.fill([](glm::vec2 p) { return sdf::roundedBox(p, {32, 15}, {5, 5}, 1); }, rgba(0.12f, 0.35f, 0.8f));
    c.fill([](glm::vec2 p) { return sdf::roundedBox(p, {32, 8}, {9, 2.5f}, 1); }, rgba(0.75f, 0.76f, 0.8f));
    // One unbroken stroke, up, diagonally down and up again, forms the letter N.
    const glm::vec2 n[] = {{26, 48}, {26, 30}, {38, 48}, {38, 30}};
    c.fill([&](glm::vec2 p) { return sdf::stroke(p, n, 2.4f); }, kWhite);
}

void pauseIcon(Canvas& c) {
    c.fill(
        [](glm::vec2 p) {
            return std::min(sdf::roundedBox(p, {23, 32}, {5.5f, 17}, 2),
                            sdf::roundedBox(p, {41, 32}, {5.5f, 17}, 2));
        },
        kWhite);
}

// A horn's bell with two sound arcs in front of it.
void hornIcon(Canvas& c) {
    const glm::vec4 ink = rgba(0.16f, 0.12f, 0.05f);
    c.fill(
        [](glm::vec2 p) {
            return sdf::convex(p, {{9, 25}, {21, 25}, {38, 12}, {38, 52}, {21, 39}, {9, 39}}) - 1.5f;
        },
        ink);
    for (float r : {9.0f, 17.0f}) {
        // The second term keeps only what lies right of x = 42, so a full ring about (37, 32) is
        // left as an arc.
        c.fill([r](glm::vec2 p) { return std::max(sdf::ring(p, {37, 32}, r, 2.2f), 42.0f - p.x); }, ink);
    }
}

void playIcon(Canvas& c) {
    // Subtracting 2.5 pushes each side outwards by that much. convex() measures to the side lines,
    // so the corners stay pointed.
    c.fill([](glm::vec2 p) { return sdf::convex(p, {{22, 15}, {22, 49}, {49, 32}}) - 2.5f; }, kWhite);
}

void cash(Canvas& c) {
    c.fill([](glm::vec2 p) { return sdf::circle(p, {32, 32}, 29); }, rgba(0.98f, 0.78f, 0.18f));
    c.fill([](glm::vec2 p) { return sdf::ring(p, {32, 32}, 23, 2.5f); }, rgba(0.85f, 0.58f, 0.08f));
    // Runs from the upper right to the lower left as an S; the upright bar painted after it
    // completes a dollar sign.
    const glm::vec2 s[] = {{40, 21}, {35, 18}, {29, 18}, {24, 22}, {25, 28}, {32, 32},
                           {39, 36}, {40, 42}, {35, 46}, {29, 46}, {23, 43}};
    const glm::vec4 ink = rgba(0.7f, 0.45f, 0.05f);
    c.fill([&](glm::vec2 p) { return sdf::stroke(p, s, 2.8f); }, ink);
    c.fill([](glm::vec2 p) { return sdf::segment(p, {32, 12}, {32, 52}, 1.8f); }, ink);
}

void diamond(Canvas& c) {
    c.fill(
        [](glm::vec2 p) {
            return sdf::convex(p, {{12, 25}, {21, 13}, {43, 13}, {52, 25}, {32, 53}});
        },
        rgba(0.2f, 0.7f, 0.95f));
    // Lighter facets go over the full outline. This one starts at y = 25 and the next ends at y =
    // 24, so a thin line of the base colour stays between them.
    c.fill(
        [](glm::vec2 p) {
            return sdf::convex(p, {{21, 25}, {43, 25}, {32, 53}});
        },
        rgba(0.4f, 0.85f, 1.0f));
    c.fill(
        [](glm::vec2 p) {
            return sdf::convex(p, {{13.5f, 24}, {21.5f, 14}, {42.5f, 14}, {50.5f, 24}});
        },
        rgba(0.65f, 0.95f, 1.0f));
    c.fill([](glm::vec2 p) { return sdf::convex(p, {{24, 15}, {32, 15}, {27, 23}}); }, rgba(1, 1, 1, 0.9f));
}

void lock(Canvas& c) {
    c.fill(
        [](glm::vec2 p) {
            // Keeps the ring above y = 32. The two straight legs that follow are 5 wide like the
            // ring and continue its sides at x = 20 and 44.
            return std::max(sdf::ring(p, {32, 27}, 12, 5), p.y - 32.0f);
        },
        rgba(0.78f, 0.79f, 0.82f));
    c.fill([](glm::vec2 p) { return sdf::segment(p, {20, 27}, {20, 33}, 2.5f); }, rgba(0.78f, 0.79f, 0.82f));
    c.fill([](glm::vec2 p) { return sdf::segment(p, {44, 27}, {44, 33}, 2.5f); }, rgba(0.78f, 0.79f, 0.82f));
    c.fill([](glm::vec2 p) { return sdf::roundedBox(p, {32, 42}, {18, 14}, 4); }, rgba(0.96f, 0.74f, 0.2f));
    c.fill(
        [](glm::vec2 p) {
            return std::min(sdf::circle(p, {32, 39}, 4.2f), sdf::roundedBox(p, {32, 45}, {1.8f, 5.5f}, 1));
        },
        rgba(0.3f, 0.2f, 0.05f));
}

void gear(Canvas& c) {
    const glm::vec2 o(32, 32);
    c.fill(
        [&](glm::vec2 p) {
            float d = sdf::circle(p, o, 19);
            for (int i = 0; i < 8; ++i) {
                // Turns the point back instead of turning the tooth, so one box at the top serves
                // all eight directions.
                const glm::vec2 q = sdf::rotate(p, o, -float(i) * kPi / 4.0f);
                d = std::min(d, sdf::roundedBox(q, {32, 9.5f}, {5, 6}, 1.5f));
            }
            return std::max(d, -sdf::circle(p, o, 8));
        },
        kWhite);
}

void arrow(Canvas& c, bool left) {
    const float sign = left ? 1.0f : -1.0f;
    const glm::vec2 pts[] = {{32 + sign * 7, 14}, {32 - sign * 9, 32}, {32 + sign * 7, 50}};
    c.fill([&](glm::vec2 p) { return sdf::stroke(p, pts, 5.5f); }, kWhite);
}

void steer(Canvas& c, bool left) {
    const Space u = spaceOf(c);
    c.fill([&](glm::vec2 p) { return sdf::circle(p, u(32, 32), u(30)); }, rgba(0, 0, 0, 0.45f));
    c.fill([&](glm::vec2 p) { return sdf::ring(p, u(32, 32), u(29), u(2)); }, rgba(1, 1, 1, 0.85f));
    const float sign = left ? 1.0f : -1.0f;
    c.fill(
        [&](glm::vec2 p) {
            return sdf::convex(p, {u(32 - sign * 14, 32), u(32 + sign * 8, 17), u(32 + sign * 8, 47)}) -
                   u(1.5f);
        },
        kWhite);
}

void pedal(Canvas& c, bool gas) {
    const Space u = spaceOf(c);
    const glm::vec2 half = gas ? glm::vec2(14, 28) : glm::vec2(24, 19);
    const glm::vec2 centre = u(32, 32);
    c.paint([&](glm::vec2 p) { return sdf::roundedBox(p, centre, u(half.x, half.y), u(5)); },
            [&](glm::vec2 p) {
                const float t = p.y / c.size().y;
                const float k = 0.72f - 0.2f * t;
                return glm::vec4(k, k + 0.01f, k + 0.03f, 1.0f);
            });
    const int grooves = gas ? 6 : 4;
    for (int i = 0; i < grooves; ++i) {
        // Spreads the grooves evenly from 7 units below the top to 7 above the bottom. The brake
        // has a half height of 19, so its four lie at 20, 28, 36 and 44.
        const float y = 32.0f - half.y + 7.0f + (2.0f * half.y - 14.0f) * float(i) / float(grooves - 1);
        c.fill([&](glm::vec2 p) { return sdf::roundedBox(p, u(32, y), u(half.x - 5, 1.3f), u(1)); },
               rgba(0.18f, 0.18f, 0.2f));
    }
    c.fill(
        [&](glm::vec2 p) { return std::fabs(sdf::roundedBox(p, centre, u(half.x, half.y), u(5))) - u(0.8f); },
        rgba(0.9f, 0.9f, 0.92f));
}

void star(Canvas& c) {
    const glm::vec2 o(32, 34);
    // k counts steps of 36 degrees clockwise from straight up, so even values are tips and odd
    // ones are inner corners.
    auto pt = [&](float r, float k) {
        const float a = -kPi / 2.0f + k * kPi / 5.0f;
        return o + r * glm::vec2(std::cos(a), std::sin(a));
    };
    c.fill(
        [&](glm::vec2 p) {
            float d = 1e9f;
            for (int i = 0; i < 5; ++i) {
                const float k = float(2 * i);
                // convex() can't take a whole star, so each arm is a kite from the centre through
                // two inner corners and a tip.
                d = std::min(d, sdf::convex(p, {o, pt(12, k - 1), pt(29, k), pt(12, k + 1)}));
            }
            // Neighbouring kites share an edge where both distances are 0, which alone would give
            // half cover. Moving the edge out by 1 gives full cover there and hides the seams.
            return d - 1.0f;
        },
        rgba(1.0f, 0.8f, 0.15f));
}

void check(Canvas& c) {
    const glm::vec2 pts[] = {{15, 33}, {27, 45}, {49, 20}};
    c.fill([&](glm::vec2 p) { return sdf::stroke(p, pts, 5.5f); }, kWhite);
}

void closeIcon(Canvas& c) {
    c.fill(
        [](glm::vec2 p) {
            return std::min(sdf::segment(p, {18, 18}, {46, 46}, 5), sdf::segment(p, {46, 18}, {18, 46}, 5));
        },
        kWhite);
}

void home(Canvas& c) {
    c.fill(
        [](glm::vec2 p) {
            const float roof = sdf::convex(p, {{8, 32}, {32, 11}, {56, 32}});
            const float walls = sdf::roundedBox(p, {32, 42}, {15, 13}, 1);
            const float door = sdf::roundedBox(p, {32, 48}, {5, 8}, 1);
            // The door reaches below the walls, to y = 56 against 55, so the cut is open at the
            // bottom.
            return std::max(std::min(roof, walls), -door);
        },
        kWhite);
}

void restart(Canvas& c) {
    c.fill(
        [](glm::vec2 p) {
            const float ringD = sdf::ring(p, {32, 34}, 17, 6);
            const float cut = sdf::convex(p, {{32, 34}, {32, 0}, {64, 0}, {64, 34}});
            const float head = sdf::convex(p, {{29, 7}, {29, 29}, {43, 18}});
            // The cut opens the ring's upper right quarter. The arrowhead is joined after it, as
            // part of the head lies inside that quarter and would be lost.
            return std::min(std::max(ringD, -cut), head);
        },
        kWhite);
}

void gift(Canvas& c) {
    const glm::vec4 red = rgba(0.9f, 0.15f, 0.2f), dark = rgba(0.75f, 0.1f, 0.15f),
                    gold = rgba(1.0f, 0.82f, 0.2f);
    c.fill([](glm::vec2 p) { return sdf::roundedBox(p, {32, 43}, {19, 14}, 2); }, red);
    c.fill([](glm::vec2 p) { return sdf::roundedBox(p, {32, 26}, {23, 5}, 2); }, dark);
    c.fill([](glm::vec2 p) { return sdf::roundedBox(p, {32, 40}, {3.5f, 19}, 0.5f); }, gold);
    c.fill(
        [](glm::vec2 p) {
            return std::min(sdf::ring(p, {25, 15}, 5, 3), sdf::ring(p, {39, 15}, 5, 3));
        },
        gold);
}

void upgradeSpeed(Canvas& c) {
    const glm::vec2 a[] = {{16, 16}, {30, 32}, {16, 48}};
    const glm::vec2 b[] = {{32, 16}, {46, 32}, {32, 48}};
    c.fill([&](glm::vec2 p) { return std::min(sdf::stroke(p, a, 4.5f), sdf::stroke(p, b, 4.5f)); }, kWhite);
}

void upgradeHandling(Canvas& c) {
    const glm::vec2 o(32, 32);
    c.fill(
        [&](glm::vec2 p) {
            float d = std::min(sdf::ring(p, o, 21, 6), sdf::circle(p, o, 6));
            d = std::min(d, sdf::segment(p, o, {12, 30}, 3));
            d = std::min(d, sdf::segment(p, o, {52, 30}, 3));
            return std::min(d, sdf::segment(p, o, {32, 52}, 3));
        },
        kWhite);
}

void upgradeBraking(Canvas& c) {
    const glm::vec2 o(30, 34);
    c.fill(
        [&](glm::vec2 p) {
            float d = std::max(sdf::circle(p, o, 21), -sdf::circle(p, o, 7));
            for (int i = 0; i < 6; ++i) {
                const float a = float(i) * kPi / 3.0f;
                d = std::max(d, -sdf::circle(p, o + 14.0f * glm::vec2(std::cos(a), std::sin(a)), 2.5f));
            }
            return d;
        },
        kWhite);
    c.fill(
        [](glm::vec2 p) {
            // Turning the sample point by 0.6 radians turns the box the other way, from the right
            // of the disc up to about (46.5, 22.7).
            return sdf::roundedBox(sdf::rotate(p, {30, 34}, 0.6f), {50, 34}, {5, 11}, 3);
        },
        kWhite);
}

void wheelIcon(Canvas& c, const WheelStyle& w) {
    const glm::vec2 o(32, 32);
    c.fill([&](glm::vec2 p) { return sdf::circle(p, o, 30); }, rgba(0.09f, 0.09f, 0.1f));
    c.fill([&](glm::vec2 p) { return sdf::circle(p, o, 21); }, w.rimColour);
    c.fill([&](glm::vec2 p) { return sdf::circle(p, o, 18.5f); }, rgba(0.14f, 0.14f, 0.16f));
    c.fill([&](glm::vec2 p) { return sdf::ring(p, o, 20.5f, 2.5f); }, w.lipColour);
    const int n = std::max(1, w.spokes);
    // segment() takes a radius, hence the half: a spokeWidth of 0.2 gives 3. The floor of 1.2
    // keeps narrow spokes visible at this size.
    const float width = std::max(1.2f, w.spokeWidth * 30.0f * 0.5f);
    auto spoke = [&](float a0, float a1) {
        const glm::vec2 from = o + 5.0f * glm::vec2(std::cos(a0), std::sin(a0));
        const glm::vec2 to = o + 18.0f * glm::vec2(std::cos(a1), std::sin(a1));
        c.fill([&](glm::vec2 p) { return sdf::segment(p, from, to, width); }, w.rimColour);
    };
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * kPi * float(i) / float(n) - kPi / 2.0f;
        if (w.paired) {
            // The two spokes of a pair spread apart, from 0.18 radians at the hub to 0.26 at the
            // rim.
            spoke(a - 0.09f, a - 0.13f);
            spoke(a + 0.09f, a + 0.13f);
        } else {
            spoke(a, a + w.twist);
        }
        if (w.crossed) {
            // The second set starts half a spacing further round and leans the opposite way to the
            // first set's twist.
            spoke(a + kPi / float(n), a + kPi / float(n) - w.twist);
        }
    }
    // Last, to cover the inner spoke ends, which start 5 units out.
    c.fill([&](glm::vec2 p) { return sdf::circle(p, o, 5.5f); }, w.hubColour);
}

} // namespace

std::span<const SpriteInfo> spriteCatalogue() {
    return kSprites;
}

std::optional<SpriteInfo> findSprite(std::string_view name) {
    for (const SpriteInfo& s : kSprites) {
        if (s.name == name) {
            return s;
        }
    }
    return std::nullopt;
}

// Gives nothing for a name outside the catalogue, and also for a wheel sprite whose style isn't
// found.
std::optional<engine::Bitmap> buildSpriteImage(std::string_view name) {
    const auto info = findSprite(name);
    if (!info) {
        return std::nullopt;
    }
    Canvas c(info->width, info->height);
    if (name == "PanelRounded") {
        panel(c, 16.0f);
    } else if (name == "Button" || name == "ButtonOutline") {
        button(c, name == "ButtonOutline");
    } else if (name == "PanelShadow") {
        panelShadow(c);
    } else if (name == "Circle") {
        c.fill([](glm::vec2 p) { return sdf::circle(p, {32, 32}, 31.5f); }, kWhite);
    } else if (name == "Ring") {
        c.fill([](glm::vec2 p) { return sdf::ring(p, {32, 32}, 29.0f, 4.0f); }, kWhite);
    } else if (name == "Dot") {
        c.fill([](glm::vec2 p) { return sdf::circle(p, {8, 8}, 7.0f); }, kWhite);
    } else if (name == "BarFill") {
        // The inset half height is also 7.5, so the ends become half circles.
        panel(c, 7.5f);
    } else if (name == "SpeedometerDial" || name == "SpeedometerArc") {
        dial(c, name == "SpeedometerArc");
    } else if (name == "SpeedometerNeedle") {
        needle(c);
    } else if (name == "IconNitro") {
        nitro(c);
    } else if (name == "IconPause") {
        pauseIcon(c);
    } else if (name == "IconHorn") {
        hornIcon(c);
    } else if (name == "IconPlay") {
        playIcon(c);
    } else if (name == "IconCash") {
        cash(c);
    } else if (name == "IconDiamond") {
        diamond(c);
    } else if (name == "IconLock") {
        lock(c);
    } else if (name == "IconSettings") {
        gear(c);
    } else if (name == "ArrowLeft" || name == "ArrowRight") {
        arrow(c, name == "ArrowLeft");
    } else if (name == "SteerLeft" || name == "SteerRight") {
        steer(c, name == "SteerLeft");
    } else if (name == "PedalGas" || name == "PedalBrake") {
        pedal(c, name == "PedalGas");
    } else if (name == "IconStar") {
        star(c);
    } else if (name == "IconCheck") {
        check(c);
    } else if (name == "IconClose") {
        closeIcon(c);
    } else if (name == "IconHome") {
        home(c);
    } else if (name == "IconRestart") {
        restart(c);
    } else if (name == "IconGift") {
        gift(c);
    } else if (name == "IconUpgradeSpeed") {
        upgradeSpeed(c);
    } else if (name == "IconUpgradeHandling") {
        upgradeHandling(c);
    } else if (name == "IconUpgradeBraking") {
        upgradeBraking(c);
    } else if (name.starts_with("IconWheel")) {
        // Drops the nine letters of IconWheel and puts Wheel in front, so IconWheelMesh looks up
        // WheelMesh.
        const auto style = findWheelStyle("Wheel" + std::string(name.substr(9)));
        if (!style) {
            return std::nullopt;
        }
        wheelIcon(c, *style);
    }
    // A catalogued name that matches no branch arrives here with an untouched canvas, so it gives
    // a blank image, not nullopt.
    return c.image();
}

} // namespace velkora::art
