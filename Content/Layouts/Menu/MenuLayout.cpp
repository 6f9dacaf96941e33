/*
 * Builds the menu screens under one canvas root: splash, garage layer with the cash bar, game
 * type, location, settings, pop-up and quit windows. MenuScreensLayout is the shared record: each
 * builder stores its screen there, and button handlers read it when tapped, so a handler may lead
 * to a screen built later. A tap on the splash shows the garage, the game type choice leads to the
 * location, and choosing a location, or the daily run, starts the game through UiMaster. The last
 * function registers the templates that run these builders.
 */
#include "Content/Layouts/Common/HudSprites.h"
#include "Content/Layouts/Common/ScreenAnimation.h"
#include "Content/Layouts/Common/UiBuilder.h"
#include "Content/Layouts/Menu/MenuLayouts.h"
#include "Content/Layouts/Menu/MenuLayoutsInternal.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/TouchReceiver.h"
#include "Source/Analytics/AnalyticsHelper.h"
#include "Source/Audio/AudioObject.h"
#include "Source/DailyRun/DailyRunMaster.h"
#include "Source/Game/Scenes/ScenesMaster.h"
#include "Source/UI/Behaviours/CanvasTracker.h"
#include "Source/UI/Behaviours/PanelTweenAnimation.h"
#include "Source/UI/Menu/BackButtonHandle.h"
#include "Source/UI/Menu/BackToQuit.h"
#include "Source/UI/Menu/CancelButton.h"
#include "Source/UI/Menu/CashPanel.h"
#include "Source/UI/Menu/ConfirmButton.h"
#include "Source/UI/Menu/GameTypePanel.h"
#include "Source/UI/Menu/LocationPanel.h"
#include "Source/UI/Menu/PopUpAddCash.h"
#include "Source/UI/Menu/UiMaster.h"

#include <memory>

