/*
 * Lays out the menu's settings window and connects its controls to a SettingsPanel component. The
 * work is in two steps: buildSettingsWindow creates the hidden window and returns pointers to its
 * controls in a SettingsControls, then attachSettingsPanel copies those pointers into a new panel
 * and adds the listeners. Between the two steps the controls exist but do nothing. Button steps go
 * through the panel's methods, while a dragged slider writes its volume straight to
 * SettingsDataContainer.
 */
#include "Content/Layouts/Common/UiBuilder.h"
#include "Content/Layouts/Controls/ControlSetupLayout.h"
#include "Content/Layouts/Menu/MenuLayouts.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Toggle.h"
#include "Engine/UI/ToggleGroup.h"
#include "Source/DataControl/SettingsDataContainer.h"
#include "Source/UI/Settings/SettingsPanel.h"

namespace velkora {

using namespace ui;
using engine::SceneObject;
using engine::TextAnchor;

namespace {
// Distance from one row's top to the next. A row is 50 high, which leaves a gap of 14.
constexpr float kRowHeight = 64.0f;
constexpr float kFirstRow = 96.0f;
} // namespace

SettingsControls buildSettingsWindow(UiBuilder& ui, engine::Transform* parent) {
    SettingsControls c;
    // One row per setting; a new row goes at the end and the window grows by kRowHeight.
    const int rows = 6; // the last two: the player's tilt and keys (buildControlSetup)
    SceneObject* window = nullptr;
    // With six rows the height is 96 + 64 * 6 + 110 = 590. The constant must match the rows really
    // added: four through rowNode and two by buildControlSetup.
    c.screen = ui.modal("Settings", parent, {620.0f, kFirstRow + kRowHeight * rows + 110.0f}, window,
                        "MAINMENU/SETTINGS");
    engine::Transform* w = tf(window);
    int row = 0;
    // Each call takes the next free row, so the order of the calls is the order on screen: tops at
    // 96, 160, 224 and 288. Afterwards row is 4, which is where the control setup starts.
    auto rowNode = [&](const char* name, const char* caption) {
        SceneObject* o = ui.node(name, w, kTop, {0.0f, kFirstRow + kRowHeight * static_cast<float>(row++)},
                                 {560.0f, 50.0f}, {0.5f, 0.0f});
        ui.term(ui.node("Caption", tf(o), kLeft, {0.0f, 0.0f}, {170.0f, 44.0f}, {0.0f, 0.5f}), caption, 22,
                TextAnchor::MiddleLeft, kWhite);
        return o;
    };
    // The last three parameters are references to pointers, so the call fills the fields of c
    // directly.
    auto volumeRow = [&](const char* name, const char* caption, engine::Slider*& slider,
                         engine::Button*& lower, engine::Button*& rise) {
        SceneObject* o = rowNode(name, caption);
        lower = ui.button("Lower", tf(o), kLeft, {200.0f, 0.0f}, {44.0f, 44.0f}, nullptr, "ArrowLeft");
        slider = ui.bar("Level", tf(o), kLeft, {380.0f, 0.0f}, {260.0f, 18.0f}, kAccent);
        rise = ui.button("Rise", tf(o), kLeft, {540.0f, 0.0f}, {44.0f, 44.0f}, nullptr, "ArrowRight");
    };
    volumeRow("Music", "MAINMENU/MUSIC", c.musicSlider, c.musicLower, c.musicRise);
    volumeRow("Sound", "MAINMENU/SOUND", c.soundSlider, c.soundLower, c.soundRise);

    SceneObject* controls = rowNode("Controls", "MAINMENU/CONTROLS");
    auto* controlsGroup = controls->addComponent<engine::ToggleGroup>();
    c.toggleTilt = ui.toggle("Tilt", tf(controls), {180.0f, 0.0f}, "MAINMENU/TILT", controlsGroup);
    c.toggleButtons = ui.toggle("Buttons", tf(controls), {340.0f, 0.0f}, "MAINMENU/BUTTONS", controlsGroup);

    SceneObject* quality = rowNode("Quality", "MAINMENU/QUALITY");
    auto* qualityGroup = quality->addComponent<engine::ToggleGroup>();
    c.toggleLow = ui.toggle("Low", tf(quality), {130.0f, 0.0f}, "MAINMENU/LOW", qualityGroup);
    c.toggleMedium = ui.toggle("Medium", tf(quality), {274.0f, 0.0f}, "MAINMENU/MEDIUM", qualityGroup);
    c.toggleHigh = ui.toggle("High", tf(quality), {418.0f, 0.0f}, "MAINMENU/HIGH", qualityGroup);
    // The three toggles stand 144 apart, so a width of 136 keeps 8 units between neighbours.
    for (engine::Toggle* t : {c.toggleLow, c.toggleMedium, c.toggleHigh}) {
        t->getComponent<engine::RectTransform>()->setSizeDelta({136.0f, 44.0f});
    }

    // Starts at 96 + 64 * 4 = 352. Its two rows end at 480, above the notice below, which covers
    // 510 to 550 in a window 590 high.
    buildControlSetup(ui, c.screen, w, kFirstRow + kRowHeight * static_cast<float>(row), kRowHeight);

    c.applyChangesPanel = ui.node("ApplyChanges", w, kBottom, {0.0f, -40.0f}, {400.0f, 40.0f}, {0.5f, 1.0f});
    ui.term(c.applyChangesPanel, "MAINMENU/APPLYING", 20, TextAnchor::MiddleCenter, kAccent);
    c.applyChangesPanel->setActive(false);
    c.close =
        ui.button("Close", w, kTopRight, {-36.0f, 36.0f}, {52.0f, 52.0f}, nullptr, "IconClose", kButtonQuiet);
    c.screen->setActive(false);
    return c;
}

SettingsPanel* attachSettingsPanel(SceneObject& host, const SettingsControls& c) {
    auto* panel = host.addComponent<SettingsPanel>();
    panel->panelType = PANEL_TYPE::MISC;
    panel->panel = c.screen;
    panel->settingsPanel = c.screen;
    panel->musicLevelSlider = c.musicSlider;
    panel->soundLevelSlider = c.soundSlider;
    panel->toggleControlTypeButton = c.toggleButtons;
    panel->toggleControlTypeTilt = c.toggleTilt;
    panel->toggleGFXQualityLow = c.toggleLow;
    panel->toggleGFXQualityMedium = c.toggleMedium;
    panel->toggleGFXQualityHigh = c.toggleHigh;
    panel->applyChangesPanel = c.applyChangesPanel;
    // Comes after the assignments because wireControls takes no arguments: the controls reach it
    // through the panel's fields.
    panel->wireControls();
    // Binds a button to a panel method passed as a member pointer. A null button is skipped, so a
    // window may leave out the step buttons. The listener holds the raw panel pointer, so the
    // panel must live as long as the buttons can be clicked.
    auto click = [panel](engine::Button* b, void (SettingsPanel::*step)()) {
        if (b) {
            b->onClick.addListener([panel, step] { (panel->*step)(); });
        }
    };
    click(c.musicLower, &SettingsPanel::MusicLower);
    click(c.musicRise, &SettingsPanel::MusicRise);
    click(c.soundLower, &SettingsPanel::SoundFxLower);
    click(c.soundRise, &SettingsPanel::SoundFxRise);
    // A slider the player can drag sets the volume it shows.
    auto drag = [](engine::Slider* s, float SettingsDataContainer::*volume) {
        if (s) {
            s->onValueChanged.addListener([volume](float v) {
                // The container is looked up at each change, not when the listener is added, so
                // the window can be wired before the settings exist. A change that arrives without
                // a container is dropped.
                if (SettingsDataContainer* settings = SettingsDataContainer::instance) {
                    settings->*volume = v;
                }
            });
        }
    };
    drag(c.musicSlider, &SettingsDataContainer::musicVolume);
    drag(c.soundSlider, &SettingsDataContainer::soundEffectsVolume);
    return panel;
}

} // namespace velkora
