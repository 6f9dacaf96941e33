#include "Engine/Core/Transform.h"

#include "Engine/Core/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

namespace engine {

void Transform::markDirty() {
    if (dirty_) {
        return; // children were marked when this one was
    }
    dirty_ = true;
    ++worldVersion_;
    for (Transform* c : children_) {
        c->markDirty();
    }
}

void Transform::noteChange() {
    ++revision_;
    if (watched_) {
        for (Transform* t = this; t; t = t->parent_) {
            ++t->subtreeRevision_;
        }
    }
}

void Transform::localChanged() {
    localDirty_ = true;
    // Stale already: nothing read this placement since it and its subtree were marked (and
    // their versions moved on), so a change now needs no walk. A wheel spun every frame that
    // nobody draws costs its store and nothing more.
    markDirty();
    noteChange();
}

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    localChanged();
}

void Transform::setLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    pendingSpin_ = 0.0f;
    localChanged();
}

namespace {
// Two full turns: a quaternion's own period, so wrapping a pending turn by it changes nothing.
constexpr float kQuaternionPeriod = 4.0f * 3.14159265358979f;
} // namespace

void Transform::spinAboutLocalX(float radians) {
    if (radians == 0.0f) {
        return;
    }
    pendingSpin_ += radians;
    // Kept short, so that turns added up over a long time unread lose no precision.
    if (std::abs(pendingSpin_) >= kQuaternionPeriod) {
        pendingSpin_ = std::fmod(pendingSpin_, kQuaternionPeriod);
    }
    localChanged();
}

void Transform::applySpin() const {
    localRotation_ =
        glm::normalize(localRotation_ * glm::angleAxis(pendingSpin_, glm::vec3(1.0f, 0.0f, 0.0f)));
    pendingSpin_ = 0.0f;
}

void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    localChanged();
}

glm::quat Transform::fromEuler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    // qy * qx * qz, leaving out the factors of zero angles: they are the identity, and a product
    // with it is exact (most turns are about one axis, such as a wheel's spin).
    glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    bool first = true;
    const auto times = [&](float angle, const glm::vec3& axis) {
        if (angle == 0.0f) {
            return;
        }
        const glm::quat factor = glm::angleAxis(angle, axis);
        // The first factor replaces q rather than multiplying it, so (0, 90, 0) yields exactly
        // what angleAxis returns, and three zeros leave the identity.
        q = first ? factor : q * factor;
        first = false;
    };
    times(r.y, glm::vec3(0, 1, 0));
    times(r.x, glm::vec3(1, 0, 0));
    times(r.z, glm::vec3(0, 0, 1));
    return q;
}

glm::vec3 Transform::toEuler(const glm::quat& qIn) {
    // Inverse of fromEuler (R = Ry * Rx * Rz); angles returned in [0, 360).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = 90 or -90 degrees, y and z turn about the same axis and can't be told apart, so
        // z is set to 0 and y carries the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        deg[i] = std::fmod(deg[i], 360.0f);
        if (deg[i] < 0.0f) {
            deg[i] += 360.0f;
        }
        // A tiny negative angle such as -0.000001 becomes 360 in float after the addition;
        // snapping it to 0 keeps the result below 360.
        if (deg[i] >= 359.9999f) {
            deg[i] = 0.0f;
        }
    }
    return deg;
}

glm::vec3 Transform::localEulerAngles() const {
    return toEuler(localRotation());
}
void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
    setLocalRotation(fromEuler(degrees));
}

namespace {

// translate(p) * mat4_cast(q) * scale(s), written out: the rotation's columns scaled, the
// position as the last column. The full products only add exact zeros to these.
glm::mat4 composeLocal(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
    const glm::mat3 r = glm::mat3_cast(q);
    return glm::mat4(glm::vec4(r[0] * s.x, 0.0f), glm::vec4(r[1] * s.y, 0.0f), glm::vec4(r[2] * s.z, 0.0f),
                     glm::vec4(p, 1.0f));
}

// parent * local for two affine matrices (last rows 0, 0, 0, 1), in the order of the full
// product's sums less its terms that are exactly zero.
glm::mat4 composeAffine(const glm::mat4& parent, const glm::mat4& local) {
    glm::mat4 out;
    for (int c = 0; c < 3; ++c) {
        out[c] = parent[0] * local[c][0] + parent[1] * local[c][1] + parent[2] * local[c][2];
    }
    out[3] = parent[0] * local[3][0] + parent[1] * local[3][1] + parent[2] * local[3][2] + parent[3];
    return out;
}

} // namespace

