/*
 * Looks up a garage paint and its colour on the template's prototype, without instantiating the
 * template.
 */
#include "Source/GarageSystem/GaragePaint.h"

#include "Engine/Core/Runtime.h"

namespace velkora {

std::optional<glm::vec4> GaragePaint::templateColor(engine::Runtime& runtime,
                                                    const std::string& templateName) {
    if (const GaragePaint* paint = templatePaint(runtime, templateName)) {
        return paint->paintColor;
    }
    return std::nullopt;
}

const GaragePaint* GaragePaint::templatePaint(engine::Runtime& runtime, const std::string& templateName) {
    // Checked first so that the prototype is requested only for registered names; a missing
    // template becomes a plain nullptr, which templateColor turns into nullopt.
    if (!runtime.hasTemplate(templateName)) {
        return nullptr;
    }
    const engine::SceneObject* proto = runtime.prototype(templateName);
    return proto ? proto->getComponent<GaragePaint>() : nullptr;
}

} // namespace velkora
