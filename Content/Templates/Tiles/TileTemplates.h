#pragma once

namespace engine {
class Runtime;
}

namespace velkora {

// The road tile templates of both worlds: "TileGrassA" .. "TileGrassD" (world A) and
// "TileDesertA" .. "TileDesertD" (world B).
void registerTileTemplates(engine::Runtime& runtime);

} // namespace velkora
