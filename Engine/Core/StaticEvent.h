#pragma once

#include "Engine/Core/Log.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One line of the registry of every static event of the game.
struct EventInfo {
    std::string declaringClass;
    std::string name;
    std::string delegateType;
    std::string warning; // empty: a raise without listeners is silently skipped
};

class EventRegistry {
public:
    static void add(EventInfo info);
    static const std::vector<EventInfo>& all();
    static const EventInfo* find(std::string_view declaringClass, std::string_view name);
};

// A class-level multicast event. Listeners are identified by target object and method, so
// the same pair can be removed again; removing takes out the last matching entry. The list
// is replaced as a whole on every change (copy on write), so a raise that is under way keeps
// calling the list it started with, even when listeners add or remove themselves.
template <class... Args>
class StaticEvent {
public:
    StaticEvent(const char* declaringClass, const char* name, const char* delegateType, const char* warning)
        : warning_(warning ? warning : "") {
        EventRegistry::add({declaringClass, name, delegateType, warning_});
    }
    StaticEvent(const StaticEvent&) = delete;
    StaticEvent& operator=(const StaticEvent&) = delete;

    template <class T>
    void add(T* target, void (T::*method)(Args...)) {
        Listener l{target, keyOf(method), [target, method](Args... a) { (target->*method)(a...); }};
        auto next = std::make_shared<std::vector<Listener>>(listeners_ ? *listeners_ : std::vector<Listener>{});
        next->push_back(std::move(l));
        listeners_ = std::move(next);
    }

    template <class T>
    void remove(T* target, void (T::*method)(Args...)) {
        removeKey(target, keyOf(method));
    }

    // A free function or lambda listener, identified by `target` and an integer `id`.
    void add(const void* target, int id, std::function<void(Args...)> fn) {
        MethodKey key{};
        std::memcpy(key.data(), &id, sizeof id);
        auto next = std::make_shared<std::vector<Listener>>(listeners_ ? *listeners_ : std::vector<Listener>{});
        next->push_back(Listener{target, key, std::move(fn)});
        listeners_ = std::move(next);
    }
    void remove(const void* target, int id) {
        MethodKey key{};
        std::memcpy(key.data(), &id, sizeof id);
        removeKey(target, key);
    }

    void raise(Args... args) const {
        const std::shared_ptr<const std::vector<Listener>> snapshot = listeners_;
        if (!snapshot || snapshot->empty()) {
            if (!warning_.empty()) {
                Log::warning(warning_);
            }
            return;
        }
        for (const Listener& l : *snapshot) {
            l.call(args...);
        }
    }

    size_t listenerCount() const { return listeners_ ? listeners_->size() : 0; }
    bool hasListeners() const { return listenerCount() > 0; }
    void clear() { listeners_.reset(); }

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Listener {
        const void* target;
        MethodKey key;
        std::function<void(Args...)> call;
    };

    template <class M>
    static MethodKey keyOf(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey));
        MethodKey key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    void removeKey(const void* target, const MethodKey& key) {
        if (!listeners_) {
            return;
        }
        for (size_t i = listeners_->size(); i-- > 0;) {
            const Listener& l = (*listeners_)[i];
            if (l.target == target && l.key == key) {
                auto next = std::make_shared<std::vector<Listener>>(*listeners_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                listeners_ = std::move(next);
                return;
            }
        }
    }

    std::string warning_;
    std::shared_ptr<const std::vector<Listener>> listeners_;
};

} // namespace engine
