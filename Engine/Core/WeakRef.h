#pragma once

#include <memory>

namespace engine {

// Liveness token shared by scene objects and components. Holders of a WeakRef see the
// referenced object as absent as soon as it has been destroyed.
using LifeToken = std::shared_ptr<const int>;

// A reference that reports "absent" once its object is gone. The object must expose
// `std::weak_ptr<const int> lifeToken() const`.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* object) : ptr_(object) {
        if (object) {
            token_ = object->lifeToken();
        }
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    WeakRef(const WeakRef<U>& other) : WeakRef(static_cast<T*>(other.get())) {}

    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }

    // Identity comparison (by address), also for references whose object is gone.
    bool refersTo(const T* object) const { return object != nullptr && ptr_ == object && !token_.expired(); }
    friend bool operator==(const WeakRef& a, const WeakRef& b) { return a.get() == b.get(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const int> token_;
};

} // namespace engine
