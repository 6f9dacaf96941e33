#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A list of calls run in order by invoke (a button's onClick, a toggle's onValueChanged, the
// call lists wired on panels). The list is replaced as a whole on every change, so an invoke
// under way keeps running the list it started with when listeners add or remove themselves.
template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint32_t;

    UiEvent() = default;
    // Copies share nothing: a copied object starts with the same calls, changed independently.
    UiEvent(const UiEvent& other) : listeners_(other.listeners_), nextId_(other.nextId_) {}
    UiEvent& operator=(const UiEvent& other) {
        listeners_ = other.listeners_;
        nextId_ = other.nextId_;
        return *this;
    }

    // Returns the id that removeListener takes. An empty function is not added (id 0).
    ListenerId addListener(Listener listener) {
        if (!listener) {
            return 0;
        }
        auto next = listeners_ ? std::make_shared<std::vector<Entry>>(*listeners_)
                               : std::make_shared<std::vector<Entry>>();
        const ListenerId id = nextId_++;
        next->push_back({id, std::move(listener)});
        listeners_ = std::move(next);
        return id;
    }

    // False when no listener has that id.
    bool removeListener(ListenerId id) {
        if (!listeners_) {
            return false;
        }
        auto next = std::make_shared<std::vector<Entry>>(*listeners_);
        const auto before = next->size();
        std::erase_if(*next, [id](const Entry& e) { return e.id == id; });
        if (next->size() == before) {
            return false;
        }
        listeners_ = next->empty() ? nullptr : std::move(next);
        return true;
    }

    void removeAllListeners() { listeners_.reset(); }
    size_t listenerCount() const { return listeners_ ? listeners_->size() : 0; }

    void invoke(Args... args) const {
        const std::shared_ptr<const std::vector<Entry>> list = listeners_;
        if (!list) {
            return;
        }
        for (const Entry& e : *list) {
            e.fn(args...);
        }
    }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
    };
    std::shared_ptr<const std::vector<Entry>> listeners_;
    ListenerId nextId_ = 1;
};

} // namespace engine
