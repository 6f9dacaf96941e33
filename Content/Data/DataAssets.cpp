/*
 * Fills the data containers in two layers: built-in values first, then the matching JSON file over
 * them, so a failed load still leaves something usable. The car catalogue's load result also
 * decides whether its save file may be written. Sounds are stored as names and turned into clips
 * through a resolver backed by the procedural library. The profile container takes no part in this
 * loading and is just passed on with the rest.
 */
#include "Content/Data/DataAssets.h"

#include "Content/Audio/ProceduralAudio.h"
#include "Engine/Services/Services.h"
#include "Source/DataControl/DataAssetLoader.h"

namespace velkora {

namespace {

void applyBuiltInGameData(GameDataContainer& game) {
    game.tilesWorldA_Templates = {"TileGrassA", "TileGrassB", "TileGrassC"};
    game.tilesWorldB_Templates = {"TileDesertA", "TileDesertB", "TileDesertC"};
}

void applyBuiltInSettings(SettingsDataContainer& settings) {
    settings.accelerometerControls = "AccelerometerControls";
    settings.buttonsControls = "ButtonsControls";
}

// These are names, not samples; the resolver installed by the constructor passes a name to
// ProceduralAudio::clip.
void applyBuiltInAudio(AudioDataContainer& audio) {
    audio.menuMusicClips = {"menuMusic1", "menuMusic2", "menuMusic3"};
    audio.raceMusicClips = {"raceMusic1", "raceMusic2", "raceMusic3"};
    audio.tapstart = "tapstart";
    audio.purchaseSound = "purchaseSound";
    audio.buttonClickSound = "buttonClickSound";
    audio.upgradeClickSound = "upgradeClickSound";
    audio.engineSound = "engineSound";
    audio.nitroSound = "nitroSound";
    audio.respawnSound = "respawnSound";
    audio.crashSounds = {"crashSound1", "crashSound2", "crashSound3"};
    audio.hitSound = "hitSound";
    audio.gearShiftSound = "gearShiftSound";
    audio.skidSound = "skidSound";
    audio.destroyedSound = "destroyedSound";
}

void applyBuiltInUi(UiDataContainer& ui) {
    ui.paintSlotButton = "PaintSlotButton";
    ui.wheelSlotButton = "WheelSlotButton";
    ui.upgradeButton = "UpgradeButton";
    ui.speedUpgradeSprite = "IconUpgradeSpeed";
    ui.handlingUpgradeSprite = "IconUpgradeHandling";
    ui.brakingUpgradeSprite = "IconUpgradeBraking";
}

void applyBuiltInTraffic(TrafficResourcesContainer& traffic) {
    traffic.trafficCars = {"TrafficSedan", "TrafficHatchback", "TrafficWagon",
                           "TrafficVan",   "TrafficPickup",    "TrafficTruck"};
}

} // namespace

// vehicleCreator repeats the car, wheel and paint template names and the 30, 20, 20 of carSpecs,
// so a change to a starter item must be made in both places.
void DataAssets::applyBuiltInCatalogue(CarsResourcesContainer& cars) {
    CarDataSlot car;
    car.slotName = "Sparrow";
    car.carObject.garageCarTemplate = "CarSparrow";
    car.carData = {0, 0, 30, 45, 20, 40, 20, 40, 55, 100};
    car.carSpecs = {30, 20, 20, false};
    WheelDataSlot wheel;
    wheel.slotName = "Stock";
    wheel.wheelObject = {"WheelStock", "IconWheelStock"};
    PaintDataSlot paint;
    paint.slotName = "Sunset";
    paint.paintObject = {"PaintSunset", {1.0f, 0.3f, 0.0f, 1.0f}};
    // Assignment replaces the lists, so each ends up with exactly one entry whatever it held
    // before.
    cars.carsDataSlots = {car};
    cars.wheelsDataSlots = {wheel};
    cars.paintDataSlots = {paint};
    cars.vehicleCreator = {"CarSparrow", "WheelStock", "PaintSunset", 30, 20, 20};
}

DataAssets::DataAssets(const std::filesystem::path& folder)
    : clipLibrary_(std::make_unique<ProceduralAudio>()) {
    applyBuiltInCatalogue(cars);
    if (DataAssetLoader::loadFile(
            folder / "CarsCatalogue.json", cars,
            "only the starter car, wheel set and paint are offered, and the car save file is "
            "left untouched")) {
        // Protection is set explicitly on both paths. Saving against the one-car fallback could
        // drop progress on cars it doesn't list.
        cars.setSaveFileProtected(false);
    } else {
        cars.setSaveFileProtected(true);
    }

    applyBuiltInGameData(game);
    DataAssetLoader::loadFile(folder / "GameData.json", game,
                              "using the built-in driving and traffic tuning");
    applyBuiltInSettings(settings);
    DataAssetLoader::loadFile(folder / "Settings.json", settings, "using the built-in settings");
    applyBuiltInAudio(audio);
    DataAssetLoader::loadFile(folder / "Audio.json", audio, "using the built-in clip names");
    applyBuiltInUi(ui);
    DataAssetLoader::loadFile(folder / "Ui.json", ui, "using the built-in UI templates");
    applyBuiltInTraffic(traffic);
    DataAssetLoader::loadFile(folder / "Traffic.json", traffic, "using the built-in traffic cars");

    // The lambda keeps a plain pointer because clipLibrary_ owns the library. DataAssets can't be
    // copied or moved, so the pointer matches this object's audio for as long as the object lives.
    ProceduralAudio* library = clipLibrary_.get();
    audio.setClipResolver([library](std::string_view name) { return library->clip(name); });
}

// Defined here because the header only forward-declares ProceduralAudio, and unique_ptr needs the
// complete type to delete it.
DataAssets::~DataAssets() = default;

// Built on the first call, so the content folder must be known by then; later calls return the
// same object.
DataAssets& DataAssets::shared() {
    static DataAssets assets(engine::Services::contentFolder() / "Data");
    return assets;
}

// The pointers refer to members and pass no ownership, so they are valid only while this object
// lives. A new container must be added here to reach the data masters.
std::vector<BaseDataContainer*> DataAssets::containers() {
    return {&cars, &profile, &settings, &game, &audio, &ui, &traffic};
}

} // namespace velkora
