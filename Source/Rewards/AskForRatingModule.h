#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/WeakRef.h"

namespace velkora {

// The rating prompt: counts the player's play time across launches (scaled seconds, so paused
// time does not count) and, once the minimum is reached, lets the garage open the rating panel
// after an unlock, until the player chooses never to be asked again. Survives scene loads; the
// panel belongs to a scene and is found through its AskForRatingReferences.
class AskForRatingModule : public engine::Component {
public:
    bool dontDestroyOnLoad = true;
    int MINIMUM_PLAYTIME_SEC = 300;
    int secondElapsed = 0;
    bool ratingIsAvailable = false;
    static inline bool neverShowAgain = false;
    engine::WeakRef<engine::SceneObject> panel;

    // The registered module, else the first one found in the loaded scenes (nullptr if none).
    static AskForRatingModule* Instance();

    // Opens the panel when a module exists, the minimum play time is reached and the player has
    // not declined for good (called after every unlocked item).
    static void OpenRatingPanelIfPossible();
    static void OpenPanel();
    static void NeverShowAgain();
    // The game's store page, marked as coming from the rating panel.
    static void OpenUrl();

protected:
    void awake() override;
    void onDestroy() override;

private:
    engine::Routine countPlayTime();

    static inline engine::WeakRef<AskForRatingModule> instance_;
};

// The rating panel of a scene, for the module that outlives the scene.
class AskForRatingReferences : public engine::Component {
public:
    engine::SceneObject* panel = nullptr;
};

// The rating panel's button hooks.
class AskForRatingFunctions : public engine::Component {
public:
    void NeverShowAgain() { AskForRatingModule::NeverShowAgain(); }
    void OpenUrl() { AskForRatingModule::OpenUrl(); }
};

} // namespace velkora
