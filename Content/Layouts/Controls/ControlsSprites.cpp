/*
 * Looks up a controls sprite by name, giving nothing when no library is passed.
 */
#include "Content/Layouts/Controls/ControlsSprites.h"

#include "Content/Art/ArtLibrary.h"

namespace velkora {

std::optional<engine::Sprite> controlsSprite(art::ArtLibrary* art, std::string_view name) {
    return art ? art->sprite(name) : std::nullopt;
}

} // namespace velkora
