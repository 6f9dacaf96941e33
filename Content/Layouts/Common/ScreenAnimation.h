#pragma once

namespace engine {
class SceneObject;
}

namespace velkora::ui {

// The menu screens' shared motion: a screen fades and grows in, and fades out, with touches held
// while it moves (a PanelTweenAnimation on the screen's root).
void animateScreen(engine::SceneObject* screen);

// Hides a shown screen through its animation, or at once when it has none.
void hideScreen(engine::SceneObject* screen);

} // namespace velkora::ui
