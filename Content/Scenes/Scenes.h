/*
 * Declares the start and race scene builders and their registration with a runtime.
 */
#pragma once

namespace engine {
class Runtime;
}

namespace velkora {

void registerScenes(engine::Runtime& runtime);
void buildStartScene(engine::Runtime& runtime);
void buildRaceScene(engine::Runtime& runtime);

} // namespace velkora
