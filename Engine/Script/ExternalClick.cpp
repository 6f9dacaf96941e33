/*
 * Sends a click through the UI system, then hands it to the recorder.
 */
#include "Engine/Script/ExternalClick.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Script/InputRecorder.h"
#include "Engine/UI/UiSystem.h"

namespace engine {

bool sendExternalClick(Runtime& runtime, SceneObject& object) {
    UiSystem* ui = runtime.findSystem<UiSystem>();
    if (!ui || !ui->sendClick(object)) {
        return false;
    }
    // Only a click some handler took gets here, so refused ones stay unrecorded.
    if (InputRecorder* recorder = runtime.findSystem<InputRecorder>()) {
        recorder->clicked(runtime, object);
    }
    return true;
}

} // namespace engine
