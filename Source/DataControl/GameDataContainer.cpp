/*
 * Publishes the container through a shared pointer and picks tile templates from the list that
 * matches the current world.
 */
#include "Source/DataControl/GameDataContainer.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"

namespace velkora {

GameDataContainer::~GameDataContainer() {
    // A container that is no longer the registered one must not clear the pointer of its
    // successor.
    if (instance == this) {
        instance = nullptr;
    }
}

void GameDataContainer::initializeContainer() {
    instance = this;
}

std::string GameDataContainer::getTile() const {
    const std::vector<std::string>* list = nullptr;
    switch (worldType) {
    case WORLD_TYPE::WORLD_A:
        list = &tilesWorldA_Templates;
        break;
    case WORLD_TYPE::WORLD_B:
        list = &tilesWorldB_Templates;
        break;
    }
    // An unknown world type leaves the pointer null and shares this exit with an empty list, for
    // which the upper bound below would be -1.
    if (!list || list->empty()) {
        engine::Log::error("Tile templates of the current world are null");
        return {};
    }
    const int n = static_cast<int>(list->size());
    return (*list)[static_cast<size_t>(engine::Random::range(0, n - 1))];
}

} // namespace velkora
