#include "Source/GarageSystem/GaragePaint.h"

#include "Engine/Core/Runtime.h"

namespace velkora {

std::optional<glm::vec4> GaragePaint::templateColor(engine::Runtime& runtime,
                                                    const std::string& templateName) {
    if (!runtime.hasTemplate(templateName)) {
        return std::nullopt;
    }
    const engine::SceneObject* proto = runtime.prototype(templateName);
    const GaragePaint* paint = proto ? proto->getComponent<GaragePaint>() : nullptr;
    if (!paint) {
        return std::nullopt;
    }
    return paint->paintColor;
}

} // namespace velkora