void Transform::recompute() const {
    // A transform that only moved with its parent (a car's parts, say) keeps its local matrix.
    settleSpin();
    if (localDirty_) {
        local_ = composeLocal(localPosition_, localRotation_, localScale_);
        localIdentity_ = localPosition_ == glm::vec3(0.0f) &&
                         localRotation_ == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) &&
                         localScale_ == glm::vec3(1.0f);
        localDirty_ = false;
    }
    const glm::mat4& local = local_;
    if (parent_) {
        parent_->refresh();
        if (localIdentity_) {
            // Placed where its parent is (a car's volumes and containers): the products with
            // the identity would only add exact zeros.
            world_ = parent_->world_;
            worldRotation_ = parent_->worldRotation_;
            lossyScale_ = parent_->lossyScale_;
        } else {
            world_ = composeAffine(parent_->world_, local);
            worldRotation_ = parent_->worldRotation_ * localRotation_;
            lossyScale_ = parent_->lossyScale_ * localScale_;
        }
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    dirty_ = false;
}

void Transform::setPosition(const glm::vec3& p) {
    if (parent_) {
        // Containers usually sit at the origin unturned: no inverse needed under them.
        const glm::mat4& parentWorld = parent_->localToWorldMatrix();
        // The inverse undoes the parent's whole matrix: under an unturned parent at x = 10 with
        // scale 2, world x = 16 becomes local x = 3.
        setLocalPosition(
            parentWorld == glm::mat4(1.0f) ? p : glm::vec3(glm::inverse(parentWorld) * glm::vec4(p, 1.0f)));
    } else {
        setLocalPosition(p);
    }
}

void Transform::setRotation(const glm::quat& q) {
    const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat parentRotation = parent_ ? parent_->rotation() : identity;
    // World rotation is parent * local, so the parent's turn is undone on the left: a parent at 90
    // degrees about y and a target of 120 give a local 30.
    setLocalRotation(parentRotation == identity ? q : glm::inverse(parentRotation) * q);
}

glm::vec3 Transform::eulerAngles() const {
    return toEuler(rotation());
}
void Transform::setEulerAngles(const glm::vec3& degrees) {
    setRotation(fromEuler(degrees));
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(p, 1.0f));
}

void Transform::translate(const glm::vec3& delta, bool worldSpace) {
    // A local delta is turned but not scaled, so its length is in world units: at 90 degrees about
    // y, (0, 0, 2) moves the object by (2, 0, 0).
    const glm::quat turn = worldSpace ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : rotation();
    // An unturned transform (a road tile, say) moves by the delta itself: turning by the
    // identity only adds exact zeros.
    setPosition(position() + (turn == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) ? delta : turn * delta));
}

void Transform::rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    const glm::quat q = fromEuler(eulerDegrees);
    if (worldSpace) {
        setRotation(q * rotation());
    } else {
        setLocalRotation(localRotation() * q);
    }
}

void Transform::detachFromParent() {
    if (parent_) {
        // Counted on the old parent while the link still exists. Marking the subtree stale is left
        // to the caller, as setParent() does.
        parent_->noteChange();
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
    }
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) {
        return;
    }
    if (newParent == this || (newParent && newParent->isChildOf(*this))) {
        return; // a cycle would be created
    }
    // Read before detaching, because these values come from the old parent chain.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    detachFromParent();
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->noteChange();
    }
    noteChange();
    dirty_ = false;
    markDirty();
    if (worldPositionStays) {
        setRotation(worldRot);
        setPosition(worldPos);
        // Dividing by the parent's scale undoes the product in recompute(): world 6 under a parent
        // of 2 gives local 3. An axis where the parent's scale is 0 can't be divided, so it takes
        // the world value as its local one.
        const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        setLocalScale(glm::vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                                ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                                ps.z != 0 ? worldScale.z / ps.z : worldScale.z));
    }
    // Called last, so activation is recomputed from the finished links and placement.
    owner_.onParentChanged();
}

// An empty path returns this transform, and a slash after the last name is ignored. Each step
// takes the first child with the name and doesn't come back to try a same-named sibling if the
// rest of the path fails.
Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_) {
            if (c->owner_.name() == part) {
                next = c;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
        if (slash == std::string_view::npos) {
            break;
        }
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(current);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) {
        t = t->parent_;
    }
    return t;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

int Transform::siblingIndex() const {
    if (!parent_) {
        return 0;
    }
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setAsLastSibling() {
    if (parent_) {
        // Sibling order is no part of placement, so only change counts move and no matrix goes
        // stale.
        parent_->noteChange();
        auto& s = parent_->children_;
        s.erase(std::remove(s.begin(), s.end(), this), s.end());
        s.push_back(this);
    }
}

} // namespace engine
