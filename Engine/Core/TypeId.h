#pragma once

#include <cstdint>

namespace engine {

// A small number for each class T within a family of classes (components, systems), given out on
// first use: a dense index for lookup tables in place of type_info compares.
template <class Family> uint32_t nextTypeId() {
    static uint32_t next = 0;
    return next++;
}

template <class Family, class T> uint32_t typeId() {
    static const uint32_t id = nextTypeId<Family>();
    return id;
}

} // namespace engine
