/*
 * Keeps each object's cached activation in step with its own flag and its ancestors, and hands new
 * components to the Runtime. A flag or parent change first refreshes the cache down the subtree,
 * then calls Runtime::syncActivation, which needs the new values.
 */
#include "Engine/Core/SceneObject.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Runtime.h"

namespace engine {

SceneObject::SceneObject(Runtime& runtime, std::string name, SceneId scene)
    : runtime_(runtime), name_(std::move(name)), scene_(scene), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::refreshActiveFlags() {
    const Transform* parent = transform_.parent();
    // Reads the parent's cached flag instead of walking up, so a parent must be refreshed before
    // its children.
    activeInHierarchy_ = activeSelf_ && (!parent || parent->sceneObject().activeInHierarchy_);
    for (size_t i = 0; i < transform_.children().size(); ++i) {
        transform_.children()[i]->sceneObject().refreshActiveFlags();
    }
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active || destroyed_) {
        return;
    }
    // Under an inactive parent both readings are false, so only the own flag changes and no sync
    // runs.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    refreshActiveFlags();
    const bool now = activeInHierarchy();
    if (was != now) {
        runtime_.syncActivation(*this);
    }
}

void SceneObject::setLayerRecursively(int layer) {
    layer_ = layer;
    for (Transform* c : transform_.children()) {
        c->sceneObject().setLayerRecursively(layer);
    }
}

SceneId SceneObject::scene() const {
    const Transform* t = &transform_;
    while (t->parent()) {
        t = t->parent();
    }
    // Only the root's scene_ counts; a descendant's own value is ignored.
    return t->sceneObject().scene_;
}

std::string SceneObject::path() const {
    std::string p = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent()) {
        p = t->sceneObject().name_ + "/" + p;
    }
    return p;
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    // Taken before the move empties the pointer; the component itself stays at the same address.
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    ++componentRevision_;
    // Comes last, so the component already has its owner and place in the list.
    runtime_.registerComponent(c);
}

bool SceneObject::isComponentGone(const Component& c) {
    return c.gone_;
}

void SceneObject::markWithoutFrameCalls(Component& c) {
    c.frameCalls_ = false;
}

void SceneObject::setTypeId(Component& c, uint32_t id) {
    c.typeId_ = id;
}

void SceneObject::onParentChanged() {
    // The new parent chain may change whether this subtree is active.
    refreshActiveFlags();
    runtime_.syncActivation(*this);
}

} // namespace engine
