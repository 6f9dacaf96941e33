#include "Content/Scenes/Scenes.h"

#include "Content/Art/RoadTiles.h"
#include "Content/Data/DataAssets.h"
#include "Content/Layouts/Menu/MenuLayouts.h"
#include "Content/Layouts/RaceHud/RaceHud.h"
#include "Content/Templates/RaceEffects/RaceEffectTemplates.h"
#include "Content/Templates/Traffic/TrafficTemplates.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Scene/Environment.h"
#include "Engine/UI/Button.h"
#include "Source/Analytics/AnalyticsHelper.h"
#include "Source/Audio/AudioObject.h"
#include "Source/DailyRun/DailyRunMaster.h"
#include "Source/DataControl/Constants.h"
#include "Source/DataControl/DataMaster.h"
#include "Source/DataControl/GameDataContainer.h"
#include "Source/Game/Components/OppositeDirectionTrigger.h"
#include "Source/Game/Race/PlayerCreator.h"
#include "Source/Game/Race/RaceMaster.h"
#include "Source/Game/Scenes/ScenesMaster.h"
#include "Source/InputControl/InputMaster.h"
#include "Source/TileControl/TilesMaster.h"
#include "Source/Utilities/ContainerMaster.h"
#include "Source/Vehicles/Cameras/RaceCamera.h"

