#pragma once

// Small components the interface's objects carry, each configured on its object.
#include "Engine/Core/Component.h"
#include "Engine/UI/UiEvent.h"

#include <glm/vec3.hpp>
#include <string>

namespace engine {
class Image;
class MeshRenderer;
} // namespace engine

namespace velkora {

// Scales its object up and back, for wired calls.
class ImageScaler : public engine::Component {
public:
    glm::vec3 vecScaleUp{1.2f};
    engine::Image* targetImage = nullptr; // not used

    void ScaleUp();
    void Revert();

protected:
    void awake() override;

private:
    glm::vec3 recorded_{1.0f};
};

// Scrolls the main texture of its renderer along v with game time.
class AnimateTexture : public engine::Component {
public:
    float scrollSpeed = -1.0f;

protected:
    void start() override;
    void update() override;

private:
    engine::MeshRenderer* renderer_ = nullptr;
};

// Spins its node about the vertical at 100 degrees a second.
class Rotate : public engine::Component {
public:
    static constexpr float kDegreesPerSecond = 100.0f;
    glm::vec3 angle{0.0f};

protected:
    void start() override;
    void update() override;
};

// Switches an object on when created.
class EnableAtRun : public engine::Component {
public:
    engine::SceneObject* target = nullptr;

protected:
    void awake() override;
};

// Runs wired calls when its object is shown and when it is hidden.
class OnEnableDoFunctions : public engine::Component {
public:
    engine::UiEvent<> onEnableDoFunction;
    engine::UiEvent<> onDisableDoFunction;

protected:
    void onEnable() override { onEnableDoFunction.invoke(); }
    void onDisable() override { onDisableDoFunction.invoke(); }
};

// Kept for the objects that carry it; it does nothing.
class HideIfButtonDisabled : public engine::Component {};

// Hides its object once the integer preference `pref` is 1.
class HideIfPrefIsOne : public engine::Component {
public:
    std::string pref;

protected:
    void update() override;
};

// Shows the application's version in the object's text.
class VersionDisplay : public engine::Component {
public:
    static constexpr const char* kApplicationVersion = "1.0";

protected:
    void awake() override;
};

// Shows the maker's edition's object and hides the publisher's.
class SpecsChooser : public engine::Component {
public:
    engine::SceneObject* ZPSpecs = nullptr;
    engine::SceneObject* RMSpecs = nullptr;

protected:
    void awake() override;
};

} // namespace velkora
