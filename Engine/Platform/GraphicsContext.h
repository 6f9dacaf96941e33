#pragma once

#include <glm/vec2.hpp>

#include <memory>

namespace engine {

// What the renderer needs from whoever owns the GL context (the window on desktop).
// lifetime() expires when the context is destroyed, so GPU objects that outlive it
// know not to free their names into a dead context.
class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;

    virtual bool makeCurrent() = 0;
    virtual bool isCurrent() const = 0;
    virtual glm::ivec2 framebufferSize() const = 0;
    virtual std::weak_ptr<const void> lifetime() const = 0;
};

} // namespace engine
