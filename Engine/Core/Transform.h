#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

// Placement of a scene object: local position, rotation and scale relative to its parent.
// Axes: x across (right), y up, z forward. Rotations compose like matrices (parent * local).
// World values (matrix, rotation, lossy scale) are derived from the parent chain and cached
// until this transform or one above it changes.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& sceneObject() const { return owner_; }

    // Local placement.
    const glm::vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& p);
    const glm::quat& localRotation() const {
        settleSpin();
        return localRotation_;
    }
    void setLocalRotation(const glm::quat& q);
    // Turns the local rotation about its own x axis by `radians`, as rotate({degrees, 0, 0})
    // in local space does, but works the turn out only when the rotation is next read: turns
    // made in between add up to one. A wheel spun every frame and drawn once a frame pays one
    // turn a frame; one spun in a frame that draws nothing pays this store alone.
    void spinAboutLocalX(float radians);
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s);
    // Euler angles in degrees, applied z first, then x, then y.
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    // World placement.
    glm::vec3 position() const { return glm::vec3(localToWorldMatrix()[3]); }
    void setPosition(const glm::vec3& p);
    glm::quat rotation() const {
        refresh();
        return worldRotation_;
    }
    void setRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const {
        refresh();
        return lossyScale_;
    }

    // Moves on whenever the world placement may have changed: a local change or re-parent here
    // or on any ancestor. A world placement read together with this value stays current for
    // as long as the value stays the same, so a copy of it (the physics world's, say) needs
    // refreshing only when the value has moved on.
    std::uint64_t worldVersion() const { return worldVersion_; }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& localToWorldMatrix() const {
        refresh();
        return world_;
    }
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 transformPoint(const glm::vec3& p) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 transformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 inverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

    void translate(const glm::vec3& delta, bool worldSpace = false);
    void rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world placement is kept.
    void setParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* getChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    // Direct child by name, or a path "a/b/c" of names below this transform.
    Transform* find(std::string_view path) const;
    Transform* root();
    bool isChildOf(const Transform& other) const;
    int siblingIndex() const;
    void setAsLastSibling();

    // Change counts for caches built over many transforms (the UI keeps its layout so).
    // revision() moves on with every change of this transform's local placement, its parent or
    // the order of its children. A change of a watched transform also moves subtreeRevision() on
    // for it and every transform above it, so such a cache finds from the top of a hierarchy
    // whether, and below which children, anything it watches changed. A watch is never lifted;
    // one no longer needed only costs those few increments.
    std::uint32_t revision() const { return revision_; }
    std::uint32_t subtreeRevision() const { return subtreeRevision_; }
    void watch() { watched_ = true; }

    static glm::quat fromEuler(const glm::vec3& degrees);
    static glm::vec3 toEuler(const glm::quat& q);

private:
    friend class SceneObject;
    friend class Runtime;
    // Marks this transform and its subtree stale. It stops at a transform that is stale
    // already: a stale transform's descendants are all stale too (a refresh always refreshes
    // the whole chain above first), and each of them moved its version on when it went stale
    // and stays stale until it is read, so none of them needs another bump.
    void markDirty();
    void markDirtyFromParent() {
        dirty_ = false;
        markDirty();
    }
    void refresh() const {
        if (dirty_) {
            recompute();
        }
    }
    void settleSpin() const {
        if (pendingSpin_ != 0.0f) {
            applySpin();
        }
    }
    void applySpin() const;
    void recompute() const;
    // After a change of the local placement.
    void localChanged();
    void detachFromParent();
    void noteChange();

    SceneObject& owner_;
    glm::vec3 localPosition_{0.0f};
    mutable glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    // A turn about the local x axis not yet in localRotation_ (spinAboutLocalX), radians.
    mutable float pendingSpin_ = 0.0f;
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable glm::mat4 local_{1.0f};
    mutable bool localDirty_ = true;
    mutable bool localIdentity_ = true; // local_ is the identity (as of its last composing)
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 lossyScale_{1.0f};
    mutable bool dirty_ = true;
    bool watched_ = false;
    std::uint32_t revision_ = 0;
    std::uint64_t worldVersion_ = 0;
    std::uint32_t subtreeRevision_ = 0;
};

} // namespace engine
