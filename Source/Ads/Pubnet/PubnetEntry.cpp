/*
 * Builds a full-screen test panel in code and turns its button clicks into calls on the
 * PubnetBridge singleton. A click goes through run(), which stores the exception text of the
 * returned status and redraws the texts. Results travel the other way: a Java message named
 * "handleResult" reaches receiveJavaMessage(), and its integer becomes the wording in the result
 * row. Keyboard input is polled in update(), where editing the interstitial point takes precedence
 * over the quit keys. State changes end in refreshTexts(), which copies the stored strings into
 * the widgets.
 */
#include "Source/Ads/Pubnet/PubnetEntry.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Input/Input.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/TouchReceiver.h"
#include "Source/Ads/Pubnet/PubnetBridge.h"

#include <cctype>
#include <charconv>

namespace velkora {

using engine::Input;
using engine::Key;
using engine::SceneObject;
using engine::TextAnchor;

namespace {

// Anchors and pivot all sit at (0, 0), so x and y are plain offsets from the parent's origin
// corner and w and h are the full size, whatever the parent measures.
SceneObject* box(engine::Runtime& r, const char* name, engine::Transform* parent, float x, float y, float w,
                 float h) {
    SceneObject* o = r.createObject(name, parent);
    auto* rt = o->addComponent<engine::RectTransform>();
    rt->setAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rt->setPivot({0.0f, 0.0f});
    rt->setAnchoredPosition({x, y});
    rt->setSizeDelta({w, h});
    return o;
}

engine::Text* text(SceneObject* o, std::string_view initial, int size, TextAnchor align) {
    auto* t = o->addComponent<engine::Text>();
    // The panel derives sizes by integer truncation, so a screen under 50 pixels high would ask
    // for size 0; 1 is the floor.
    t->setFontSize(size < 1 ? 1 : size);
    t->setAlignment(align);
    t->setColour({1.0f, 1.0f, 1.0f, 1.0f});
    // Text must not catch the pointer, or a button's caption would take the press meant for the
    // image beneath it.
    t->setRaycastTarget(false);
    t->setText(initial);
    return t;
}

engine::Button* button(engine::Runtime& r, const char* name, engine::Transform* parent, float x, float y,
                       float w, float h, const char* caption, int fontSize) {
    // The cell is inset by 2 on each side, which leaves a gap of 4 between neighbours: a cell 100
    // wide holds a button 96 wide. The label below repeats the w - 4 and h - 4 to cover the button
    // exactly.
    SceneObject* o = box(r, name, parent, x + 2.0f, y + 2.0f, w - 4.0f, h - 4.0f);
    auto* image = o->addComponent<engine::Image>();
    image->setColour({0.3f, 0.33f, 0.4f, 1.0f});
    image->setRaycastTarget(true);
    auto* b = o->addComponent<engine::Button>();
    SceneObject* label = box(r, "Label", &o->transform(), 0.0f, 0.0f, w - 4.0f, h - 4.0f);
    text(label, caption, fontSize, TextAnchor::MiddleCenter);
    return b;
}

// A letter, digit or blank for a key pressed this frame (shift for capitals), else 0.
char typedCharacter() {
    const bool shift = Input::getKey(Key::LeftShift) || Input::getKey(Key::RightShift);
    // Relies on the key codes for A to Z being consecutive, as the digit loop does for 0 to 9.
    // When several keys go down in one frame, the first match wins and the others are lost.
    for (int i = 0; i < 26; ++i) {
        if (Input::getKeyDown(static_cast<Key>(static_cast<int>(Key::A) + i))) {
            return static_cast<char>((shift ? 'A' : 'a') + i);
        }
    }
    for (int i = 0; i < 10; ++i) {
        if (Input::getKeyDown(static_cast<Key>(static_cast<int>(Key::Digit0) + i))) {
            return static_cast<char>('0' + i);
        }
    }
    return Input::getKeyDown(Key::Space) ? ' ' : '\0';
}

} // namespace

PubnetEntry* PubnetEntry::create(engine::Runtime& runtime) {
    engine::Runtime::BuildScope scope(runtime);
    auto* entry = runtime.createObject(kHandleName)->addComponent<PubnetEntry>();
    entry->buildPanel();
    // buildPanel() leaves the panel active, so it is hidden here. The entry sits on a separate
    // object, which lets update() go on watching for F10 while the panel is inactive.
    entry->setPanelShown(false);
    return entry;
}

void PubnetEntry::awake() {
    runtime().dontDestroyOnLoad(&sceneObject());
    // The name passed on is the same constant that create() gives the object; the two must stay
    // equal for messages addressed by that name to arrive here.
    lastStatus = PubnetBridge::Instance().setHandleName(kHandleName).exception;
    refreshTexts();
}

bool PubnetEntry::panelShown() const {
    return panel_ && panel_->activeSelf();
}

void PubnetEntry::setPanelShown(bool shown) {
    if (panel_ && panel_->activeSelf() != shown) {
        panel_->setActive(shown);
    }
    if (!shown) {
        // Hiding the panel ends the edit, so reopening it doesn't resume typing; the text entered
        // so far is kept.
        editingPoint_ = false;
    }
    refreshTexts();
}

void PubnetEntry::update() {
    if (Input::getKeyDown(Key::F10)) {
        setPanelShown(!panelShown());
        return;
    }
    if (!panelShown()) {
        return;
    }
    // While the point is edited, this branch returns early, so Escape only ends the edit instead
    // of quitting. At most one change is made per frame, and the text stops growing at 64
    // characters.
    if (editingPoint_) {
        if (Input::getKeyDown(Key::Enter) || Input::getKeyDown(Key::Escape)) {
            editingPoint_ = false;
        } else if (Input::getKeyDown(Key::Backspace) && !point.empty()) {
            point.pop_back();
        } else if (const char c = typedCharacter(); c != '\0' && point.size() < 64) {
            point += c;
        }
        refreshTexts();
        return;
    }
    if (Input::getKeyDown(Key::Escape) || Input::getKeyDown(Key::Home)) {
        (void)PubnetBridge::Instance().destroy();
        // The status of destroy() is discarded on purpose of order alone: the bridge goes first,
        // and a failure there doesn't hold up the quit.
        runtime().requestQuit();
    }
}

bool PubnetEntry::receiveJavaMessage(std::string_view method, std::string_view argument) {
    if (method != "handleResult") {
        return false;
    }
    handleResult(argument);
    return true;
}

void PubnetEntry::handleResult(std::string_view result) {
    engine::Log::info("video complete: " + std::string(result));
    const std::size_t first = result.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return; // missing, empty or blank
    }
    // A non-blank character was found above, so the backward search can't fail. For " 2\n" first
    // is 1 and the last match is 1, giving length 1 and "2".
    const std::string_view trimmed = result.substr(first, result.find_last_not_of(" \t\r\n") - first + 1);
    int code = 0;
    const auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), code);
    // The whole text must be one int: "2x" stops before the end, "+2" is refused because
    // from_chars takes no plus sign, and an overflowing number sets ec.
    if (ec != std::errc() || end != trimmed.data() + trimmed.size()) {
        return; // no integer
    }
    switch (code) {
    case -1:
        resultStr = " Completed But Skipped ";
        break;
    case 2:
        resultStr = " Closed ";
        break;
    case 1:
        resultStr = " Completed And Not Skipped ";
        break;
    // Other codes leave the previous wording in place.
    default:
        break;
    }
    refreshTexts();
}

