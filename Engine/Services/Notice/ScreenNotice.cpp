#include "Engine/Services/Notice/ScreenNotice.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"

namespace engine {

namespace {
constexpr const char* kBoardName = "ScreenNotice";
}

ScreenNotice* ScreenNotice::find(Runtime& runtime) {
    for (SceneObject* root : runtime.rootObjects()) {
        if (root->name() == kBoardName) {
            if (auto* board = root->getComponent<ScreenNotice>()) {
                return board;
            }
        }
    }
    return nullptr;
}

ScreenNotice* ScreenNotice::make(Runtime& runtime) {
    Runtime::BuildScope scope(runtime);
    SceneObject* root = runtime.createObject(kBoardName);
    runtime.dontDestroyOnLoad(root);
    auto* canvas = root->addComponent<Canvas>();
    canvas->setScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    canvas->setReferenceResolution({1280.0f, 720.0f});
    canvas->setMatchWidthOrHeight(0.5f);
    canvas->setSortOrder(3000); // above every screen and overlay
    auto* board = root->addComponent<ScreenNotice>();

    board->panel_ = runtime.createObject("Panel", &root->transform());
    auto* rt = board->panel_->addComponent<RectTransform>();
    rt->setAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rt->setPivot({0.5f, 1.0f});
    rt->setAnchoredPosition({0.0f, -40.0f});
    rt->setSizeDelta({760.0f, 64.0f});
    auto* back = board->panel_->addComponent<Image>();
    back->setColour({0.05f, 0.06f, 0.09f, 0.9f});
    back->setRaycastTarget(false); // it never takes a touch from the game

    SceneObject* label = runtime.createObject("Text", &board->panel_->transform());
    auto* lrt = label->addComponent<RectTransform>();
    lrt->setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    lrt->setOffsetMin({12.0f, 4.0f});
    lrt->setOffsetMax({-12.0f, -4.0f});
    board->label_ = label->addComponent<Text>();
    board->label_->setFontSize(22);
    board->label_->setAlignment(TextAnchor::MiddleCenter);
    board->label_->setColour({1.0f, 1.0f, 1.0f, 1.0f});
    board->label_->setRaycastTarget(false);
    board->panel_->setActive(false);
    return board;
}

void ScreenNotice::show(Runtime& runtime, std::string_view text, float seconds) {
    Log::info("Notice: " + std::string(text));
    ScreenNotice* board = find(runtime);
    if (!board) {
        board = make(runtime);
    }
    board->text_ = std::string(text);
    board->label_->setText(text);
    board->secondsLeft_ = seconds;
    board->panel_->setActive(true);
}

bool ScreenNotice::showing() const {
    return panel_ && panel_->activeSelf();
}

void ScreenNotice::update() {
    if (!showing()) {
        return;
    }
    secondsLeft_ -= Time::unscaledDeltaTime();
    if (secondsLeft_ <= 0.0f) {
        panel_->setActive(false);
    }
}

} // namespace engine
