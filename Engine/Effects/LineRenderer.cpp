/*
 * Holds a line's authored positions, widths and colours and turns them into the LinePoint array
 * that drawing reads. Setters mark pointsDirty_ when the cached points no longer match, and
 * points() rebuilds them on the next read, so a run of changes costs one rebuild. Points stay in
 * the line's own space; drawTransform() takes them to the world.
 */
#include "Engine/Effects/LineRenderer.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Effects/EffectRegistry.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {
bool checkIndex(int index, int count, const char* what) {
    if (index >= 0 && index < count) {
        return true;
    }
    Log::error(std::string("LineRenderer.") + what + ": index " + std::to_string(index) + " is outside 0.." +
               std::to_string(count - 1));
    return false;
}
} // namespace

void LineRenderer::onEnable() {
    runtime().system<EffectRegistry>().add(*this);
}

void LineRenderer::onDisable() {
    // Looked up with a null check, unlike in onEnable, so disabling still works when there is no
    // registry.
    if (auto* registry = runtime().findSystem<EffectRegistry>()) {
        registry->remove(*this);
    }
}

void LineRenderer::setPositionCount(int count) {
    if (count < 0) {
        Log::error("LineRenderer.setPositionCount: a count of " + std::to_string(count) + " is taken as 0");
        count = 0;
    }
    positions_.resize(static_cast<std::size_t>(count), glm::vec3(0.0f));
    pointsDirty_ = true;
}

void LineRenderer::setPosition(int index, const glm::vec3& position) {
    if (!checkIndex(index, positionCount(), "setPosition")) {
        return;
    }
    positions_[static_cast<std::size_t>(index)] = position;
    // Width and colour depend on the index and count, not on the position, so a valid cache is
    // patched in place. A stale one may still have the old size and is left to points().
    if (!pointsDirty_) {
        points_[static_cast<std::size_t>(index)].position = position;
    }
}

glm::vec3 LineRenderer::getPosition(int index) const {
    if (!checkIndex(index, positionCount(), "getPosition")) {
        return glm::vec3(0.0f);
    }
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::setPositions(std::span<const glm::vec3> positions) {
    positions_.assign(positions.begin(), positions.end());
    pointsDirty_ = true;
}

void LineRenderer::setStartWidth(float width) {
    startWidth_ = std::max(width, 0.0f);
    pointsDirty_ = true;
}

void LineRenderer::setEndWidth(float width) {
    endWidth_ = std::max(width, 0.0f);
    pointsDirty_ = true;
}

void LineRenderer::setWidth(float start, float end) {
    setStartWidth(start);
    setEndWidth(end);
}

void LineRenderer::setWidthCurve(std::span<const float> keys) {
    widthCurve_.clear();
    for (float k : keys) {
        widthCurve_.push_back(std::max(k, 0.0f));
    }
    pointsDirty_ = true;
}

void LineRenderer::clearWidthCurve() {
    widthCurve_.clear();
    pointsDirty_ = true;
}

void LineRenderer::setStartColour(const glm::vec4& colour) {
    startColour_ = colour;
    pointsDirty_ = true;
}

void LineRenderer::setEndColour(const glm::vec4& colour) {
    endColour_ = colour;
    pointsDirty_ = true;
}

void LineRenderer::setColours(const glm::vec4& start, const glm::vec4& end) {
    setStartColour(start);
    setEndColour(end);
}

float LineRenderer::along(int index) const {
    const int count = positionCount();
    // Of five points, index 1 lies at 1 / 4 = 0.25. A single point counts as the start, which
    // avoids dividing by zero.
    return count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
}

float LineRenderer::widthAt(int index) const {
    const float t = along(index);
    if (widthCurve_.empty()) {
        return startWidth_ + (endWidth_ - startWidth_) * t;
    }
    if (widthCurve_.size() == 1) {
        return widthCurve_.front();
    }
    const float x = t * static_cast<float>(widthCurve_.size() - 1);
    // Keys 1, 3, 2 over five points: index 1 has t = 0.25, so x = 0.5, k = 0, f = 0.5 and the
    // width is 2. At the last point x = 2; capping k at 1 keeps k + 1 inside the curve, and f = 1
    // then gives the last key.
    const std::size_t k = std::min(static_cast<std::size_t>(x), widthCurve_.size() - 2);
    const float f = x - static_cast<float>(k);
    return widthCurve_[k] + (widthCurve_[k + 1] - widthCurve_[k]) * f;
}

glm::vec4 LineRenderer::colourAt(int index) const {
    return startColour_ + (endColour_ - startColour_) * along(index);
}

glm::vec3 LineRenderer::worldPosition(int index) const {
    const glm::vec3 p = getPosition(index);
    return worldSpace_ ? p : transform().transformPoint(p);
}

std::span<const LinePoint> LineRenderer::points() const {
    if (pointsDirty_) {
        points_.resize(positions_.size());
        for (int i = 0; i < positionCount(); ++i) {
            LinePoint& p = points_[static_cast<std::size_t>(i)];
            p.position = positions_[static_cast<std::size_t>(i)];
            p.width = widthAt(i);
            p.colour = colourAt(i);
        }
        pointsDirty_ = false;
    }
    return points_;
}

glm::mat4 LineRenderer::drawTransform() const {
    // Switching the space changes this matrix only, so the cached points stay valid.
    return worldSpace_ ? glm::mat4(1.0f) : transform().localToWorldMatrix();
}

} // namespace engine
