#pragma once

#include "Content/Art/CarBodies.h"

#include <glm/glm.hpp>

#include <memory>
#include <string_view>

namespace engine {
class Runtime;
class SceneObject;
} // namespace engine

namespace velkora::art {

// Puts a generated car on a template's "Body" node: the paintable body on the node's own mesh
// renderer (added when missing) and the fixed-colour trim on a "Trim" child. The body casts
// a blob shadow the size of the car.
void dressCarBody(engine::Runtime& runtime, engine::SceneObject& body, const std::shared_ptr<const CarModel>& model,
                  const glm::vec4& paint);

// A wheel mesh of the art library on its own child "Wheel" under `node`, scaled to the tyre.
void dressWheel(engine::Runtime& runtime, engine::SceneObject& node, std::string_view wheelMesh,
                const glm::vec3& scale);

} // namespace velkora::art
