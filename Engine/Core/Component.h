#pragma once

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/WeakRef.h"

#include <memory>

namespace engine {

class BoxCollider;
struct Collision;
class Routine;

// Base of every behaviour. The runtime calls, in this order:
//   awake (once, when the object is first active) -> onEnable -> start (before the first
//   update) -> fixedUpdate per physics step / update / lateUpdate per frame -> onDisable ->
//   onDestroy.
// Components created during a frame get their first start/update in the next frame.
class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    Runtime& runtime() const { return owner_->runtime(); }
    const std::string& name() const { return owner_->name(); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const {
        return enabled_ && awoken_ && enabledCalled_ && !gone_ && owner_->activeInHierarchy();
    }
    bool isDestroyed() const { return gone_; }
    std::weak_ptr<const int> lifeToken() const { return token_; }

    template <class T>
    T* getComponent() const {
        return owner_->getComponent<T>();
    }

    // Starts a timed sequence bound to this component; it runs until its first wait at once.
    // It stops when the object is deactivated or the component destroyed.
    void startRoutine(Routine routine);
    void stopAllRoutines();

    // Physics callbacks; both sides of a contact receive them. (Named apart from the game's
    // static events such as `onTriggerEnter`, which share the natural names.)
    virtual void collisionEnter(const Collision& collision) {}
    virtual void collisionStay(const Collision& collision) {}
    virtual void collisionExit(const Collision& collision) {}
    virtual void triggerEnter(BoxCollider& other) {}
    virtual void triggerStay(BoxCollider& other) {}
    virtual void triggerExit(BoxCollider& other) {}

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class Runtime;
    friend class SceneObject;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // onEnable ran without a matching onDisable
    bool gone_ = false;
    bool frameCalls_ = true; // in the update passes (see SceneObject::addComponent)
    size_t updateIndex_ = static_cast<size_t>(-1);
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

} // namespace engine
