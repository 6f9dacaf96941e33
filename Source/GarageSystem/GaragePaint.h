#pragma once

#include "Engine/Core/Component.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class Runtime;
}

namespace velkora {

// A paint of the garage, on each paint template. The catalogue takes each paint's colour from
// its template's paintColor.
class GaragePaint : public engine::Component {
public:
    glm::vec4 paintColor{1.0f}; // RGBA
    bool isUnlocked = false;
    uint32_t price = 0;

    // The paintColor authored on the template of that name, or nothing when no such template is
    // registered or it carries no GaragePaint. Reads the template's prototype; logs nothing.
    static std::optional<glm::vec4> templateColor(engine::Runtime& runtime, const std::string& templateName);
    // The GaragePaint of that template's prototype, or nullptr (as templateColor).
    static const GaragePaint* templatePaint(engine::Runtime& runtime, const std::string& templateName);
};

} // namespace velkora