namespace velkora {

namespace {

engine::Transform* node(engine::Runtime& r, const char* name, engine::Transform* parent) {
    return &r.createObject(name, parent)->transform();
}

// The scene changes of the HUD's buttons, and the settings panel on its settings window.
void wireHud(engine::SceneObject& hud) {
    auto* layout = hud.getComponent<RaceHudLayout>();
    if (!layout) {
        return;
    }
    auto scenes = [](void (ScenesMaster::*load)()) {
        return [load] {
            if (ScenesMaster* master = ScenesMaster::instance.get()) {
                (master->*load)();
            }
        };
    };
    // Leaving a race half-way shows a video advert first; the game-over screen has had its
    // interstitial already.
    if (layout->quitYesButton) {
        layout->quitYesButton->onClick.addListener(scenes(&ScenesMaster::loadGarageSceneAfterAds));
    }
    if (layout->garageButton) {
        layout->garageButton->onClick.addListener(scenes(&ScenesMaster::loadGarageScene));
    }
    if (layout->restartButton) {
        auto* tracking = layout->restartButton->sceneObject().addComponent<AnalyticsHelper>();
        layout->restartButton->onClick.addListener([tracking] { tracking->TrackRestartClick(); });
        layout->restartButton->onClick.addListener(scenes(&ScenesMaster::loadRaceScene));
    }

    SettingsControls settings;
    settings.screen = layout->settingsPanel;
    settings.musicSlider = layout->musicSlider;
    settings.soundSlider = layout->soundSlider;
    settings.musicLower = layout->musicLower;
    settings.musicRise = layout->musicRise;
    settings.soundLower = layout->soundLower;
    settings.soundRise = layout->soundRise;
    settings.toggleTilt = layout->toggleTilt;
    settings.toggleButtons = layout->toggleButtons;
    settings.toggleLow = layout->toggleLow;
    settings.toggleMedium = layout->toggleMedium;
    settings.toggleHigh = layout->toggleHigh;
    settings.applyChangesPanel = layout->applyChangesPanel;
    attachSettingsPanel(hud, settings);
}

} // namespace

// The race: data master, the race's masters and containers, the road, the opposite-lane
// trigger, the player's car (built by the player creator) and the follow camera.
void buildRaceScene(engine::Runtime& r) {
    DailyRunMaster::prepareRaceScene(r); // first: the daily run's seed holds for all that follows
    r.createObject("DataMaster")->addComponent<DataMaster>()->dataContainers =
        DataAssets::shared().containers();

    engine::SceneObject* containers = r.createObject("Containers");
    auto* cm = containers->addComponent<ContainerMaster>();
    cm->triggersContainer = node(r, "Triggers", &containers->transform());
    cm->spawnPointsContainer = node(r, "SpawnPoints", &containers->transform());
    cm->trafficContainer = node(r, "Traffic", &containers->transform());
    cm->tilesContainer = node(r, "Tiles", &containers->transform());

    // The sky and fog of the chosen location: a clear green morning, or a hazy desert noon.
    auto* environment = r.createObject("Environment")->addComponent<engine::Environment>();
    const bool desert =
        GameDataContainer::instance && GameDataContainer::instance->worldType == WORLD_TYPE::WORLD_B;
    environment->fog.enabled = true;
    environment->fog.start = 120.0f;
    environment->fog.end = 290.0f;
    if (desert) {
        environment->sky.zenith = {0.36f, 0.55f, 0.80f};
        environment->sky.horizon = {0.93f, 0.84f, 0.68f};
        environment->sky.ground = {0.80f, 0.66f, 0.45f};
        environment->fog.colour = {0.93f, 0.84f, 0.68f};
        environment->light.colour = {1.0f, 0.93f, 0.80f};
    } else {
        environment->fog.colour = environment->sky.horizon;
    }
    // The ground reaches past the fog's end ahead and kGroundHalfWidth to either side, so from the
    // follow camera's eye (its height over the car, with room for bumps and shake), over the
    // shoulder, any view down by more than its height over the ground's edge meets the ground.
    constexpr float kEyeHeight = RaceCameraPlacement{}.height + 1.0f;
    environment->sky.hiddenBelow = kEyeHeight / (art::kGroundHalfWidth - art::kShoulderHalfWidth);

    // The follow camera comes before the race master, which makes its nitro shake on it.
    createRaceCamera(r);

    auto* race = r.createObject("RaceMaster")->addComponent<RaceMaster>();
    race->invulEffectTemplate = race_effects::kInvulnerability;
    race->sparkEffectTemplate = race_effects::kSpark;
    race->explodeEffectTemplate = race_effects::kExplosion;
    race->smokeEffectTemplate = race_effects::kSmoke;
    race->thrusterTemplate = race_effects::kThruster;
    race->nitroStreakTemplate = race_effects::kNitroStreak;
    race->brakeFlareTemplate = race_effects::kBrakeFlare;
    race->signalFlareTemplate = race_effects::kSignalFlare;

    engine::SceneObject* road = r.createObject("Road");
    road->addComponent<TilesMaster>()->tilesParent = cm->tilesContainer;

    // The oncoming lanes (left of the centre line) of a two-way road.
    engine::SceneObject* opposite = r.createObject("OppositeLaneTrigger", cm->triggersContainer);
    opposite->setLayer(Constants::LAYER_OPP_DIR_NUM);
    opposite->transform().setLocalPosition({-3.6f, 1.0f, PlayerCreator::kSpawnDepth}); // where the car stands
    auto* oppBox = opposite->addComponent<engine::BoxCollider>();
    oppBox->setSize({7.2f, 2.0f, 4.0f});
    oppBox->setIsTrigger(true);
    opposite->addComponent<OppositeDirectionTrigger>();

    r.createObject("PlayerCreator")->addComponent<PlayerCreator>();
    buildTrafficSection(r, cm->spawnPointsContainer);

    // The HUD (dashboard, pop-ups, pause menu, continue offer, game over) and the input that
    // places its on-screen controls into it.
    auto* input = r.createObject("InputMaster")->addComponent<InputMaster>();
    if (engine::SceneObject* hud = r.instantiate(kRaceHudTemplate)) {
        linkRaceHud(*hud, *race, input);
        wireHud(*hud);
    }
    createSceneFlow(r);
    if (!AudioObject::instance) {
        r.instantiate(kInterfaceSoundsTemplate); // a scene opened without the persistent objects
    }
    r.instantiate(kRaceMusicTemplate);
}

} // namespace velkora
