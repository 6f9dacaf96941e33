#pragma once

#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeId.h"
#include "Engine/Core/WeakRef.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class Runtime;

// The component's own type, or nullptr: dynamic_cast semantics, answered from a table by
// concrete class after the first time (defined in Component.h).
template <class T> T* componentCast(Component* c);

// Identifies the scene an object belongs to. Objects that survive scene loads live in the
// persistent scene; template prototypes live in a scene that never runs.
using SceneId = int;
inline constexpr SceneId kPersistentScene = -1;
inline constexpr SceneId kPrototypeScene = -2;

// A node of the scene graph: name, tag, layer, own active flag, a transform and the
// components it owns. Created and destroyed through the Runtime.
class SceneObject {
public:
    SceneObject(Runtime& runtime, std::string name, SceneId scene);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Runtime& runtime() const { return runtime_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    // Sets the layer of this object and every descendant.
    void setLayerRecursively(int layer);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_ && !destroyed_; }
    void setActive(bool active);

    // The scene of the root of this object's hierarchy.
    SceneId scene() const;
    // Path of names from the root, "Root/Child/Leaf".
    std::string path() const;
    // Destroyed (or destroy-immediate) has run: the object is gone for every WeakRef.
    bool isDestroyed() const { return destroyed_; }
    std::weak_ptr<const int> lifeToken() const { return token_; }

    template <class T, class... Args> T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        // Components that only hold data (renderers, colliders, UI layout and graphics) say so
        // with `static constexpr bool kNoFrameCalls = true;` and stay out of the frame passes.
        if constexpr (requires { T::kNoFrameCalls; }) {
            markWithoutFrameCalls(*raw);
        }
        setTypeId(*raw, typeId<Component, T>());
        attach(std::move(owned));
        return raw;
    }

    template <class T> T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* t = componentCast<T>(c.get()); t && !isComponentGone(*c)) {
                return t;
            }
        }
        return nullptr;
    }

    template <class T> void getComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = componentCast<T>(c.get()); t && !isComponentGone(*c)) {
                out.push_back(t);
            }
        }
    }

    // First component of type T on this object or a descendant (depth first).
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) {
            return nullptr;
        }
        if (T* t = getComponent<T>()) {
            return t;
        }
        for (Transform* child : transform_.children()) {
            if (T* t = child->sceneObject().getComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }

    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) {
            return;
        }
        getComponents<T>(out);
        for (Transform* child : transform_.children()) {
            child->sceneObject().getComponentsInChildren<T>(out, includeInactive);
        }
    }

    template <class T> T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (T* c = t->sceneObject().getComponent<T>()) {
                return c;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Moves on with every component added, so what was learnt about the components (say, that
    // none of them handles a call) can be known to still hold.
    std::uint32_t componentRevision() const { return componentRevision_; }

private:
    friend class Runtime;
    friend class Transform;
    friend class Component;

    void attach(std::unique_ptr<Component> component);
    static void markWithoutFrameCalls(Component& c);
    static void setTypeId(Component& c, uint32_t id);
    static bool isComponentGone(const Component& c);
    void onParentChanged();
    // Recomputes the cached activation of this object and everything below it.
    void refreshActiveFlags();

    Runtime& runtime_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Own flag and every ancestor's, kept up to date by refreshActiveFlags() whenever an own
    // flag or a parent changes (read on every component of every frame).
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool destroyPending_ = false;
    SceneId scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint32_t componentRevision_ = 0;
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
    size_t storeIndex_ = 0;
};

// Shows or hides an object the caller may not have (UI code holds optional references):
// sets its own active flag, and does nothing without an object.
inline void setShown(SceneObject* object, bool shown) {
    if (object) {
        object->setActive(shown);
    }
}

} // namespace engine