template <class Call> void PubnetEntry::run(Call&& call) {
    // The bridge is fetched anew for each call, never stored, because Instance() runs init() on
    // access and so reacquires references dropped by destroy().
    lastStatus = call(PubnetBridge::Instance()).exception;
    refreshTexts();
}

void PubnetEntry::refreshTexts() {
    // The widget pointers stay null until buildPanel() has run, and this can be called before
    // that.
    if (resultText_) {
        resultText_->setText("video Ad: " + resultStr);
    }
    if (statusText_) {
        statusText_->setText(lastStatus);
    }
    if (pointText_) {
        // The bar is a cursor for display only; it never enters point, which is what the SDK call
        // receives.
        pointText_->setText(editingPoint_ ? point + "|" : point);
    }
}

void PubnetEntry::buildPanel() {
    engine::Runtime& r = runtime();
    const float w = float(r.screenWidth());
    const float h = float(r.screenHeight());
    // Twelve rows, indexed 0 to 11, fill the height: at 1200 pixels a row is 100 and the font size
    // 24.
    const float row = h / 12.0f;
    const int font = int(h / 50.0f);

    SceneObject* root = r.createObject("PubnetTestPanel");
    r.dontDestroyOnLoad(root);
    auto* canvas = root->addComponent<engine::Canvas>();
    // Positions below are computed in screen pixels, so the canvas must not scale them.
    canvas->setScaleMode(engine::CanvasScaleMode::ConstantPixelSize);
    canvas->setSortOrder(2000); // a developer tool over everything
    root->addComponent<engine::TouchReceiver>();
    panel_ = box(r, "Panel", &root->transform(), 0.0f, 0.0f, w, h);
    auto* back = panel_->addComponent<engine::Image>();
    back->setColour({0.05f, 0.05f, 0.08f, 0.92f});
    // The backdrop catches presses that fall between the buttons, keeping them from the interface
    // underneath.
    back->setRaycastTarget(true);
    engine::Transform* p = &panel_->transform();

    auto label = [&](const char* name, int rowIndex, std::string_view initial) {
        return text(box(r, name, p, 8.0f, rowIndex * row, w - 16.0f, row), initial, font,
                    TextAnchor::MiddleLeft);
    };
    auto add = [&](const char* name, int rowIndex, float x, float width, const char* caption, auto action) {
        // The action is captured by value because the listener outlives this function; the
        // captured entry must in turn outlive the buttons.
        button(r, name, p, x, rowIndex * row, width, row, caption, font)->onClick.addListener([this, action] {
            run(action);
        });
    };
    using B = PubnetBridge;
    label("InterstitialLabel", 0, "Interstitial Ad");
    // The point is read at the time of the click, so the latest edit is used.
    add("NewInterstitialAd", 1, 0.0f, w * 0.75f, "New Interstitial Ad",
        [this](B& b) { return b.showInterstitial(point); });
    SceneObject* field = box(r, "Point", p, w * 0.75f + 3.0f, row + 5.0f, w * 0.25f - 3.0f, row - 3.0f);
    auto* fieldBack = field->addComponent<engine::Image>();
    fieldBack->setColour({0.9f, 0.9f, 0.92f, 1.0f});
    fieldBack->setRaycastTarget(true);
    // Not made with add(), since a click here only starts editing and must leave the last status
    // alone.
    field->addComponent<engine::Button>()->onClick.addListener([this] {
        editingPoint_ = true;
        refreshTexts();
    });
    pointText_ = text(box(r, "Text", &field->transform(), 0.0f, 0.0f, w * 0.25f - 3.0f, row - 3.0f), point,
                      int(h / 25.0f), TextAnchor::MiddleCenter);
    // text() sets white, which would hardly show on the light field.
    pointText_->setColour({0.05f, 0.05f, 0.1f, 1.0f});

    add("ShowGamestartAd", 2, 0.0f, w * 0.5f, "Show 'gamestart' Ad",
        [](B& b) { return b.showInterstitialAd(B::IAD_TYPE_GAMESTART); });
    add("ShowGamepauseAd", 2, w * 0.5f, w * 0.5f, "Show 'gamepause' Ad",
        [](B& b) { return b.showInterstitialAd(B::IAD_TYPE_GAMEPAUSE); });
    add("ShowGameGift", 3, 0.0f, w * 0.5f, "Show game gift",
        [](B& b) { return b.showInterstitialAd(B::IAD_TYPE_GAMEGIFT); });
    add("ShowGameexitAd", 3, w * 0.5f, w * 0.5f, "Show 'gameexit' Ad",
        [](B& b) { return b.showInterstitialAd(B::IAD_TYPE_GAMEEXIT); });
    add("PreloadInterstitial", 4, 0.0f, w * 0.5f, "Preload Interstitial",
        [](B& b) { return b.preloadInterstitialAd(); });
    add("StopLoading", 4, w * 0.5f, w * 0.5f, "StopLoading",
        [](B& b) { return b.stopLoadingInterstitialAd(); });
    label("BannerLabel", 5, "Banner Ad");
    add("PreloadBanner", 6, 0.0f, w * 0.5f, "Preload Banner", [](B& b) { return b.preloadBannerAd(); });
    add("ShowBannerAd", 6, w * 0.5f, w * 0.5f, "Show Banner Ad",
        [](B& b) { return b.showBannerAd(B::BAD_POS_BOTTOM_CENTER); });
    add("CloseBannerAd", 7, 0.0f, w * 0.5f, "Close Banner Ad", [](B& b) { return b.closeBannerAd(); });
    add("DestroyBannerAd", 7, w * 0.5f, w * 0.5f, "Destroy Banner Ad",
        [](B& b) { return b.destroyBannerAd(); });
    label("LinkLabel", 8, "Link To");
    add("LinkToMoregame", 9, 0.0f, w, "Link to 'moregame'",
        [](B& b) { return b.linkTo(B::LINK_TYPE_MOREGAME); });
    add("LinkToGamescore", 10, 0.0f, w, "Link to 'gamescore'",
        [](B& b) { return b.linkTo(B::LINK_TYPE_GAMESCORE); });
    resultText_ = label("VideoResult", 11, "video Ad: ");
    // Shares row 11 with the result, right-aligned in the other half: at width 800 it spans 400 to
    // 792, matching the label's margin of 8.
    statusText_ = text(box(r, "Status", p, w * 0.5f, 11 * row, w * 0.5f - 8.0f, row), "", font,
                       TextAnchor::MiddleRight);
    // Brings up any status stored before these texts existed.
    refreshTexts();
}

} // namespace velkora
