/*
 * Builds the race HUD in code, registers it with the interface sounds and the two music players as
 * templates, and links a finished HUD to the race. registerRaceHud only stores factories;
 * buildRaceHud runs when the HUD is instantiated and calls one builder per group of screens. The
 * builders share two components on the root: UiRaceMaster receives the objects it drives, and
 * RaceHudLayout keeps the controls that are connected elsewhere. Call linkRaceHud on the instance
 * afterwards, since the race and the input get their HUD pointers there.
 */
#include "Content/Layouts/RaceHud/RaceHud.h"

#include "Content/Layouts/Common/HudSprites.h"
#include "Content/Layouts/Common/UiBuilder.h"
#include "Content/Layouts/Controls/ControlSetupLayout.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Localization/Localization.h"
#include "Engine/Tween/TweenAnimation.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/Toggle.h"
#include "Engine/UI/ToggleGroup.h"
#include "Engine/UI/TouchReceiver.h"
#include "Source/Analytics/AnalyticsHelper.h"
#include "Source/Analytics/LanguageTrack.h"
#include "Source/Audio/AudioObject.h"
#include "Source/Audio/AudioPlayer.h"
#include "Source/Game/Race/RaceMaster.h"
#include "Source/InputControl/InputMaster.h"
#include "Source/InputControl/KeyBindings.h"
#include "Source/UI/AccidentPreventer.h"
#include "Source/UI/CanvasExpand.h"
#include "Source/UI/ComboDisplay.h"
#include "Source/UI/ControlSetupPanel.h"
#include "Source/UI/DistanceMilestone.h"
#include "Source/UI/GameOverPanel.h"
#include "Source/UI/GameOverScreen.h"
#include "Source/UI/KilledPopup.h"
#include "Source/UI/LocalizedText.h"
#include "Source/UI/NumberAnimation.h"
#include "Source/UI/ScorePopUp.h"
#include "Source/UI/SpeedPopup.h"
#include "Source/UI/UiRaceMaster.h"
#include "Source/UI/Unpauser.h"

#include <memory>
#include <string>

