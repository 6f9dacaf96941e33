#pragma once

namespace engine {
class Runtime;
class SceneObject;
} // namespace engine

namespace velkora {

class ZPADPlugin;

// Builds the cross-promotion overlay with its plugin: a canvas above every screen, the overlay
// (empty and see-through until an image has loaded) holding the advertisement panel with the
// image (a tap opens the link) and the close button. It survives scene loads and exists once per
// run; nothing is built when the run has the cross-promotion switched off (an empty
// ZPADPlugin::JSON_URL, `--promo off`). Returns the plugin, or nullptr.
ZPADPlugin* createCrossPromotion(engine::Runtime& runtime);

} // namespace velkora
