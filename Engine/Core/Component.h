#pragma once

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/WeakRef.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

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

    template <class T> T* getComponent() const { return owner_->getComponent<T>(); }

    // Starts a timed sequence bound to this component; it runs until its first wait at once.
    // It stops when the object is deactivated or the component destroyed.
    void startRoutine(Routine routine);
    void stopAllRoutines();

    // Physics callbacks; both sides of a contact receive them. (Named apart from the game's
    // static events such as `onTriggerEnter`, which share the natural names.)
    // The base versions note that the class has nothing to do on that call, so the physics
    // system passes it by from then on; an override must not call them.
    virtual void collisionEnter(const Collision& collision) { emptyContactCalls_ |= 1u << 0; }
    virtual void collisionStay(const Collision& collision) { emptyContactCalls_ |= 1u << 1; }
    virtual void collisionExit(const Collision& collision) { emptyContactCalls_ |= 1u << 2; }
    virtual void triggerEnter(BoxCollider& other) { emptyContactCalls_ |= 1u << 3; }
    virtual void triggerStay(BoxCollider& other) { emptyContactCalls_ |= 1u << 4; }
    virtual void triggerExit(BoxCollider& other) { emptyContactCalls_ |= 1u << 5; }
    // Whether physics callback number `call` (in the order above, 0-5) is known to do nothing.
    bool ignoresContactCall(int call) const { return emptyContactCalls_ & (1u << call); }

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The base versions of the three frame calls tell the runtime that this component has
    // nothing to do in that pass, and it leaves the pass for good. An override must not call
    // them.
    virtual void fixedUpdate() { emptyPhases_ |= kFixedUpdatePhase; }
    virtual void update() { emptyPhases_ |= kUpdatePhase; }
    virtual void lateUpdate() { emptyPhases_ |= kLateUpdatePhase; }
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class Runtime;
    friend class SceneObject;
    template <class T> friend T* componentCast(Component* c);

    static constexpr uint8_t kFixedUpdatePhase = 1;
    static constexpr uint8_t kUpdatePhase = 2;
    static constexpr uint8_t kLateUpdatePhase = 4;
    static constexpr uint32_t kNoSlot = ~0u;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // onEnable ran without a matching onDisable
    bool gone_ = false;
    bool frameCalls_ = true; // in the update passes (see SceneObject::addComponent)
    bool startQueued_ = false;
    bool phaseAddQueued_ = false;
    uint8_t emptyPhases_ = 0;       // passes this component was found to have nothing to do in
    uint8_t emptyContactCalls_ = 0; // the same for the physics callbacks
    uint32_t typeId_ = kNoSlot;     // the concrete class (see componentCast)
    uint64_t order_ = 0;            // awake order: the order of the update passes
    uint32_t phaseSlot_[3] = {kNoSlot, kNoSlot, kNoSlot}; // index in each pass's list
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

template <class T> T* componentCast(Component* c) {
    using Target = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<Target, Component>) {
        return c;
    } else {
        // Offset from the Component base to the T part, by concrete class; a class is or is
        // not a T for good, so dynamic_cast runs once per class.
        constexpr std::ptrdiff_t kUnknown = PTRDIFF_MAX;
        constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
        static std::vector<std::ptrdiff_t> offsets;
        const uint32_t id = c->typeId_;
        if (id < offsets.size() && offsets[id] != kUnknown) {
            const std::ptrdiff_t offset = offsets[id];
            if (offset == kNotA) {
                return nullptr;
            }
            if constexpr (std::is_base_of_v<Component, Target>) {
                return static_cast<T*>(c);
            } else {
                return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
            }
        }
        T* cast = dynamic_cast<T*>(c);
        if (id != Component::kNoSlot) {
            if (offsets.size() <= id) {
                offsets.resize(id + 1, kUnknown);
            }
            offsets[id] =
                cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(c) : kNotA;
        }
        return cast;
    }
}

} // namespace engine
