#pragma once

#include <span>
#include <string_view>

#include <glm/vec4.hpp>

namespace engine {
class Runtime;
}

namespace velkora {

class CarsResourcesContainer;

// Registers the garage templates of the whole catalogue: the cars (each with a GarageCar, brake
// lights and a collider; named nodes "Body", "BrakeLights" and the wheel anchors "AnchorFL",
// "AnchorFR", "AnchorRL", "AnchorRR"), the wheel sets (GarageWheel) and the paints
// (GaragePaint). The race copies the same car and wheel templates for the player's car.
void registerCarTemplates(engine::Runtime& runtime);

// Lets the catalogue read each paint's colour from its template's GaragePaint (through the
// current runtime's prototypes), so the templates are where paint colours are authored.
void connectPaintColors(CarsResourcesContainer& cars);

struct PaintTemplateInfo {
    std::string_view templateName;
    glm::vec4 color;
};

// What registerCarTemplates registers, in catalogue order.
// Car templates take the proportions of the art library's car of the same name.
std::span<const std::string_view> carTemplates();
std::span<const std::string_view> wheelTemplates();
std::span<const PaintTemplateInfo> paintTemplates();

} // namespace velkora
