/*
 * Every lifecycle step marks the UiSystem's kept structure as changed, so the next sync rebuilds
 * and asks again which canvases receive pointers.
 */
#include "Engine/UI/TouchReceiver.h"

#include "Engine/Core/Runtime.h"
#include "Engine/UI/UiSystem.h"

namespace engine {

void TouchReceiver::changed() {
    if (UiSystem* ui = runtime().findSystem<UiSystem>()) {
        ui->noteStructureChanged();
    }
}

void TouchReceiver::awake() {
    changed();
}
void TouchReceiver::onEnable() {
    changed();
}
void TouchReceiver::onDisable() {
    changed();
}
void TouchReceiver::onDestroy() {
    changed();
}

} // namespace engine
