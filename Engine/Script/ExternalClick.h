#pragma once

namespace engine {

class Runtime;
class SceneObject;

// A click from outside the game's own input (an input script, a built-in driver): delivered by
// UiSystem::sendClick, and kept by a recording of the run (InputRecorder), whose replay delivers
// it again. Clicks the game makes from input it read (keyboard navigation's Enter) go to
// sendClick directly: the replay repeats the input, and with it the click.
// False when there is no UI system or no handler took the click.
bool sendExternalClick(Runtime& runtime, SceneObject& object);

} // namespace engine
