/*
 * Turns finished art into scene nodes. A car arrives as a built CarModel and is spread over two
 * renderers, since only the body takes the paint colour, while a wheel is fetched by name from the
 * runtime's ArtLibrary. A renderer already on the body is reused, but every call creates a new
 * child, so each node should be dressed once.
 */
#include "Content/Art/ArtDressing.h"

#include "Content/Art/ArtAssets.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Scene/MeshRenderer.h"

namespace velkora::art {

void dressCarBody(engine::Runtime& runtime, engine::SceneObject& body, const std::shared_ptr<const CarModel>& model,
                  const glm::vec4& paint) {
    // A null model, such as ArtLibrary::car returns for an unknown name, leaves the body node
    // untouched.
    if (!model) {
        return;
    }
    auto* renderer = body.getComponent<engine::MeshRenderer>();
    if (!renderer) {
        renderer = body.addComponent<engine::MeshRenderer>();
    }
    // Aliasing pointers: the meshes live as long as the shared model.
    renderer->mesh = std::shared_ptr<const engine::Mesh>(model, &model->body);
    renderer->material.colour = paint;
    renderer->castsBlobShadow = true;
    // The bounds take in the wheels too, so the shadow covers the whole car.
    const glm::vec3 size = model->bounds.max - model->bounds.min;
    renderer->shadowSize = {size.x * 1.15f, size.z * 1.1f};

    engine::SceneObject* trim = runtime.createObject("Trim", &body.transform());
    trim->addComponent<engine::MeshRenderer>()->mesh = std::shared_ptr<const engine::Mesh>(model, &model->trim);
}

void dressWheel(engine::Runtime& runtime, engine::SceneObject& node, std::string_view wheelMesh,
                const glm::vec3& scale) {
    engine::SceneObject* wheel = runtime.createObject("Wheel", &node.transform());
    wheel->transform().setLocalScale(scale);
    wheel->addComponent<engine::MeshRenderer>()->mesh = ArtAssets::of(runtime).mesh(wheelMesh);
}

} // namespace velkora::art
