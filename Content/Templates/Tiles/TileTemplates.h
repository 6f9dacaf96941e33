#pragma once

namespace engine {
class Runtime;
}

namespace velkora {

// The road tile templates of both worlds: "TileGrassA" .. "TileGrassC" (world A) and
// "TileDesertA" .. "TileDesertC" (world B).
void registerTileTemplates(engine::Runtime& runtime);

} // namespace velkora
