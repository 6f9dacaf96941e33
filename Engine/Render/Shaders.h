#pragma once

namespace engine::shaders {

// Mesh shader; defines: LIT (directional light), TEXTURED.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Lines, particles and blob shadows.
extern const char* const kEffectVertex;
extern const char* const kEffectFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

} // namespace engine::shaders
