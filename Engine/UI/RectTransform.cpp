/*
 * Turns anchors, pivot and size into a rect and a matrix to the screen, one level at a time from
 * the root down. Queries take a placement kept by the UiSystem if it has one and otherwise compute
 * it through all ancestors. Computing also writes: syncPosition moves the Transform to its
 * laid-out position and adopts moves made directly on it. Setters that change what such a move is
 * measured against therefore have it adopted first.
 */
#include "Engine/UI/RectTransform.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/UiSystem.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

// ---------------------------------------------------------------- UiPlacement

namespace {
glm::vec2 apply(const glm::mat4& m, glm::vec2 p) {
    // Treats the point as lying at z = 0 and drops the resulting depth, which is all a flat
    // overlay needs.
    return {m[0][0] * p.x + m[1][0] * p.y + m[3][0], m[0][1] * p.x + m[1][1] * p.y + m[3][1]};
}
} // namespace

std::array<glm::vec2, 4> UiPlacement::corners() const {
    const glm::vec2 max = rectMin + rectSize;
    // Goes around the rect from its minimum corner: along x, then y, then back. Under rotation the
    // first corner need not be the top-left one on screen.
    return {apply(toScreen, rectMin), apply(toScreen, {max.x, rectMin.y}), apply(toScreen, max),
            apply(toScreen, {rectMin.x, max.y})};
}

UiRect UiPlacement::bounds() const {
    const auto c = corners();
    glm::vec2 lo = c[0], hi = c[0];
    for (const glm::vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool UiPlacement::screenToLocal(glm::vec2 screen, glm::vec2& local) const {
    const float a = toScreen[0][0], b = toScreen[1][0], c = toScreen[0][1], d = toScreen[1][1];
    const float det = a * d - b * c;
    // A zero scale on either axis flattens the element and leaves no inverse. The negated test
    // also refuses NaN, and `local` stays unwritten.
    if (!(std::fabs(det) > 1e-12f)) {
        return false;
    }
    const glm::vec2 q = screen - glm::vec2(toScreen[3][0], toScreen[3][1]);
    // Inverse of the 2 x 2 part: with scale 2 and translation (10, 20), the screen point (30, 40)
    // gives q = (20, 20) and local (10, 10).
    local = {(d * q.x - b * q.y) / det, (a * q.y - c * q.x) / det};
    return true;
}

bool UiPlacement::contains(glm::vec2 screen) const {
    glm::vec2 p;
    if (!screenToLocal(screen, p)) {
        return false;
    }
    const glm::vec2 max = rectMin + rectSize;
    // The far edges are excluded, so two elements side by side do not both claim a point on their
    // shared border.
    return p.x >= rectMin.x && p.y >= rectMin.y && p.x < max.x && p.y < max.y;
}

float UiPlacement::scale() const {
    // Length of the local y axis on screen, which rotation does not alter. With uneven scaling the
    // vertical factor is the one reported.
    return std::sqrt(toScreen[1][0] * toScreen[1][0] + toScreen[1][1] * toScreen[1][1]);
}

// ---------------------------------------------------------------- RectTransform

void RectTransform::changed() {
    if (UiSystem* ui = uiSystem()) {
        ui->noteLayoutChanged(*this);
    }
}

bool RectTransform::moveTakenOver() const {
    // True when the Transform still holds the position the last sync left there, under the same
    // parent; otherwise a move or a new parent is waiting to be adopted.
    return placed_ && lastParent_ == transform().parent() && transform().localPosition() == lastLocal_;
}

void RectTransform::takeOverMove() const {
    if (!moveTakenOver()) {
        // Called for its side effect: computing the placement runs syncPosition, which updates
        // anchored_.
        placement();
    }
}

void RectTransform::setAnchorMin(glm::vec2 v) {
    takeOverMove(); // a direct move of the Transform is measured against the old anchors
    if (anchorMin_ != v) {
        anchorMin_ = v;
        changed();
    }
}

void RectTransform::setAnchorMax(glm::vec2 v) {
    takeOverMove();
    if (anchorMax_ != v) {
        anchorMax_ = v;
        changed();
    }
}

void RectTransform::setAnchors(glm::vec2 min, glm::vec2 max) {
    takeOverMove();
    if (anchorMin_ != min || anchorMax_ != max) {
        anchorMin_ = min;
        anchorMax_ = max;
        changed();
    }
}

void RectTransform::setPivot(glm::vec2 v) {
    takeOverMove();
    if (pivot_ != v) {
        pivot_ = v;
        changed();
    }
}

void RectTransform::setSizeDelta(glm::vec2 v) {
    // Needs no takeOverMove(): the anchor reference depends on the parent's rect, the anchors and
    // the pivot, not on this size, so a pending move measures the same afterwards.
    if (sizeDelta_ != v) {
        sizeDelta_ = v;
        changed();
    }
}

glm::vec2 RectTransform::anchoredPosition() const {
    takeOverMove();
    return anchored_;
}

void RectTransform::setAnchoredPosition(glm::vec2 v) {
    takeOverMove();
    if (anchored_ != v) {
        anchored_ = v;
        changed();
    }
}

glm::vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}
glm::vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
}

void RectTransform::setOffsetMin(glm::vec2 v) {
    // offsetMin() adopts a pending move before anchored_ is edited. The opposite edge stays fixed:
    // size 100, pivot 0.5 and a shift of 10 give size 90 and position +5, so the edges go from -50
    // and 50 to -40 and 50.
    const glm::vec2 shift = v - offsetMin();
    sizeDelta_ -= shift;
    anchored_ += shift * (glm::vec2(1.0f) - pivot_);
    changed();
}

