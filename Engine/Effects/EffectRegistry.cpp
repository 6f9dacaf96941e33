/*
 * Keeps the lists free of duplicates: add() searches before it appends, and removing an item that
 * is not listed changes nothing, so a repeated call does no harm.
 */
#include "Engine/Effects/EffectRegistry.h"

#include <algorithm>

namespace engine {

namespace {
template <class T> void addOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) {
        list.push_back(&item);
    }
}
} // namespace

void EffectRegistry::add(LineRenderer& line) {
    addOnce(lines_, line);
}
void EffectRegistry::remove(LineRenderer& line) {
    // Later entries move down, keeping their order and the capacity.
    std::erase(lines_, &line);
}
void EffectRegistry::add(ParticleEmitter& emitter) {
    addOnce(emitters_, emitter);
}
void EffectRegistry::remove(ParticleEmitter& emitter) {
    std::erase(emitters_, &emitter);
}

} // namespace engine
