#pragma once

#include "Engine/UI/Sprite.h"

#include <optional>
#include <string_view>

namespace velkora {

namespace art {
class ArtLibrary;
}

// A UI sprite of the art library, or nothing without a library. Kept in its own unit: the art
// library's headers bring in the renderer's pixel Image, whose name the UI Image shares.
std::optional<engine::Sprite> controlsSprite(art::ArtLibrary* art, std::string_view name);

} // namespace velkora