void RectTransform::setOffsetMax(glm::vec2 v) {
    const glm::vec2 shift = v - offsetMax();
    sizeDelta_ += shift;
    // The mirror case: the same element with its far edge shifted by 10 gets size 110 and position
    // +5, with edges at -50 and 60.
    anchored_ += shift * pivot_;
    changed();
}

UiRect RectTransform::rect() const {
    const UiPlacement p = placement();
    return {p.rectMin.x, p.rectMin.y, p.rectSize.x, p.rectSize.y};
}

std::array<glm::vec2, 4> RectTransform::worldCorners() const {
    return placement().corners();
}

UiRect RectTransform::screenRect() const {
    if (UiSystem* ui = uiSystem()) {
        if (const UiRect* kept = ui->keptScreenRect(*this)) {
            return *kept;
        }
    }
    return placementOf(sceneObject()).bounds();
}

glm::vec2 RectTransform::screenPosition() const {
    const UiPlacement p = placement();
    // The matrix's translation is where the local origin lands, and placeWith puts that origin at
    // the pivot.
    return {p.toScreen[3][0], p.toScreen[3][1]};
}

bool RectTransform::containsScreenPoint(glm::vec2 screen) const {
    return placement().contains(screen);
}

UiPlacement RectTransform::placement() const {
    if (UiSystem* ui = uiSystem()) {
        if (const UiPlacement* kept = ui->keptPlacement(*this)) {
            return *kept;
        }
    }
    return placementOf(sceneObject());
}

Canvas* RectTransform::canvas() const {
    return placement().canvas;
}

glm::vec2 RectTransform::anchorReference(const UiPlacement& parent) const {
    // The point between the anchors that the pivot picks: anchors 0 and 1 in a parent 200 wide
    // with pivot 0.5 give 100 from the parent's left edge.
    return parent.rectMin + parent.rectSize * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::syncPosition(const UiPlacement& parent) const {
    const glm::vec2 reference = anchorReference(parent);
    Transform& t = transform();
    const glm::vec3 local = t.localPosition();
    const Transform* parentTransform = t.parent();
    if (local != lastLocal_) {
        // Moved directly (a tween, or a re-parent that kept the world position): keep the
        // element where it was put, measured from the anchors it was put against.
        const bool sameLayout = placed_ && parentTransform == lastParent_;
        // Using the old reference keeps a parent's resize out of the move: placed at 100, tweened
        // to 130 while the reference went to 120, the element gets an offset of 30 and lands at
        // 150. After a re-parent the old reference means nothing, so the new one is used.
        anchored_ = glm::vec2(local) - (sameLayout ? lastReference_ : reference);
    }
    const glm::vec3 wanted(reference + anchored_, local.z);
    if (wanted != local) {
        t.setLocalPosition(wanted);
    }
    // Remembering the position just written keeps the next sync from mistaking it for a direct
    // move.
    lastLocal_ = wanted;
    lastReference_ = reference;
    lastParent_ = parentTransform;
    placed_ = true;
}

UiPlacement RectTransform::placeChild(SceneObject& object, const UiPlacement& parent) {
    // The canvas is null until a root canvas is met on the way down, so a nested one falls through
    // to ordinary placement.
    if (!parent.canvas) {
        if (Canvas* canvas = object.getComponent<Canvas>()) {
            // A root canvas covers the screen from its top-left corner; its own Transform is
            // not part of the layout.
            const float s = canvas->scaleFactor();
            UiPlacement out;
            out.canvas = canvas;
            out.toScreen = glm::scale(glm::mat4(1.0f), glm::vec3(s, s, 1.0f));
            out.rectSize = canvas->size();
            return out;
        }
    }
    return placeWith(object, object.getComponent<RectTransform>(), parent);
}

UiPlacement RectTransform::placeWith(SceneObject& object, const RectTransform* rt,
                                     const UiPlacement& parent) {
    UiPlacement out;
    out.canvas = parent.canvas;
    const Transform& t = object.transform();
    if (rt) {
        // Must come before localPosition() is read below, as it may rewrite it.
        rt->syncPosition(parent);
        // Anchors 0 and 1 in a parent 200 wide with a size delta of -20 give 180; with equal
        // anchors the size delta is the whole size.
        const glm::vec2 size = parent.rectSize * (rt->anchorMax_ - rt->anchorMin_) + rt->sizeDelta_;
        out.rectMin = -rt->pivot_ * size;
        out.rectSize = size;
    } else {
        // An object without a RectTransform hands its parent's rect on, so anchors further down
        // still have something to refer to.
        out.rectMin = parent.rectMin;
        out.rectSize = parent.rectSize;
    }
    glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation());
    // Scaling applies first, then rotation, then translation, so an element with a RectTransform
    // turns and scales about its pivot.
    local = glm::scale(local, t.localScale());
    out.toScreen = parent.toScreen * local;
    return out;
}

UiPlacement RectTransform::placementOf(SceneObject& object) {
    const Transform* parent = object.transform().parent();
    // Recurses to the root, so the cost grows with depth and ancestors are synchronised before the
    // object that depends on them.
    const UiPlacement above = parent ? placementOf(parent->sceneObject()) : UiPlacement{};
    return placeChild(object, above);
}

} // namespace engine
