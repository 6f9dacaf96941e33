#pragma once

#include "Engine/Core/Component.h"

#include <string>

namespace engine {
class Runtime;
class SceneObject;
class Text;
} // namespace engine

namespace velkora::app {

// A strip across the top of the screen, over every scene, that tells the player their progress
// is not being kept (engine::Services::saveProblem(): an unwritable data folder, a failed save).
// It lives on a persistent object of its own, so no scene has to carry it.
class SaveProblemNotice : public engine::Component {
public:
    static constexpr int kSortOrder = 30000; // above every scene's canvases

    engine::SceneObject* strip = nullptr; // hidden while there is nothing to tell
    engine::Text* text = nullptr;

protected:
    void update() override;

private:
    std::string shown_;
};

// Creates the notice's object (a canvas with the strip) and keeps it across scene loads.
SaveProblemNotice* installSaveProblemNotice(engine::Runtime& runtime);

} // namespace velkora::app
