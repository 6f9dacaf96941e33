/*
 * Holds two fixed colour tables, one reached by name or position and the other by position alone.
 * The spans handed out view these static arrays, so they need no owner and callers copy nothing.
 */
#include "Content/Art/Paints.h"

#include <array>

namespace velkora::art {

namespace {

// The same names and colours as the car catalogue's paint slots.
const std::array<Paint, 10> kPaints = {{
    {"PaintSunset", {1.0f, 0.3f, 0.0f, 1.0f}},
    {"PaintArctic", {0.93f, 0.94f, 0.95f, 1.0f}},
    {"PaintGraphite", {0.22f, 0.23f, 0.25f, 1.0f}},
    {"PaintCobalt", {0.1f, 0.3f, 0.85f, 1.0f}},
    {"PaintCrimson", {0.75f, 0.05f, 0.1f, 1.0f}},
    {"PaintLime", {0.55f, 0.85f, 0.1f, 1.0f}},
    {"PaintViolet", {0.45f, 0.2f, 0.75f, 1.0f}},
    {"PaintTeal", {0.0f, 0.6f, 0.6f, 1.0f}},
    {"PaintGold", {0.9f, 0.72f, 0.2f, 1.0f}},
    {"PaintMidnight", {0.05f, 0.07f, 0.2f, 1.0f}},
}};

// The entries have no names, so their position is the only handle a caller has.
const std::array<glm::vec4, 8> kTraffic = {{
    {0.9f, 0.9f, 0.88f, 1.0f},
    {0.2f, 0.2f, 0.22f, 1.0f},
    {0.6f, 0.62f, 0.65f, 1.0f},
    {0.55f, 0.1f, 0.1f, 1.0f},
    {0.15f, 0.25f, 0.5f, 1.0f},
    {0.3f, 0.45f, 0.3f, 1.0f},
    {0.85f, 0.75f, 0.55f, 1.0f},
    {0.35f, 0.55f, 0.75f, 1.0f},
}};

} // namespace

std::span<const Paint> paints() {
    return kPaints;
}

// Compares exact, case-sensitive names in table order and returns a copy; an unlisted name gives
// nullopt.
std::optional<Paint> findPaint(std::string_view name) {
    for (const Paint& p : kPaints) {
        if (p.name == name) {
            return p;
        }
    }
    return std::nullopt;
}

std::span<const glm::vec4> trafficPaintColours() {
    return kTraffic;
}

} // namespace velkora::art
