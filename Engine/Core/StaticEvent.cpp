/*
 * Holds the process-wide list of declared events, which StaticEvent constructors fill and find()
 * scans in order.
 */
#include "Engine/Core/StaticEvent.h"

namespace engine {

namespace {
std::vector<EventInfo>& registry() {
    // Built on first use, so events constructed during static initialization in different source
    // files can register in any order.
    static std::vector<EventInfo> r;
    return r;
}
} // namespace

void EventRegistry::add(EventInfo info) { registry().push_back(std::move(info)); }

const std::vector<EventInfo>& EventRegistry::all() { return registry(); }

const EventInfo* EventRegistry::find(std::string_view declaringClass, std::string_view name) {
    for (const auto& e : registry()) {
        if (e.declaringClass == declaringClass && e.name == name) {
            return &e;
        }
    }
    return nullptr;
}

} // namespace engine
