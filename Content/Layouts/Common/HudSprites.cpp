/*
 * Hands sprite requests to an owned art library, whose full type the defaulted destructor needs
 * here.
 */
#include "Content/Layouts/Common/HudSprites.h"

#include "Content/Art/ArtLibrary.h"

namespace velkora {

HudSprites::HudSprites() : library_(std::make_unique<art::ArtLibrary>()) {}
HudSprites::~HudSprites() = default;

std::optional<engine::Sprite> HudSprites::get(std::string_view name) {
    return library_->sprite(name);
}

} // namespace velkora
