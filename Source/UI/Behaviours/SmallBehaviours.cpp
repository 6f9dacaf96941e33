/*
 * Small independent components: some set their object up once on creation, others rewrite a
 * transform, texture offset or visibility on each frame. The scaler and the spinner read their
 * object's transform first and later write whole values over it. Unset pointers are skipped
 * without a message.
 */
#include "Source/UI/Behaviours/SmallBehaviours.h"

#include "Engine/Core/Time.h"
#include "Engine/Scene/MeshRenderer.h"
#include "Engine/Services/Services.h"
#include "Engine/UI/Text.h"

#include <cmath>

namespace velkora {

void ImageScaler::awake() {
    recorded_ = transform().localScale();
}

// Sets the scale outright rather than multiplying it, so repeated calls do not compound.
void ImageScaler::ScaleUp() {
    transform().setLocalScale(vecScaleUp);
}

void ImageScaler::Revert() {
    transform().setLocalScale(recorded_);
}

void AnimateTexture::start() {
    renderer_ = getComponent<engine::MeshRenderer>();
}

void AnimateTexture::update() {
    // At time 2.25 and speed -1 the v offset is -0.25.
    if (renderer_) {
        // fmod keeps the dividend's sign, as the offset's remainder is meant to.
        renderer_->material.textureOffset = {0.0f, std::fmod(engine::Time::time() * scrollSpeed, 1.0f)};
    }
}

void Rotate::start() {
    angle = transform().eulerAngles();
}

void Rotate::update() {
    angle.y += kDegreesPerSecond * engine::Time::deltaTime();
    transform().setEulerAngles(angle);
}

void EnableAtRun::awake() {
    if (target) {
        target->setActive(true);
    }
}

void HideIfPrefIsOne::update() {
    if (engine::Preferences::getInt(pref, 0) == 1 && sceneObject().activeSelf()) {
        sceneObject().setActive(false);
    }
}

void VersionDisplay::awake() {
    if (auto* text = getComponent<engine::Text>()) {
        text->setText(kApplicationVersion);
    }
}

void SpecsChooser::awake() {
    if (ZPSpecs) {
        ZPSpecs->setActive(true);
    }
    if (RMSpecs) {
        RMSpecs->setActive(false);
    }
}

} // namespace velkora