namespace velkora {

using namespace ui;
using engine::SceneObject;
using engine::TextAnchor;

// Prepares a root object as a screen canvas; the loading overlay uses it too. Sizes and offsets in
// the layouts are in units of a 1280 by 720 screen, and the match of 0.5 weighs width and height
// equally when the real screen has another shape. sortOrder places one canvas relative to the
// others. Call it once per root, since it adds its components without looking for existing ones.
void setUpCanvas(SceneObject& root, int sortOrder) {
    auto* canvas = root.addComponent<engine::Canvas>();
    canvas->setScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
    canvas->setReferenceResolution({1280.0f, 720.0f});
    canvas->setMatchWidthOrHeight(0.5f);
    canvas->setSortOrder(sortOrder);
    root.addComponent<engine::TouchReceiver>();
}

namespace {

// A big choice button: caption on top, a second line below it.
engine::Button* choice(UiBuilder& ui, const char* name, engine::Transform* parent, float x,
                       const char* caption, engine::Text** secondLine) {
    // Callers place two of these at x -140 and 140: with centres 280 apart and a width of 250, a
    // gap of 30 is left between them.
    engine::Button* b = ui.button(name, parent, kTop, {x, 190.0f}, {250.0f, 170.0f}, nullptr);
    SceneObject* o = &b->sceneObject();
    ui.term(ui.node("Label", tf(o), kTop, {0.0f, 36.0f}, {230.0f, 50.0f}, {0.5f, 0.0f}), caption, 32,
            TextAnchor::MiddleCenter, kWhite, true);
    // secondLine is both a switch and an output. Pass null for a button without a score line, as
    // the location window does; otherwise it receives the score text, which shows "0" until
    // something updates it.
    if (secondLine) {
        // The 90 wide caption and the 140 wide score together fill the 230 wide line exactly, so
        // widening one means narrowing the other.
        SceneObject* line = ui.node("Best", tf(o), kBottom, {0.0f, -30.0f}, {230.0f, 40.0f}, {0.5f, 1.0f});
        ui.term(ui.node("Caption", tf(line), kLeft, {0.0f, 0.0f}, {90.0f, 40.0f}, {0.0f, 0.5f}),
                "MAINMENU/BEST_SCORE", 22, TextAnchor::MiddleLeft, kCaption);
        *secondLine = ui.text(ui.node("Score", tf(line), kRight, {0.0f, 0.0f}, {140.0f, 40.0f}, {1.0f, 0.5f}),
                              26, TextAnchor::MiddleRight, kAccent, "0", true);
    }
    return b;
}

// The button sits on the splash itself, which stretches over the root, so a tap anywhere on it
// counts as the start. The splash is left inactive and has to be switched on from elsewhere.
void buildSplash(UiBuilder& ui, SceneObject* root, MenuScreensLayout& layout) {
    SceneObject* splash = ui.stretch("Splash", tf(root));
    ui.image(splash, nullptr, {0.03f, 0.05f, 0.1f, 0.82f}, true);
    // The prompt first: it is the splash's label.
    SceneObject* prompt = ui.node("Prompt", tf(splash), kCentre, {0.0f, 110.0f}, {700.0f, 60.0f});
    ui.term(prompt, "MAINMENU/TOUCH_TO_START", 40, TextAnchor::MiddleCenter, kWhite, true);
    ui.animation(prompt, engine::TweenAnimationKind::PulseScale, 0.8f, true)->amount = glm::vec3(0.06f);
    ui.text(ui.node("Title", tf(splash), kCentre, {0.0f, -90.0f}, {900.0f, 150.0f}), 120,
            TextAnchor::MiddleCenter, kAccent, "VELKORA", true);
    auto* start = splash->addComponent<engine::Button>();
    auto* tracking = splash->addComponent<AnalyticsHelper>();
    // The handler outlives this call, so it keeps a pointer to the layout component, not a
    // reference to the parameter. garageLayer is read at the tap.
    MenuScreensLayout* menus = &layout;
    start->onClick.addListener([menus, splash, tracking] {
        // Sound is optional here: with no AudioObject instance the tap still moves on to the
        // garage.
        if (AudioObject* sounds = AudioObject::instance.get()) {
            sounds->playTapSound();
        }
        tracking->TrackMenuPlay();
        splash->setActive(false);
        if (menus->garageLayer) {
            menus->garageLayer->sceneObject().setActive(true);
        }
    });
    splash->setActive(false);
    layout.splash = splash;
}

// Needs layout.master to be set already, because the finished panel is added to its list. The
// panel component receives the two score texts straight from choice, through the addresses of its
// own fields.
void buildGameType(UiBuilder& ui, SceneObject* root, MenuScreensLayout& layout) {
    SceneObject* window = nullptr;
    SceneObject* screen = ui.modal("GameType", tf(root), {640.0f, 460.0f}, window, "MAINMENU/GAME_TYPE");
    auto* panel = screen->addComponent<GameTypePanel>();
    panel->panelType = PANEL_TYPE::MISC;
    panel->panel = screen;
    engine::Button* oneWay =
        choice(ui, "OneWay", tf(window), -140.0f, "MAINMENU/ONE_WAY", &panel->highestScoreOneWayText);
    engine::Button* twoWays =
        choice(ui, "TwoWays", tf(window), 140.0f, "MAINMENU/TWO_WAYS", &panel->highestScoreTwoWaysText);
    engine::Button* close = ui.button("Close", tf(window), kTopRight, {-36.0f, 36.0f}, {52.0f, 52.0f},
                                      nullptr, "IconClose", kButtonQuiet);
    MenuScreensLayout* menus = &layout;
    // Shared last step of both mode buttons. Each handler keeps its own copy, so nothing refers to
    // this local after the function returns. locationPanel is looked up at the tap, which is why
    // the location window can be built after this one.
    auto next = [menus] {
        hideScreen(menus->gameTypePanel);
        menus->locationPanel->setActive(true);
    };
    // The mode is recorded before the location window opens, so the choice is in place when a
    // location starts the game.
    oneWay->onClick.addListener([panel, next] {
        panel->selectGameTypeOneWay();
        next();
    });
    twoWays->onClick.addListener([panel, next] {
        panel->selectGameTypeTwoWays();
        next();
    });
    // The daily run skips the location: the day chooses both.
    buildDailyRunChoice(ui, tf(window), 350.0f)->onClick.addListener([menus] {
        // The day's choice has to be made before startGame. Without a DailyRunMaster instance that
        // step is skipped and the game still starts.
        if (DailyRunMaster* daily = DailyRunMaster::instance.get()) {
            daily->choose();
        }
        menus->master->startGame();
    });
    close->onClick.addListener([screen] { hideScreen(screen); });
    animateScreen(screen);
    screen->setActive(false);
    layout.gameTypePanel = screen;
    layout.master->panels.push_back(panel);
}

// Second step of starting a normal run. Both location buttons pass null for the second line and
// carry a colour swatch in its place.
void buildLocation(UiBuilder& ui, SceneObject* root, MenuScreensLayout& layout) {
    SceneObject* window = nullptr;
    SceneObject* screen = ui.modal("Location", tf(root), {640.0f, 400.0f}, window, "MAINMENU/LOCATION");
    auto* panel = screen->addComponent<LocationPanel>();
    panel->panelType = PANEL_TYPE::MISC;
    panel->panel = screen;
    engine::Button* worldA = choice(ui, "WorldA", tf(window), -140.0f, "MAINMENU/WORLD_A", nullptr);
    ui.image(
        ui.node("Swatch", tf(&worldA->sceneObject()), kBottom, {0.0f, -34.0f}, {170.0f, 34.0f}, {0.5f, 1.0f}),
        "PanelRounded", {0.35f, 0.72f, 0.3f, 1.0f});
    engine::Button* worldB = choice(ui, "WorldB", tf(window), 140.0f, "MAINMENU/WORLD_B", nullptr);
    ui.image(
        ui.node("Swatch", tf(&worldB->sceneObject()), kBottom, {0.0f, -34.0f}, {170.0f, 34.0f}, {0.5f, 1.0f}),
        "PanelRounded", {0.9f, 0.74f, 0.45f, 1.0f});
    engine::Button* back = ui.button("Back", tf(window), kTopLeft, {36.0f, 36.0f}, {52.0f, 52.0f}, nullptr,
                                     "ArrowLeft", kButtonQuiet);
    engine::Button* close = ui.button("Close", tf(window), kTopRight, {-36.0f, 36.0f}, {52.0f, 52.0f},
                                      nullptr, "IconClose", kButtonQuiet);
    // Copied while building, unlike the daily run handler, which reads menus->master at the tap.
    // UiMaster must therefore exist before this function runs.
    UiMaster* master = layout.master;
    worldA->onClick.addListener([panel, master] {
        panel->chooseLocationWorldA();
        master->startGame();
    });
    worldB->onClick.addListener([panel, master] {
        panel->chooseLocationWorldB();
        master->startGame();
    });
    MenuScreensLayout* menus = &layout;
    // Going back swaps the two windows directly with setActive instead of going through
    // hideScreen, and brings the game type window back at once.
    back->onClick.addListener([menus, screen] {
        screen->setActive(false);
        menus->gameTypePanel->setActive(true);
    });
    close->onClick.addListener([screen] { hideScreen(screen); });
    animateScreen(screen);
    screen->setActive(false);
    layout.locationPanel = screen;
    layout.master->panels.push_back(panel);
}

// The bar is a child of the garage layer, so it appears and disappears with the garage and needs
// garageLayer to be set first.
void buildCashBar(UiBuilder& ui, MenuScreensLayout& layout) {
    SceneObject* bar =
        ui.node("CashBar", layout.garageLayer, kTopRight, {-24.0f, 18.0f}, {420.0f, 56.0f}, {1.0f, 0.0f});
    ui.image(bar, "PanelRounded", kPanel);
    auto* panel = bar->addComponent<CashPanel>();
    panel->panelType = PANEL_TYPE::MISC;
    panel->panel = bar;
    ui.image(ui.node("CashIcon", tf(bar), kLeft, {34.0f, 0.0f}, {36.0f, 36.0f}), "IconCash", kWhite);
    // Of the bar's 420 units, the cash text takes 60 to 230 and the diamond text 282 to 402. The
    // space between them holds the diamond icon, so a wider cash text would run into it.
    panel->cashText = ui.text(ui.node("Cash", tf(bar), kLeft, {60.0f, 0.0f}, {170.0f, 44.0f}, {0.0f, 0.5f}),
                              28, TextAnchor::MiddleLeft, kAccent, "0", true);
    ui.image(ui.node("DiamondIcon", tf(bar), kLeft, {256.0f, 0.0f}, {34.0f, 34.0f}), "IconDiamond", kDiamond);
    panel->diaText =
        ui.text(ui.node("Diamonds", tf(bar), kLeft, {282.0f, 0.0f}, {120.0f, 44.0f}, {0.0f, 0.5f}), 28,
                TextAnchor::MiddleLeft, kDiamond, "0", true);
    layout.cashPanel = bar;
}

// Builds the "not enough" window. Its message is left without text here, and whoever opens the
// window fills it through popUpMessageText.
void buildPopUp(UiBuilder& ui, SceneObject* root, MenuScreensLayout& layout) {
    SceneObject* window = nullptr;
    SceneObject* screen = ui.modal("NeedMore", tf(root), {600.0f, 320.0f}, window, "IAP/NOT_ENOUGH");
    auto* popup = screen->addComponent<PopUpAddCash>();
    popup->panelType = PANEL_TYPE::MISC;
    popup->panel = screen;
    popup->popUpMessageText =
        ui.text(ui.node("Message", tf(window), kTop, {0.0f, 90.0f}, {540.0f, 110.0f}, {0.5f, 0.0f}), 24,
                TextAnchor::MiddleCenter, kWhite);
    // Rich text lets the message carry markup, and wrapping keeps a long one within the 540 wide
    // box.
    popup->popUpMessageText->setRichText(true);
    popup->popUpMessageText->setWrap(true);
    engine::Button* confirm =
        ui.button("Confirm", tf(window), kBottom, {-120.0f, -56.0f}, {200.0f, 60.0f}, "IAP/OK");
    confirm->sceneObject().addComponent<ConfirmButton>();
    engine::Button* cancel = ui.button("Cancel", tf(window), kBottom, {120.0f, -56.0f}, {200.0f, 60.0f},
                                       "MAINMENU/CANCEL", nullptr, kButtonQuiet);
    cancel->sceneObject().addComponent<CancelButton>();
    // The pop-up's own wiring: either button closes it.
    for (engine::Button* b : {confirm, cancel}) {
        b->onClick.addListener([screen] { hideScreen(screen); });
    }
    animateScreen(screen);
    screen->setActive(false);
    layout.popup = screen;
    // UiMaster gets the pop-up twice: as the object to show and, below, as an entry in its panel
    // list.
    layout.master->popupPanel = screen;
    layout.master->panels.push_back(popup);
}

// This window has no title, so the question takes that place. Unlike the windows above, it is not
// added to the UiMaster's panel list; the back key components reach it through quitPanel.
void buildQuit(UiBuilder& ui, SceneObject* root, MenuScreensLayout& layout) {
    SceneObject* window = nullptr;
    SceneObject* screen = ui.modal("Quit", tf(root), {560.0f, 280.0f}, window);
    ui.term(ui.node("Question", tf(window), kTop, {0.0f, 40.0f}, {500.0f, 100.0f}, {0.5f, 0.0f}),
            "MAINMENU/QUIT_GAME", 32, TextAnchor::MiddleCenter, kWhite, true);
    engine::Button* yes = ui.button("Yes", tf(window), kBottom, {-110.0f, -60.0f}, {190.0f, 60.0f},
                                    "GAME/YES", nullptr, kButtonQuiet);
    engine::Button* no = ui.button("No", tf(window), kBottom, {110.0f, -60.0f}, {190.0f, 60.0f}, "GAME/NO");
    yes->onClick.addListener([] {
        if (ScenesMaster* scenes = ScenesMaster::instance.get()) {
            scenes->quitGame();
        }
    });
    no->onClick.addListener([screen] { hideScreen(screen); });
    animateScreen(screen);
    screen->setActive(false);
    layout.quitPanel = screen;
}

} // namespace

// Does nothing if the window has not been built, so it can be called at any point in the layout's
// life.
void MenuScreensLayout::openGameTypePanel() {
    if (gameTypePanel) {
        gameTypePanel->setActive(true);
    }
}

void MenuScreensLayout::openSettings() {
    if (settingsScreen) {
        settingsScreen->setActive(true);
    }
}

// The order of calls matters for more than drawing. UiMaster comes first because the window
// builders add panels to it, garageLayer must be set before the cash bar, and the back key
// components come last because they copy pointers to finished screens.
SceneObject* buildMenuScreens(engine::Runtime& r, HudSprites& sprites) {
    UiBuilder ui(r, sprites);
    SceneObject* root = r.createObject(kMenuScreensTemplate);
    setUpCanvas(*root, kMenuCanvasOrder);
    auto* layout = root->addComponent<MenuScreensLayout>();
    layout->master = root->addComponent<UiMaster>();
    root->addComponent<CanvasTracker>();

    // Drawn and hit in this order: the garage screen at the bottom, pop-ups above it.
    SceneObject* garage = ui.stretch("Garage", tf(root));
    garage->setActive(false);
    layout->garageLayer = tf(garage);
    layout->master->garagePanel = garage;
    buildCashBar(ui, *layout);
    // An empty layer between the garage and the splash; content placed in it is drawn over the
    // garage but under the windows.
    layout->rewardsLayer = tf(ui.stretch("Rewards", tf(root)));
    buildSplash(ui, root, *layout);
    buildGameType(ui, root, *layout);
    buildLocation(ui, root, *layout);

    SettingsControls settings = buildSettingsWindow(ui, tf(root));
    animateScreen(settings.screen);
    layout->settingsScreen = settings.screen;
    layout->settings = attachSettingsPanel(*root, settings);
    // The settings window may come without a close button. The handler copies the screen pointer
    // because settings is a local that is gone once this function returns.
    if (settings.close) {
        SceneObject* screen = settings.screen;
        settings.close->onClick.addListener([screen] { hideScreen(screen); });
    }

    buildPopUp(ui, root, *layout);
    buildQuit(ui, root, *layout);
    layout->master->splashPanel = layout->splash;
    // Copies quitPanel at this moment, so buildSplash and buildQuit must both have run.
    layout->splash->addComponent<BackToQuit>()->quitpanel = layout->quitPanel;
    // The back key of the menu screens acts while the garage is shown (the splash has its own).
    auto* back = garage->addComponent<BackButtonHandle>();
    // These are plain copies as well: if a screen in the layout is replaced later, the back key
    // keeps using the old one.
    back->modePanel = layout->gameTypePanel;
    back->locationPanel = layout->locationPanel;
    back->quitPanel = layout->quitPanel;
    return root;
}

void registerMenuLayouts(engine::Runtime& runtime) {
    // One sprite cache for the loading overlay, the menus and the garage screen; it lives as long
    // as the registered factories.
    auto sprites = std::make_shared<HudSprites>();
    // Each factory captures the shared pointer by value and so co-owns the cache, while the
    // builders borrow it by reference. Capturing sprites by reference would leave the factories
    // with a dead local.
    runtime.registerTemplate(kLoadingScreenTemplate,
                             [sprites](engine::Runtime& r) { return buildLoadingScreen(r, *sprites); });
    runtime.registerTemplate(kMenuScreensTemplate,
                             [sprites](engine::Runtime& r) { return buildMenuScreens(r, *sprites); });
    runtime.registerTemplate(kMinimalGarageScreenTemplate, [sprites](engine::Runtime& r) {
        return buildGarageScreenTemplate(r, *sprites);
    });
}

} // namespace velkora
