#pragma once

namespace engine {
class Runtime;
}

namespace velkora {

class LoadingManager;

void registerScenes(engine::Runtime& runtime);
void buildStartScene(engine::Runtime& runtime);
void buildGarageScene(engine::Runtime& runtime);
void buildRaceScene(engine::Runtime& runtime);

// The objects that live for the whole run and survive every scene load (the ad facade, the
// rating prompt's play-time counter, the interface sounds). The start scene creates them; a run that opens another scene first calls
// this before loading it. Creates only what does not exist yet, so calling it again is harmless.
void createPersistentObjects(engine::Runtime& runtime);

// The scene's switcher and its loading overlay (call inside the scene's build).
LoadingManager* createSceneFlow(engine::Runtime& runtime);

} // namespace velkora
