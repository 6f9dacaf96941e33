#pragma once

#include "Engine/UI/Sprite.h"

#include <memory>
#include <optional>
#include <string_view>

namespace velkora {

namespace art {
class ArtLibrary;
}

// The generated UI sprites for HUD layouts, built on first use and shared by every copy of a
// layout that holds this object. Kept apart from the layout code so that the art library's
// render types stay out of the UI builders.
class HudSprites {
public:
    HudSprites();
    ~HudSprites();
    HudSprites(const HudSprites&) = delete;
    HudSprites& operator=(const HudSprites&) = delete;

    // The named sprite of the UI sprite catalogue; nothing (logged) for an unknown name.
    std::optional<engine::Sprite> get(std::string_view name);

private:
    std::unique_ptr<art::ArtLibrary> library_;
};

} // namespace velkora
