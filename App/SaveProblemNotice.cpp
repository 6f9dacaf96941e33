/*
 * Shows the services' current save problem on a strip over the game. installSaveProblemNotice
 * builds the canvas, strip and label once and hands the last two to the component, whose update
 * compares the problem text with the one last shown and changes the label and the strip's
 * visibility when they differ.
 */
#include "App/SaveProblemNotice.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Services/Services.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"

namespace velkora::app {

// An empty problem hides the strip again, so the notice goes away once saving works.
void SaveProblemNotice::update() {
    const std::string& problem = engine::Services::saveProblem();
    // Without a strip or text nothing is remembered, so the problem still shows once both are set.
    if (problem == shown_ || !strip || !text) {
        return;
    }
    shown_ = problem;
    text->setText("Progress is not being saved: " + problem);
    strip->setActive(!problem.empty());
}

SaveProblemNotice* installSaveProblemNotice(engine::Runtime& runtime) {
    engine::SceneObject* root = runtime.createObject("SaveProblemNotice");
    auto* canvas = root->addComponent<engine::Canvas>();
    canvas->setScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
    canvas->setReferenceResolution({1280.0f, 720.0f});
    canvas->setMatchWidthOrHeight(0.5f);
    canvas->setSortOrder(SaveProblemNotice::kSortOrder);

    engine::SceneObject* strip = runtime.createObject("Strip", &root->transform());
    auto* stripRect = strip->addComponent<engine::RectTransform>();
    stripRect->setAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    stripRect->setPivot({0.5f, 0.0f});
    // The anchors span the full width, so 0 adds nothing to it and 64 is the height.
    stripRect->setSizeDelta({0.0f, 64.0f});
    auto* back = strip->addComponent<engine::Image>();
    back->setColour({0.55f, 0.08f, 0.06f, 0.92f});
    back->setRaycastTarget(false); // a notice, not a wall: the game below stays playable

    engine::SceneObject* label = runtime.createObject("Text", &strip->transform());
    auto* labelRect = label->addComponent<engine::RectTransform>();
    labelRect->setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    labelRect->setOffsetMin({16.0f, 6.0f});
    labelRect->setOffsetMax({-16.0f, -6.0f});
    auto* text = label->addComponent<engine::Text>();
    text->setFontSize(20);
    text->setAlignment(engine::TextAnchor::MiddleCenter);
    text->setColour({1.0f, 1.0f, 1.0f, 1.0f});
    text->setRichText(false); // the message quotes paths, which may hold '<'
    text->setWrap(true);
    text->setRaycastTarget(false);
    // Must start hidden: shown_ starts empty, so update does nothing until a problem appears.
    strip->setActive(false);

    // Sits on the root, which stays active, because the strip is switched off while there is no
    // problem.
    auto* notice = root->addComponent<SaveProblemNotice>();
    notice->strip = strip;
    notice->text = text;
    runtime.dontDestroyOnLoad(root);
    return notice;
}

} // namespace velkora::app
