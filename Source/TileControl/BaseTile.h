#pragma once

#include "Engine/Core/StaticEvent.h"
#include "Source/Utilities/CustomMono.h"

#include <glm/glm.hpp>

namespace velkora {

class ITile {
public:
    virtual ~ITile() = default;
    virtual engine::Transform* getTileConnectionPoint() const = 0;
};

// The delegate of the tile edge event: the edge marker's transform.
using onTile = engine::StaticEvent<engine::Transform*>;

// The root component of every road tile. Its two markers (children of the tile) are the
// connection point at the far end, where the next tile starts, and the road's side edge.
class BaseTile : public CustomMono, public ITile {
public:
    static inline onTile onTileEdgeRef{"BaseTile", "onTileEdgeRef", "onTile",
                                       "No listeners found for event 'onTileEdgeRef'"};

    engine::Transform* tileConnectionPoint = nullptr;
    engine::Transform* edgePoint = nullptr;

    virtual void initializeTile() = 0;
    void initializeConnectionPoint();
    engine::Transform* getTileConnectionPoint() const override { return tileConnectionPoint; }
    void moveTile(const glm::vec3& direction);
    void sendReference(engine::Transform* point);

protected:
    void awake() override { initializeCustomMono(); }
    void start() override { initializeTile(); }
};

// The tile kinds differ only in the templates that carry them.
class GrassTile : public BaseTile {
public:
    void initializeTile() override;
};

class DesertTile : public BaseTile {
public:
    void initializeTile() override;
};

class SpecificTile : public BaseTile {
public:
    void initializeTile() override;
};

} // namespace velkora
