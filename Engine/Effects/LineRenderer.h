#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Render/DrawTypes.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <span>
#include <vector>

namespace engine {

// A polyline drawn as a ribbon: positions, a width and a colour along its length. The points are
// in world space, or in the object's local space (they then follow the object). The component's
// enabled flag shows or hides the line.
//
// Width: startWidth at the first point to endWidth at the last, linearly by point index; or a width
// curve of evenly spaced keys over the same range (as many keys as points gives one width per
// point). Colour: startColour to endColour the same way.
//
// Enabled lines are listed in the runtime's EffectRegistry. Drawing reads points() (position,
// width and colour per point, in the line's space) with drawTransform() and alignment(). Points
// are kept in place: changing positions allocates only when the count grows.
class LineRenderer : public Component {
public:
    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points start at the origin; existing points keep their positions.
    void setPositionCount(int count);
    // An index outside [0, positionCount) is logged and ignored (getPosition gives the origin).
    void setPosition(int index, const glm::vec3& position);
    glm::vec3 getPosition(int index) const;
    // Sets the count and every position.
    void setPositions(std::span<const glm::vec3> positions);
    std::span<const glm::vec3> positions() const { return positions_; }

    bool useWorldSpace() const { return worldSpace_; }
    void setUseWorldSpace(bool worldSpace) { worldSpace_ = worldSpace; }

    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void setStartWidth(float width);
    void setEndWidth(float width);
    void setWidth(float start, float end);
    // Keys spread evenly from the first point (key 0) to the last; widths between keys are
    // linear. Replaces start/end widths until cleared. Negative widths count as 0.
    void setWidthCurve(std::span<const float> keys);
    void clearWidthCurve();
    std::span<const float> widthCurve() const { return widthCurve_; }

    const glm::vec4& startColour() const { return startColour_; }
    const glm::vec4& endColour() const { return endColour_; }
    void setStartColour(const glm::vec4& colour);
    void setEndColour(const glm::vec4& colour);
    void setColours(const glm::vec4& start, const glm::vec4& end);

    LineAlignment alignment() const { return alignment_; }
    void setAlignment(LineAlignment alignment) { alignment_ = alignment; }

    // Width and colour at point `index`.
    float widthAt(int index) const;
    glm::vec4 colourAt(int index) const;
    // Position of point `index` in world space.
    glm::vec3 worldPosition(int index) const;

    // What the renderer draws: one entry per point, in the line's space.
    std::span<const LinePoint> points() const;
    // Identity for world-space lines, else the object's local-to-world matrix.
    glm::mat4 drawTransform() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    float along(int index) const; // 0 at the first point, 1 at the last

    std::vector<glm::vec3> positions_;
    std::vector<float> widthCurve_;
    float startWidth_ = 0.1f;
    float endWidth_ = 0.1f;
    glm::vec4 startColour_{1.0f};
    glm::vec4 endColour_{1.0f};
    bool worldSpace_ = true;
    LineAlignment alignment_ = LineAlignment::View;

    mutable std::vector<LinePoint> points_;
    mutable bool pointsDirty_ = true;
};

} // namespace engine
