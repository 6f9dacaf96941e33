#pragma once

#include "Source/DataControl/AudioDataContainer.h"
#include "Source/DataControl/CarsResourcesContainer.h"
#include "Source/DataControl/GameDataContainer.h"
#include "Source/DataControl/ProfileDataContainer.h"
#include "Source/DataControl/SettingsDataContainer.h"
#include "Source/DataControl/TrafficResourcesContainer.h"
#include "Source/DataControl/UiDataContainer.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace velkora {

class ProceduralAudio;

// The seven data containers of the game with their authored data.
//
// Each container first gets the built-in defaults (the container's own values plus the resource
// names of this build's content), then its JSON asset from this folder. An asset that can't be
// used is reported in one error line and the defaults stay, so the game carries on:
// - CarsCatalogue.json: the catalogue becomes the starter car, wheel set and paint only, and the
//   car save file is never written while it is, so the progress it holds is not lost;
// - GameData.json: the container's default tuning with the built-in road tile lists;
// - Settings.json, Audio.json, Ui.json, Traffic.json: the built-in names and values.
class DataAssets {
public:
    explicit DataAssets(const std::filesystem::path& assetFolder);
    ~DataAssets();
    DataAssets(const DataAssets&) = delete;
    DataAssets& operator=(const DataAssets&) = delete;

    // The process's containers, read on first use from the content folder's "Data" folder.
    // Containers are process-wide assets: every scene's data master works on these.
    static DataAssets& shared();

    // The starter items the catalogue falls back to; the same as entry 0 of each list of the
    // shipped catalogue.
    static void applyBuiltInCatalogue(CarsResourcesContainer& cars);

    CarsResourcesContainer cars;
    ProfileDataContainer profile;
    SettingsDataContainer settings;
    GameDataContainer game;
    AudioDataContainer audio;
    UiDataContainer ui;
    TrafficResourcesContainer traffic;

    // The order every data master passes over them: the catalogue first (its load may write the
    // save file), then the profile and the settings (the preference store), then the read-only
    // game data and resource lists.
    std::vector<BaseDataContainer*> containers();

private:
    std::unique_ptr<ProceduralAudio> clipLibrary_;
};

} // namespace velkora
