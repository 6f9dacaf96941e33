#pragma once

namespace engine {
class Runtime;
}

namespace velkora {

// Registers every authored scene builder and template with the runtime.
void registerContent(engine::Runtime& runtime);

} // namespace velkora
