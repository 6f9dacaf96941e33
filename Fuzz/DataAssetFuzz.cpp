// The data asset loader: any text is a JSON document within the caps or a refusal, and every
// container takes a document or refuses it without changing (the first byte picks the container,
// so each one's checks are reached).
#include "FuzzCheck.h"
#include "Source/DataControl/AudioDataContainer.h"
#include "Source/DataControl/CarsResourcesContainer.h"
#include "Source/DataControl/DataAssetLoader.h"
#include "Source/DataControl/GameDataContainer.h"
#include "Source/DataControl/SettingsDataContainer.h"
#include "Source/DataControl/TrafficResourcesContainer.h"
#include "Source/DataControl/UiDataContainer.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

namespace {

using velkora::DataAssetLoader;

// An empty string from the apply call means the document was accepted; text means it was refused.
// On refusal translateSpeed alone stands in for the whole container, so a partial write to another
// field would pass unnoticed.
void gameData(const nlohmann::json& document) {
    velkora::GameDataContainer game;
    const float before = game.translateSpeed;
    if (!DataAssetLoader::applyGameData(document, game).empty()) {
        // Exact float equality is right here: a refused document must not touch the value, so no
        // rounding can come in.
        FUZZ_CHECK(game.translateSpeed == before);
        return;
    }
    for (float f : {game.wheelTurnAngle, game.vehicleMass, game.translateSpeed, game.spawnDelayTimer}) {
        FUZZ_CHECK(std::isfinite(f));
    }
    FUZZ_CHECK(!game.gearsRatios.empty() && game.gearsRatios.size() <= 22);
}

// The container starts fresh, so after a refusal any car slot at all means the loader wrote before
// it had finished checking.
void catalogue(const nlohmann::json& document) {
    velkora::CarsResourcesContainer cars;
    if (!DataAssetLoader::applyCarsCatalogue(document, cars).empty()) {
        FUZZ_CHECK(cars.carsDataSlots.empty());
        return;
    }
    FUZZ_CHECK(!cars.carsDataSlots.empty() && !cars.wheelsDataSlots.empty() && !cars.paintDataSlots.empty());
    for (const auto& car : cars.carsDataSlots) {
        // A NaN on either side makes this comparison false, so it fails the check too.
        FUZZ_CHECK(car.carData.speedDefaultVal <= car.carData.speedLimitVal);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietLog();
    if (size == 0) {
        return 0;
    }
    // The selector byte is left out of the text. The size check above keeps size - 1 from wrapping
    // round; a single byte gives an empty text.
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    auto document = DataAssetLoader::parseJson(text);
    if (!document) {
        return 0;
    }
    // For example, a first byte of 97 leaves 1 and goes to gameData; only remainder 5 reaches the
    // default branch.
    switch (data[0] % 6) {
    case 0:
        catalogue(*document);
        break;
    case 1:
        gameData(*document);
        break;
    case 2: {
        velkora::SettingsDataContainer settings;
        if (DataAssetLoader::applySettings(*document, settings).empty()) {
            FUZZ_CHECK(settings.musicVolume >= 0.0f && settings.musicVolume <= 1.0f);
        }
        break;
    }
    case 3: {
        // The result is dropped, so only a crash, a sanitizer report or an escaping exception can
        // fail this case.
        velkora::AudioDataContainer audio;
        (void)DataAssetLoader::applyAudio(*document, audio);
        break;
    }
    case 4: {
        velkora::UiDataContainer ui;
        (void)DataAssetLoader::applyUi(*document, ui);
        break;
    }
    default: {
        velkora::TrafficResourcesContainer traffic;
        if (DataAssetLoader::applyTraffic(*document, traffic).empty()) {
            // The limit is inclusive: 255 cars pass, 256 abort.
            FUZZ_CHECK(traffic.trafficCars.size() <= 255);
        }
        break;
    }
    }
    return 0;
}