namespace velkora {

namespace {

using namespace ui;
using engine::SceneObject;
using engine::TextAnchor;
using engine::Transform;
using glm::vec2;
using glm::vec4;

// Speed, distance, score, time, hit points, the opposite-lane marker and the pause button.
void buildDashboard(UiBuilder& ui, SceneObject* root, UiRaceMaster& master, RaceHudLayout& layout) {
    // The readouts share this one parent, so the master can show or hide them together through
    // dashboardPanel.
    SceneObject* dash = ui.stretch("Dashboard", tf(root));
    master.dashboardPanel = dash;

    // Offsets run downwards from the top edge and a pivot of {0.5, 0} holds the node by its top
    // centre. The score covers 14 to 70, so its caption starts at 70.
    SceneObject* score = ui.node("TotalScore", tf(dash), kTop, {0.0f, 14.0f}, {420.0f, 56.0f}, {0.5f, 0.0f});
    master.totalScoreText = ui.text(score, 46, TextAnchor::MiddleCenter, kWhite, "0", true);
    ui.animation(score, engine::TweenAnimationKind::PulseScale, 0.25f)->amount = glm::vec3(0.15f);
    ui.term(ui.node("ScoreCaption", tf(dash), kTop, {0.0f, 70.0f}, {300.0f, 24.0f}, {0.5f, 0.0f}),
            "GAME/SCORE", 18, TextAnchor::MiddleCenter, kCaption);
    // Goes to the layout instead of the master because the race drives it: linkRaceHud passes it
    // on to RaceMaster.
    layout.hpbar = ui.bar("HitPoints", tf(dash), kTop, {0.0f, 106.0f}, {320.0f, 18.0f}, kHitPoints);

    SceneObject* distance =
        ui.node("Distance", tf(dash), kTopLeft, {24.0f, 18.0f}, {280.0f, 40.0f}, {0.0f, 0.0f});
    master.distanceText = ui.text(distance, 30, TextAnchor::MiddleLeft, kWhite, "0.00 KM", true);
    ui.term(ui.node("DistanceCaption", tf(dash), kTopLeft, {24.0f, 58.0f}, {280.0f, 22.0f}, {0.0f, 0.0f}),
            "GAME/DISTANCE", 16, TextAnchor::MiddleLeft, kCaption);

    // The pivot {1, 0} makes -104 the right edge of the clock, which keeps it clear of the pause
    // button in the same corner. Longer times grow to the left.
    SceneObject* time = ui.node("Time", tf(dash), kTopRight, {-104.0f, 18.0f}, {200.0f, 40.0f}, {1.0f, 0.0f});
    master.timeLapseText = ui.text(time, 30, TextAnchor::MiddleRight, kWhite, "00:00:00", true);
    ui.term(ui.node("TimeCaption", tf(dash), kTopRight, {-104.0f, 58.0f}, {200.0f, 22.0f}, {1.0f, 0.0f}),
            "GAME/TIME", 16, TextAnchor::MiddleRight, kCaption);

    engine::Button* pause =
        ui.button("PauseButton", tf(dash), kTopRight, {-52.0f, 50.0f}, {68.0f, 68.0f}, nullptr, "IconPause");
    pause->setNavigable(false); // the arrow keys steer; Esc pauses
    // Capturing the master by reference works because it is a component on the root above this
    // button.
    pause->onClick.addListener([&master] { master.setPause(); });
    master.pauseMenuButton = &pause->sceneObject();

    // A pivot y of 1 holds the dial by its bottom edge, 10 units above the edge of the screen.
    SceneObject* dial =
        ui.node("Speedometer", tf(dash), kBottom, {0.0f, -10.0f}, {190.0f, 190.0f}, {0.5f, 1.0f});
    ui.image(dial, "SpeedometerDial", kWhite);
    // Below the dial's hub.
    master.speedText = ui.text(ui.node("Speed", tf(dial), kCentre, {0.0f, 38.0f}, {170.0f, 50.0f}), 44,
                               TextAnchor::MiddleCenter, kWhite, "0", true);
    // A plain text, not a term: the unit is not translated.
    ui.text(ui.node("Unit", tf(dial), kCentre, {0.0f, 70.0f}, {120.0f, 22.0f}), 15, TextAnchor::MiddleCenter,
            kCaption, "KM/H");

    // Authored on screen; the HUD master slides it out to its hidden place at creation.
    SceneObject* marker =
        ui.node("OppositeLaneMarker", tf(dash), kLeft, {20.0f, -40.0f}, {190.0f, 46.0f}, {0.0f, 0.5f});
    ui.image(marker, "PanelRounded", kOpposite);
    // The label is stretched over the marker with an inset of 6, so it follows the marker when
    // that slides.
    ui.term(ui.stretch("Label", tf(marker), 6.0f), "GAME/OPPOSITE_LANE", 20, TextAnchor::MiddleCenter, kWhite,
            true);
    master.oppositeLaneMarker = marker;
}

// Score pop-up, combo counter, speed banner, distance milestones and the crash bonus.
void buildPopUps(UiBuilder& ui, SceneObject* root) {
    // The pop-up components sit on holders that stay active, while the visible objects below them
    // are switched off until needed. The speed banner is the exception: it stays active and starts
    // with an empty text.
    SceneObject* popups = ui.stretch("PopUps", tf(root));

    SceneObject* scoreHolder = ui.stretch("ScorePopUp", tf(popups));
    SceneObject* scoreText = ui.node("ScoreText", tf(scoreHolder), kCentre, {0.0f, -128.0f}, {300.0f, 52.0f});
    // Hides the text object only. The ScorePopUp component is on the holder and stays active.
    scoreText->setActive(false);
    scoreHolder->addComponent<ScorePopUp>()->scoreTextElement =
        ui.text(scoreText, 42, TextAnchor::MiddleCenter, kAccent, "", true);

    SceneObject* comboHolder =
        ui.node("Combo", tf(popups), kTopRight, {-30.0f, 100.0f}, {220.0f, 150.0f}, {1.0f, 0.0f});
    auto* combo = comboHolder->addComponent<ComboDisplay>();
    combo->ctext =
        ui.node("ComboSign", tf(comboHolder), kTopRight, {-120.0f, 10.0f}, {40.0f, 60.0f}, {1.0f, 0.0f});
    ui.text(combo->ctext, 40, TextAnchor::MiddleRight, kAccent, "x", true);
    // The number fills the 120 units up to the holder's right edge, and the sign's right edge is
    // at -120. With the sign aligned right and the number aligned left, the two read as one piece,
    // such as "x5", however many digits follow.
    combo->cnum =
        ui.node("ComboNumber", tf(comboHolder), kTopRight, {0.0f, 0.0f}, {120.0f, 76.0f}, {1.0f, 0.0f});
    ui.text(combo->cnum, 64, TextAnchor::MiddleLeft, kAccent, "", true);
    ui.animation(combo->cnum, engine::TweenAnimationKind::PunchScale, 0.3f)->amount = glm::vec3(0.35f);
    // Starts at 84, just below the number, which is 76 high.
    combo->flavor =
        ui.node("ComboWord", tf(comboHolder), kTopRight, {0.0f, 84.0f}, {220.0f, 44.0f}, {1.0f, 0.0f});
    ui.text(combo->flavor, 30, TextAnchor::MiddleRight, kWhite, "", true);
    ui.animation(combo->flavor, engine::TweenAnimationKind::PopScale, 0.3f);
    // The three parts are switched separately, since ComboDisplay holds each as its own object.
    for (SceneObject* o : {combo->ctext, combo->cnum, combo->flavor}) {
        o->setActive(false);
    }

    SceneObject* speedHolder = ui.stretch("SpeedPopup", tf(popups));
    auto* speed = speedHolder->addComponent<SpeedPopup>();
    speed->speedtext =
        ui.node("SpeedBanner", tf(speedHolder), kTop, {0.0f, 140.0f}, {520.0f, 48.0f}, {0.5f, 0.0f});
    ui.text(speed->speedtext, 36, TextAnchor::MiddleCenter, kWhite, "", true);
    ui.animation(speed->speedtext, engine::TweenAnimationKind::PopScale, 0.35f);

    SceneObject* milestoneHolder = ui.stretch("DistanceMilestone", tf(popups));
    auto* milestone = milestoneHolder->addComponent<DistanceMilestone>();
    milestone->text = ui.node("MilestoneText", tf(milestoneHolder), kCentre, {0.0f, -70.0f}, {640.0f, 56.0f});
    ui.text(milestone->text, 44, TextAnchor::MiddleCenter, kAccent, "", true);
    // The bonus line sits 48 units below the milestone line. They are siblings, not parent and
    // child, so both have to be hidden below.
    milestone->txtlower =
        ui.node("MilestoneBonus", tf(milestoneHolder), kCentre, {0.0f, -22.0f}, {640.0f, 36.0f});
    ui.text(milestone->txtlower, 26, TextAnchor::MiddleCenter, kWhite, "");
    milestone->text->setActive(false);
    milestone->txtlower->setActive(false);

    SceneObject* crashHolder = ui.stretch("KilledPopup", tf(popups));
    auto* killed = crashHolder->addComponent<KilledPopup>();
    // Both crash texts are children of this panel, so switching the panel hides or shows them
    // together.
    killed->panel = ui.node("CrashPanel", tf(crashHolder), kCentre, {0.0f, 20.0f}, {720.0f, 160.0f});
    killed->bonusTxt =
        ui.node("CrashBonus", tf(killed->panel), kTop, {0.0f, 0.0f}, {700.0f, 64.0f}, {0.5f, 0.0f});
    ui.text(killed->bonusTxt, 54, TextAnchor::MiddleCenter, kAccent, "", true);
    killed->QuoteOfTheDay =
        ui.node("Quote", tf(killed->panel), kTop, {0.0f, 74.0f}, {700.0f, 80.0f}, {0.5f, 0.0f});
    ui.text(killed->QuoteOfTheDay, 24, TextAnchor::UpperCenter, kWhite, "");
    killed->panel->setActive(false);
}

// The pause menu and the screens it opens: settings, language, quit confirmation, and the
// resume countdown.
void buildPauseScreens(UiBuilder& ui, SceneObject* root, UiRaceMaster& master, RaceHudLayout& layout) {
    // modal returns the whole screen and fills window with the box inside it. Controls are placed
    // in the box, while showing and hiding uses the returned screen.
    SceneObject* window = nullptr;
    SceneObject* pauseMenu = ui.modal("PauseMenu", tf(root), {480.0f, 504.0f}, window, "GAME/PAUSED");
    // captions, names and items share one index, and the listeners at the end of this function
    // pick the buttons by number. Reordering or inserting an entry means changing all of these
    // together.
    const char* captions[] = {"GAME/RESUME", "MAINMENU/SETTINGS", "MAINMENU/LANGUAGE", "GAME/RECENTRE",
                              "GAME/QUIT"};
    const char* names[] = {"Resume", "Settings", "Language", "Recentre", "Quit"};
    engine::Button* items[5];
    for (int i = 0; i < 5; ++i) {
        // The buttons are 74 apart, at 120, 194, 268, 342 and 416. The window's height of 504 is
        // fixed, so a sixth button needs a taller window.
        items[i] = ui.button(names[i], tf(window), kTop, {0.0f, 120.0f + 74.0f * static_cast<float>(i)},
                             {340.0f, 60.0f}, captions[i], nullptr, i == 4 ? kButtonQuiet : kButton);
    }
    master.pauseMenuPanel = pauseMenu;

    SceneObject* settingsWindow = nullptr;
    // A second settings window beside the one in the menus, with its own literal row positions:
    // 96, 160, 232, 296 and 360. This function connects only the close button; the sliders, step
    // buttons and toggles are handed out through the layout.
    SceneObject* settings =
        ui.modal("SettingsPanel", tf(root), {620.0f, 640.0f}, settingsWindow, "MAINMENU/SETTINGS");
    engine::Transform* sw = tf(settingsWindow);
    // Unlike the menu's version, the caller gives the row's y. The sliders and buttons come back
    // through references to the layout's pointers.
    auto volumeRow = [&](const char* name, const char* caption, float y, engine::Slider*& slider,
                         engine::Button*& lower, engine::Button*& rise) {
        SceneObject* row = ui.node(name, sw, kTop, {0.0f, y}, {560.0f, 50.0f}, {0.5f, 0.0f});
        ui.term(ui.node("Caption", tf(row), kLeft, {0.0f, 0.0f}, {170.0f, 44.0f}, {0.0f, 0.5f}), caption, 22,
                TextAnchor::MiddleLeft, kWhite);
        lower = ui.button("Lower", tf(row), kLeft, {200.0f, 0.0f}, {44.0f, 44.0f}, nullptr, "ArrowLeft");
        slider = ui.bar("Level", tf(row), kLeft, {380.0f, 0.0f}, {260.0f, 18.0f}, kAccent, true);
        rise = ui.button("Rise", tf(row), kLeft, {540.0f, 0.0f}, {44.0f, 44.0f}, nullptr, "ArrowRight");
    };
    volumeRow("Music", "MAINMENU/MUSIC", 96.0f, layout.musicSlider, layout.musicLower, layout.musicRise);
    volumeRow("Sound", "MAINMENU/SOUND", 160.0f, layout.soundSlider, layout.soundLower, layout.soundRise);

    SceneObject* controls = ui.node("Controls", sw, kTop, {0.0f, 232.0f}, {560.0f, 50.0f}, {0.5f, 0.0f});
    ui.term(ui.node("Caption", tf(controls), kLeft, {0.0f, 0.0f}, {170.0f, 44.0f}, {0.0f, 0.5f}),
            "MAINMENU/CONTROLS", 22, TextAnchor::MiddleLeft, kWhite);
    // Both control toggles join the group on their row. The quality row has a group of its own, so
    // the two choices do not affect each other.
    auto* controlsGroup = controls->addComponent<engine::ToggleGroup>();
    layout.toggleTilt = ui.toggle("Tilt", tf(controls), {180.0f, 0.0f}, "MAINMENU/TILT", controlsGroup);
    layout.toggleButtons =
        ui.toggle("Buttons", tf(controls), {340.0f, 0.0f}, "MAINMENU/BUTTONS", controlsGroup);

    SceneObject* quality = ui.node("Quality", sw, kTop, {0.0f, 296.0f}, {560.0f, 50.0f}, {0.5f, 0.0f});
    ui.term(ui.node("Caption", tf(quality), kLeft, {0.0f, 0.0f}, {170.0f, 44.0f}, {0.0f, 0.5f}),
            "MAINMENU/QUALITY", 22, TextAnchor::MiddleLeft, kWhite);
    auto* qualityGroup = quality->addComponent<engine::ToggleGroup>();
    layout.toggleLow = ui.toggle("Low", tf(quality), {130.0f, 0.0f}, "MAINMENU/LOW", qualityGroup);
    layout.toggleMedium = ui.toggle("Medium", tf(quality), {274.0f, 0.0f}, "MAINMENU/MEDIUM", qualityGroup);
    layout.toggleHigh = ui.toggle("High", tf(quality), {418.0f, 0.0f}, "MAINMENU/HIGH", qualityGroup);
    // The toggles are 144 apart, so 136 is the widest that still leaves a gap of 8.
    for (engine::Toggle* t : {layout.toggleLow, layout.toggleMedium, layout.toggleHigh}) {
        t->getComponent<engine::RectTransform>()->setSizeDelta({136.0f, 44.0f});
    }

    // Takes both the whole screen and its box, and starts at 360, below the quality row, which
    // ends at 346.
    buildControlSetup(ui, settings, sw, 360.0f, 90.0f); // the player's tilt and keys

    layout.applyChangesPanel =
        ui.node("ApplyChanges", sw, kBottom, {0.0f, -90.0f}, {400.0f, 40.0f}, {0.5f, 1.0f});
    ui.term(layout.applyChangesPanel, "MAINMENU/APPLYING", 20, TextAnchor::MiddleCenter, kAccent);
    layout.applyChangesPanel->setActive(false);
    engine::Button* closeSettings = ui.button("Close", sw, kTopRight, {-36.0f, 36.0f}, {52.0f, 52.0f},
                                              nullptr, "IconClose", kButtonQuiet);
    // The same screen is given to both: the master's field and the layout's field must keep
    // pointing to one object.
    layout.settingsPanel = settings;
    master.settingsPanel = settings;

    SceneObject* languageWindow = nullptr;
    const std::vector<engine::LanguageInfo>& languages = engine::Localization::languages();
    // The window grows with the language list. Three languages give 150 + 210 = 360; the last
    // button then starts at 240 and ends at 296, and the 64 units left below it are the same for
    // longer lists.
    const float languageHeight = 150.0f + 70.0f * static_cast<float>(languages.size());
    SceneObject* language =
        ui.modal("LanguagePanel", tf(root), {460.0f, languageHeight}, languageWindow, "MAINMENU/LANGUAGE");
    for (std::size_t i = 0; i < languages.size(); ++i) {
        // A copy, captured by value below, because the listener runs long after this loop has
        // ended.
        const std::string code = languages[i].code;
        SceneObject* b =
            ui.node(("Language_" + code).c_str(), tf(languageWindow), kTop,
                    {0.0f, 100.0f + 70.0f * static_cast<float>(i)}, {320.0f, 56.0f}, {0.5f, 0.0f});
        ui.image(b, "Button", kButton, true);
        // The name is shown as the language list gives it, not looked up as a term, so it reads
        // the same whichever language is active. That is why this button is put together by hand
        // here.
        ui.text(ui.stretch("Label", tf(b), 6.0f), 24, TextAnchor::MiddleCenter, kWhite, languages[i].name,
                true);
        auto* button = b->addComponent<engine::Button>();
        // Added explicitly, as this button is not made by ui.button. Listeners are added in the
        // order sound first, then the change of language.
        button->onClick.addListener(playClick);
        button->onClick.addListener([code] { engine::Localization::setLanguage(code); });
        b->addComponent<LanguageTrack>();
    }
    engine::Button* closeLanguage = ui.button("Close", tf(languageWindow), kTopRight, {-36.0f, 36.0f},
                                              {52.0f, 52.0f}, nullptr, "IconClose", kButtonQuiet);
    master.languagePanel = language;

    SceneObject* quitWindow = nullptr;
    // This modal has no title; the question takes its place. The Yes button is only stored in the
    // layout, as leaving the race is decided elsewhere, while No merely closes the window.
    SceneObject* quit = ui.modal("QuitConfirm", tf(root), {560.0f, 300.0f}, quitWindow);
    ui.term(ui.node("Question", tf(quitWindow), kTop, {0.0f, 36.0f}, {500.0f, 120.0f}, {0.5f, 0.0f}),
            "GAME/QUIT_CONFIRM", 28, TextAnchor::MiddleCenter, kWhite);
    layout.quitYesButton = ui.button("Yes", tf(quitWindow), kBottom, {-110.0f, -64.0f}, {190.0f, 60.0f},
                                     "GAME/YES", nullptr, kButtonQuiet);
    engine::Button* quitNo =
        ui.button("No", tf(quitWindow), kBottom, {110.0f, -64.0f}, {190.0f, 60.0f}, "GAME/NO");
    master.quitConfirm = quit;

    SceneObject* unpauserObject = ui.stretch("Unpauser", tf(root));
    // No sprite, just black at 45 percent opacity over the full screen, so the race stays visible
    // behind the countdown.
    ui.image(unpauserObject, nullptr, {0.0f, 0.0f, 0.0f, 0.45f}, true); // the game stays still beneath
    auto* unpauser = unpauserObject->addComponent<Unpauser>();
    // The countdown gets a pointer back to the master, and the master gets the countdown's object
    // below. Both live under the same root.
    unpauser->rm = &master;
    unpauser->txt = ui.node("Digit", tf(unpauserObject), kCentre, {0.0f, -20.0f}, {240.0f, 160.0f});
    ui.text(unpauser->txt, 130, TextAnchor::MiddleCenter, kWhite, "", true);
    ui.animation(unpauser->txt, engine::TweenAnimationKind::PunchScale, 0.4f, true)->amount = glm::vec3(0.4f);
    unpauser->txt2 = ui.node("Caption", tf(unpauserObject), kCentre, {0.0f, 80.0f}, {400.0f, 44.0f});
    ui.term(unpauser->txt2, "GAME/RESUME", 30, TextAnchor::MiddleCenter, kCaption, true);
    master.unpauser = unpauserObject;

    // The menu's own controls (scene data of the pause menu).
    items[0]->onClick.addListener([&master] { master.startResumeCountdown(); });
    // The listeners keep pointers to sibling screens under the same root. Opening one does not
    // hide the pause menu: the new screen was created later and so lies over it, and closing it
    // brings the player back to the menu.
    items[1]->onClick.addListener([settings] { show(settings, true); });
    items[2]->onClick.addListener([language] { show(language, true); });
    items[3]->onClick.addListener([] {
        // Looked up at the click, not while building, so the HUD can be built before the input
        // exists. Without an input master the button does nothing.
        if (InputMaster* input = InputMaster::instance.get()) {
            input->recentreTilt();
        }
    });
    items[4]->onClick.addListener([quit] { show(quit, true); });
    closeSettings->onClick.addListener([settings] { show(settings, false); });
    closeLanguage->onClick.addListener([language] { show(language, false); });
    quitNo->onClick.addListener([quit] { show(quit, false); });

    // Hidden last, once the screens are complete. The unpauser is hidden together with its
    // component, unlike the pop-ups, whose components stay active.
    for (SceneObject* o : {pauseMenu, settings, language, quit, unpauserObject}) {
        o->setActive(false);
    }
}

// The continue offer: the objects the accident preventer shows and reads.
void buildContinueOffer(UiBuilder& ui, SceneObject* root, RaceHudLayout& layout) {
    // The component sits on this holder, which stays active, while the modal it shows is hidden at
    // the end. Everything the offer reads or changes is handed to it through its fields.
    SceneObject* holder = ui.stretch("ContinueOffer", tf(root));
    auto* offer = holder->addComponent<AccidentPreventer>();
    SceneObject* window = nullptr;
    // Two different objects share a name here: offer->window is the whole modal screen that gets
    // shown and hidden, the local window is the box that the controls below are placed in.
    offer->window = ui.modal("Offer", tf(holder), {540.0f, 520.0f}, window, "GAME/CONTINUE");
    offer->continueTimertxt =
        ui.text(ui.node("Timer", tf(window), kTop, {0.0f, 78.0f}, {200.0f, 80.0f}, {0.5f, 0.0f}), 72,
                TextAnchor::MiddleCenter, kAccent, "10", true);
    offer->timerbar = ui.bar("TimerBar", tf(window), kTop, {0.0f, 172.0f}, {420.0f, 16.0f}, kAccent);

    // What the player holds, so the price reads against it.
    SceneObject* wallet =
        ui.node("Diamonds", tf(window), kTop, {0.0f, 198.0f}, {420.0f, 36.0f}, {0.5f, 0.0f});
    // The row is arranged around its centre: the caption ends at -60, the icon is at -36 and the
    // count starts at -14. Caption and count grow outwards, so neither runs into the icon.
    ui.term(ui.node("Caption", tf(wallet), kCentre, {-60.0f, 0.0f}, {200.0f, 36.0f}, {1.0f, 0.5f}),
            "GAME/YOU_HAVE", 24, TextAnchor::MiddleRight, kCaption);
    ui.image(ui.node("Icon", tf(wallet), kCentre, {-36.0f, 0.0f}, {32.0f, 32.0f}), "IconDiamond", kDiamond);
    offer->diamondsText =
        ui.text(ui.node("Count", tf(wallet), kCentre, {-14.0f, 0.0f}, {200.0f, 36.0f}, {0.0f, 0.5f}), 26,
                TextAnchor::MiddleLeft, kDiamond, "x 0", true);

    // White leaves the colouring to the state colours set below. The button has no caption of its
    // own, because the icon and the cost are added as separate children.
    offer->paydiabtn =
        ui.button("PayDiamonds", tf(window), kTop, {0.0f, 276.0f}, {380.0f, 64.0f}, nullptr, nullptr, kWhite);
    // The button's colour comes from its states: blue to pay, and out of reach a flat grey, not
    // just a shade dimmer.
    engine::ColourBlock payColours = offer->paydiabtn->colours();
    payColours.normal = kButton;
    // The multiplication is per channel. The last factor is 1, so red, green and blue get darker
    // while the opacity stays that of kButton.
    payColours.highlighted = kButton * vec4(0.96f, 0.96f, 0.96f, 1.0f);
    payColours.selected = payColours.highlighted;
    payColours.pressed = kButton * vec4(0.78f, 0.78f, 0.78f, 1.0f);
    payColours.disabled = {0.36f, 0.37f, 0.4f, 1.0f};
    payColours.fadeDuration = 0.0f; // the offer's first frame already shows it
    // payColours is a copy of the button's colours, so nothing set above takes effect before this
    // call. Fields not set above keep the button's own values.
    offer->paydiabtn->setColours(payColours);
    SceneObject* pay = &offer->paydiabtn->sceneObject();
    ui.image(ui.node("Icon", tf(pay), kLeft, {40.0f, 0.0f}, {40.0f, 40.0f}), "IconDiamond", kDiamond);
    offer->diacost = ui.text(ui.node("Cost", tf(pay), kCentre, {20.0f, 0.0f}, {300.0f, 56.0f}), 28,
                             TextAnchor::MiddleCenter, kWhite, "", true);
    // The listener holds the offer by raw pointer. The component is on the holder above this
    // button, so the two go away together.
    offer->paydiabtn->onClick.addListener([offer] { offer->PayDiamonds(); });
    offer->cannotPayNote =
        ui.node("NotEnoughDiamonds", tf(window), kTop, {0.0f, 312.0f}, {420.0f, 28.0f}, {0.5f, 0.0f});
    ui.term(offer->cannotPayNote, "GAME/NOT_ENOUGH_DIAMONDS", 20, TextAnchor::MiddleCenter, kOpposite, true);
    // The note has its own slot between the two buttons, so showing it moves nothing else.
    offer->cannotPayNote->setActive(false);

    offer->watchvideobtn = ui.button("WatchVideo", tf(window), kTop, {0.0f, 376.0f}, {380.0f, 60.0f},
                                     "GAME/WATCH_VIDEO", "IconPlay", {0.2f, 0.7f, 0.35f, 1.0f});
    offer->watchvideobtn->onClick.addListener([offer] { offer->WatchYes(); });

    engine::Button* decline = ui.button("NoThanks", tf(window), kTop, {0.0f, 448.0f}, {260.0f, 52.0f},
                                        "GAME/NO_THANKS", nullptr, kButtonQuiet);
    auto* tracking = decline->sceneObject().addComponent<AnalyticsHelper>();
    // The tracking belongs to this click alone: a direct call to WatchNo, for instance when the
    // time runs out, does not pass through it and is not counted here as the player's refusal.
    decline->onClick.addListener([offer, tracking] {
        tracking->TrackAccidentContinueQuitByUser();
        offer->WatchNo();
    });
    // Only the modal is hidden; the AccidentPreventer on the holder remains active and can open it
    // later.
    offer->window->setActive(false);
    layout.continueOffer = offer;
}

// The game-over panel with its counting labels.
void buildGameOver(UiBuilder& ui, SceneObject* root, UiRaceMaster& master, RaceHudLayout& layout) {
    // Builds a table with one caption column and two columns of numbers, then the two buttons. The
    // number labels are stored in GameOverPanel, the buttons in the layout, and the row counter
    // below ties positions and delays together.
    SceneObject* panelObject = ui.stretch("GameOver", tf(root));
    ui.image(panelObject, nullptr, kDim, true);
    auto* panel = panelObject->addComponent<GameOverPanel>();
    panel->panelType = PANEL_TYPE::MISC;
    // The panel component controls the very object it is on, so it becomes inactive along with the
    // panel at the end.
    panel->panel = panelObject;

    SceneObject* window = ui.node("Window", tf(panelObject), kCentre, {0.0f, 0.0f}, {760.0f, 700.0f});
    ui.image(window, "PanelRounded", kPanelOpaque, true);
    // The window's opening tween is kept in a variable because the counters below wait for it
    // before they start to count.
    engine::TweenAnimation* pop = ui.animation(window, engine::TweenAnimationKind::PopScale, 0.4f);
    pop->ease = engine::Ease::OutBack;
    pop->autoplay = true;
    ui.term(ui.node("Title", tf(window), kTop, {0.0f, 16.0f}, {700.0f, 56.0f}, {0.5f, 0.0f}),
            "GAME/GAME_OVER", 44, TextAnchor::MiddleCenter, kWhite, true);

    // Column headings: what the race did, and the cash each part earned.
    constexpr float kValueRight = 470.0f, kCashRight = 680.0f, kRowTop = 112.0f, kRowStep = 50.0f;
    SceneObject* headings =
        ui.node("Headings", tf(window), kTop, {0.0f, 76.0f}, {680.0f, 30.0f}, {0.5f, 0.0f});
    ui.term(ui.node("Result", tf(headings), kLeft, {kValueRight, 0.0f}, {200.0f, 30.0f}, {1.0f, 0.5f}),
            "GAME/RESULT", 20, TextAnchor::MiddleRight, kCaption, true);
    ui.term(ui.node("Cash", tf(headings), kLeft, {kCashRight, 0.0f}, {150.0f, 30.0f}, {1.0f, 0.5f}),
            "GAME/CASH", 20, TextAnchor::MiddleRight, kAccent, true);

    // Shared by the lambdas below: it sets a row's position and the delay of its counters. Whoever
    // adds a row must raise it only after the row is complete.
    int row = 0;
    auto rowNode = [&](const char* name, const char* caption) {
        // Rows start at 112 and follow every 50 units, so row 3 is at 262.
        SceneObject* o = ui.node(name, tf(window), kTop, {0.0f, kRowTop + kRowStep * static_cast<float>(row)},
                                 {680.0f, 46.0f}, {0.5f, 0.0f});
        ui.term(ui.node("Caption", tf(o), kLeft, {0.0f, 0.0f}, {280.0f, 44.0f}, {0.0f, 0.5f}), caption, 24,
                TextAnchor::MiddleLeft, kCaption);
        return o;
    };
    auto counter = [&](SceneObject* rowObject, const char* name, float x, float width, vec4 colour) {
        // The pivot x of 1 makes x the right edge, so numbers with different digit counts line up
        // on the right.
        SceneObject* o = ui.node(name, tf(rowObject), kLeft, {x, 0.0f}, {width, 44.0f}, {1.0f, 0.5f});
        ui.text(o, 28, TextAnchor::MiddleRight, colour, "0", true);
        auto* count = o->addComponent<NumberAnimation>();
        // Later rows start later, which makes the table fill from top to bottom: row 0 at once,
        // row 5 after 0.4. Both numbers of a row share the same delay.
        count->delay = 0.08f * static_cast<float>(row);
        count->waitForTween = pop;
        return count;
    };
    // The unit right of a value, so that 650 close overtakes reads as 650 points.
    auto unit = [&](SceneObject* rowObject, const char* term) {
        // Values end at 470, the unit covers 476 to 536 and the cash column begins at 680 - 130 =
        // 550, so a wide unit has little room to grow.
        ui.term(
            ui.node("Unit", tf(rowObject), kLeft, {kValueRight + 6.0f, 2.0f}, {60.0f, 40.0f}, {0.0f, 0.5f}),
            term, 18, TextAnchor::MiddleLeft, kCaption);
    };
    auto resultRow = [&](const char* name, const char* caption, const char* unitTerm, NumberAnimation*& value,
                         NumberAnimation** cash) {
        SceneObject* o = rowNode(name, caption);
        value = counter(o, "Value", kValueRight, 180.0f, kWhite);
        unit(o, unitTerm);
        // A null cash means that the row has no reward of its own, and the cash column stays free.
        // Otherwise the counter is written through the pointer into the panel's field.
        if (cash) {
            *cash = counter(o, "Cash", kCashRight, 130.0f, kAccent);
        }
        // Must come last: the counters above read row for their delay.
        ++row;
        return o;
    };
    // The row is kept because its cash column is free, and the new-best marker is placed there
    // further down.
    SceneObject* scoreRow =
        resultRow("Score", "GAME/SCORE", "GAME/UNIT_POINTS", panel->totalScoreText, nullptr);
    resultRow("Distance", "GAME/DISTANCE", "GAME/UNIT_METRES", panel->totalDistanceText,
              &panel->totalDistanceRewardText);
    resultRow("CloseOvertakes", "GAME/CLOSE_OVERTAKES", "GAME/UNIT_POINTS", panel->closeOvertakesCount,
              &panel->closeOvertakesCountRewardText);
    resultRow("HighSpeed", "GAME/HIGH_SPEED", "GAME/UNIT_POINTS", panel->keepAboveText,
              &panel->keepAboveRewardText);
    resultRow("OppositeLane", "GAME/OPPOSITE_LANE", "GAME/UNIT_SECONDS", panel->oppositeDirection,
              &panel->oppositeDirectionRewardText);
    resultRow("Bonus", "GAME/BONUS", "GAME/UNIT_POINTS", panel->otherbonus, &panel->otherbonuscash);

    // The time is a formatted text, not a counting number, so the row is built without counter and
    // has to advance row itself.
    SceneObject* timeRow = rowNode("Time", "GAME/TIME");
    panel->timeElapsed =
        ui.text(ui.node("Value", tf(timeRow), kLeft, {kValueRight, 0.0f}, {180.0f, 44.0f}, {1.0f, 0.5f}), 28,
                TextAnchor::MiddleRight, kWhite, "00:00:00", true);
    ++row;
    // The total ends at the same right edge as the cash column, so it reads as the sum below the
    // rewards. At 260 wide it has twice the room of a single reward.
    SceneObject* cashRow = rowNode("CashEarned", "GAME/CASH_EARNED");
    ui.image(ui.node("Icon", tf(cashRow), kLeft, {390.0f, 0.0f}, {36.0f, 36.0f}), "IconCash", kWhite);
    panel->totalCashRewardText =
        ui.text(ui.node("Value", tf(cashRow), kLeft, {kCashRight, 0.0f}, {260.0f, 44.0f}, {1.0f, 0.5f}), 30,
                TextAnchor::MiddleRight, kAccent, "0", true);
    ++row;
    // The ninth and last row, at 112 + 50 * 8 = 512. row is not advanced any more; a row added
    // after this one needs that step first.
    SceneObject* bestRow = rowNode("BestScore", "GAME/BEST");
    panel->bestScoreText =
        ui.text(ui.node("Value", tf(bestRow), kLeft, {kValueRight, 0.0f}, {180.0f, 44.0f}, {1.0f, 0.5f}), 28,
                TextAnchor::MiddleRight, kWhite, "0", true);
    unit(bestRow, "GAME/UNIT_POINTS");
    // Beside this race's score, where the eye already is.
    panel->newBestMarker =
        ui.node("NewBest", tf(scoreRow), kLeft, {kCashRight, 0.0f}, {170.0f, 40.0f}, {1.0f, 0.5f});
    ui.image(panel->newBestMarker, "PanelRounded", kAccent);
    ui.term(ui.stretch("Label", tf(panel->newBestMarker), 4.0f), "GAME/NEW_BEST", 20,
            TextAnchor::MiddleCenter, {0.1f, 0.08f, 0.02f, 1.0f}, true);
    ui.animation(panel->newBestMarker, engine::TweenAnimationKind::PulseScale, 0.5f)->autoplay = true;
    // Hidden at first, so that the panel shows no record unless the marker is switched on.
    panel->newBestMarker->setActive(false);

    // Both buttons are only stored in the layout. This function gives them no listeners.
    layout.restartButton = ui.button("Restart", tf(window), kBottom, {-150.0f, -44.0f}, {260.0f, 64.0f},
                                     "GAME/RESTART", "IconRestart");
    layout.garageButton = ui.button("Garage", tf(window), kBottom, {150.0f, -44.0f}, {260.0f, 64.0f},
                                    "GAME/GARAGE", "IconHome", kButtonQuiet);
    panelObject->setActive(false);
    master.gameOverPanel = panelObject;
    layout.gameOver = panel;
    // GameOverScreen gets an object of its own because the panel has just been switched off. It
    // stays active and holds the pointer to the panel.
    ui.stretch("GameOverScreen", tf(root))->addComponent<GameOverScreen>()->gameOverPanel = panelObject;
}

// Creates the root with its canvas and the two shared components, then runs the builders. The
// master and the layout must exist first, since the builders write into them and the listeners
// keep pointers to them.
SceneObject* buildRaceHud(engine::Runtime& r, HudSprites& sprites) {
    UiBuilder ui(r, sprites);
    SceneObject* root = r.createObject(kRaceHudTemplate);
    auto* canvas = root->addComponent<engine::Canvas>();
    canvas->setScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
    canvas->setReferenceResolution({1280.0f, 720.0f});
    // Weighs width and height equally. At 1920 x 1080 both are 1.5 times the reference, so the
    // scale is 1.5; the weight matters only for other window shapes.
    canvas->setMatchWidthOrHeight(0.5f);
    // Below the menus at 20 and the loading overlay at 100, so both cover the HUD.
    canvas->setSortOrder(10);
    root->addComponent<CanvasExpand>(); // at least 1280 x 720 canvas units at any window shape
    root->addComponent<engine::TouchReceiver>();
    auto* layout = root->addComponent<RaceHudLayout>();
    auto* master = root->addComponent<UiRaceMaster>();
    layout->master = master;

    // Drawn and hit in this order: controls at the bottom, modal screens on top.
    layout->controlsPanel = tf(ui.stretch("ControlsPanel", tf(root)));
    // The order of these calls is the stacking order among siblings. The pause screens come last,
    // so their dialogs and the resume countdown lie over the game-over panel, the continue offer
    // and the dashboard.
    buildDashboard(ui, root, *master, *layout);
    buildPopUps(ui, root);
    buildContinueOffer(ui, root, *layout);
    buildGameOver(ui, root, *master, *layout);
    buildPauseScreens(ui, root, *master, *layout);
    return root;
}

// Two separate sources, one for game sounds and one for interface clicks, so a click and a game
// sound do not have to share one. Each has its own child object.
SceneObject* buildInterfaceSounds(engine::Runtime& r) {
    SceneObject* root = r.createObject(kInterfaceSoundsTemplate);
    auto* sounds = root->addComponent<AudioObject>();
    sounds->source = r.createObject("GameSounds", tf(root))->addComponent<engine::AudioSource>();
    sounds->uisource = r.createObject("InterfaceClicks", tf(root))->addComponent<engine::AudioSource>();
    return root;
}

// Shared by both music templates, which differ only in name and player type. The source loops, so
// the music goes on until something stops it.
SceneObject* buildMusicPlayer(engine::Runtime& r, const char* name, PLAYER_TYPE type) {
    SceneObject* root = r.createObject(name);
    root->addComponent<engine::AudioSource>()->setLoop(true);
    auto* player = root->addComponent<AudioPlayer>();
    player->playerType = type;
    player->play = true;
    return root;
}

} // namespace

void registerRaceHud(engine::Runtime& runtime) {
    // One sprite cache for every copy of the layout; it lives as long as the registered factory.
    auto sprites = std::make_shared<HudSprites>();
    // Only the factory is stored here; no HUD is built until the template is instantiated. The
    // capture by value is what keeps the sprite cache alive.
    runtime.registerTemplate(kRaceHudTemplate,
                             [sprites](engine::Runtime& r) { return buildRaceHud(r, *sprites); });
    runtime.registerTemplate(kInterfaceSoundsTemplate, buildInterfaceSounds);
    // The lambdas supply the name and type that buildMusicPlayer needs beyond the runtime.
    // buildInterfaceSounds takes the runtime alone and can be registered directly.
    runtime.registerTemplate(kRaceMusicTemplate, [](engine::Runtime& r) {
        return buildMusicPlayer(r, kRaceMusicTemplate, PLAYER_TYPE::RACE);
    });
    runtime.registerTemplate(kMenuMusicTemplate, [](engine::Runtime& r) {
        return buildMusicPlayer(r, kMenuMusicTemplate, PLAYER_TYPE::MENU_GARAGE);
    });
}

// Hands the HUD's parts to the systems that drive them. An object without a RaceHudLayout is
// logged and nothing is linked. Race and input keep plain pointers into this HUD, so a newly built
// HUD has to be linked again.
void linkRaceHud(engine::SceneObject& hud, RaceMaster& race, InputMaster* input) {
    auto* layout = hud.getComponent<RaceHudLayout>();
    if (!layout) {
        engine::Log::error("'" + hud.name() + "' is no race HUD: its layout is null");
        return;
    }
    race.hpbar = layout->hpbar;
    // The input is optional: without it the hit-point bar is still linked and just the controls
    // panel is left out.
    if (input) {
        input->controlsPanel = layout->controlsPanel;
    }
}

} // namespace velkora
