/*
 * Prints the garage save file as JSON for the `cars show` command. runCars picks the data folder,
 * reads the binary save into a CarsDataObject, loads the catalogue and has garageSaveToJson join
 * the two by position. The save is required and its absence ends the command with 1; the catalogue
 * only supplies names, so without it the names are null. The file is read directly, with no call
 * to engine::Services::open.
 */
#include "App/CarsCommand.h"

#include "Engine/Services/Services.h"
#include "Engine/Storage/DataFolder.h"
#include "Source/DataControl/CarsDataObject.h"
#include "Source/DataControl/CarsResourcesContainer.h"
#include "Source/DataControl/Constants.h"
#include "Source/DataControl/DataAssetLoader.h"
#include "Source/DataControl/DataSerializer.h"

#include <cstdio>
#include <fstream>
#include <memory>

namespace velkora::app {

namespace {

// Gives null both without a catalogue and past its end: with 4 slots, stored car 4 (the fifth) is
// still listed, but nameless.
template <class Slot> nlohmann::json slotName(const std::vector<Slot>* slots, size_t i) {
    return slots && i < slots->size() ? nlohmann::json((*slots)[i].slotName) : nlohmann::json(nullptr);
}

// The authored catalogue, for the slot names; nothing when it can't be read (the save file is
// printed all the same).
std::unique_ptr<CarsResourcesContainer> readCatalogue() {
    std::ifstream in(engine::Services::contentFolder() / "Data" / "CarsCatalogue.json");
    // The `false` turns exceptions off: a missing or malformed file gives a discarded value, which
    // the next test catches.
    const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    if (document.is_discarded()) {
        return nullptr;
    }
    auto catalogue = std::make_unique<CarsResourcesContainer>();
    // A non-empty result is a problem text. The container may be partly filled by then, so it is
    // dropped whole.
    if (!DataAssetLoader::applyCarsCatalogue(document, *catalogue).empty()) {
        return nullptr;
    }
    return catalogue;
}

} // namespace

nlohmann::json garageSaveToJson(const CarsDataObject& save, const CarsResourcesContainer* catalogue) {
    const VehicleCreatorModule& m = save.vehicleCreationModule;
    nlohmann::json out;
    out["vehicleCreator"] = {{"bodyResourceName", m.bodyResourceName},
                             {"wheelResourceName", m.wheelResourceName},
                             {"paintResourceName", m.paintResourceName},
                             {"speed", m.speed},
                             {"handling", m.handling},
                             {"braking", m.braking}};
    // Entry i of each saved list belongs to slot i of the matching catalogue list; reordering the
    // catalogue would put wrong names on old saves.
    const auto* cars = catalogue ? &catalogue->carsDataSlots : nullptr;
    const auto* wheels = catalogue ? &catalogue->wheelsDataSlots : nullptr;
    const auto* paints = catalogue ? &catalogue->paintDataSlots : nullptr;
    // Set before the loop so that an empty list prints as [] and the key is present; the same goes
    // for wheels and paints.
    out["cars"] = nlohmann::json::array();
    for (size_t i = 0; i < save.carsSpecifications.size(); ++i) {
        const CarSpecifications& s = save.carsSpecifications[i];
        out["cars"].push_back({{"index", i},
                               {"slotName", slotName(cars, i)},
                               {"isUnlocked", s.isUnlocked},
                               {"speed", s.speed},
                               {"handling", s.handling},
                               {"braking", s.braking}});
    }
    out["wheels"] = nlohmann::json::array();
    for (size_t i = 0; i < save.wheelsSpecifications.size(); ++i) {
        out["wheels"].push_back({{"index", i},
                                 {"slotName", slotName(wheels, i)},
                                 {"isUnlocked", save.wheelsSpecifications[i].isUnlocked}});
    }
    out["paints"] = nlohmann::json::array();
    for (size_t i = 0; i < save.paintsSpecification.size(); ++i) {
        out["paints"].push_back({{"index", i},
                                 {"slotName", slotName(paints, i)},
                                 {"isUnlocked", save.paintsSpecification[i].isUnlocked}});
    }
    return out;
}

int runCars(const CarsCommand& command) {
    const auto folder = engine::DataFolder::choose(engine::DataFolder::fromEnvironment(command.dataDir));
    if (!folder) {
        std::fprintf(stderr, "velkora: no usable data folder: %s\n", folder.error().c_str());
        return 1;
    }
    const std::filesystem::path file = *folder / Constants::PPATH_CARS_DATA;
    auto save = DataSerializer::ReadFromBinaryFile<CarsDataObject>(file);
    if (!save) {
        // A folder the game has not run in yet has no save, so this case gets a hint and not a
        // read error.
        if (save.code() == engine::StorageError::NotFound) {
            std::fprintf(stderr,
                         "velkora: no garage save file at '%s' (the game writes it on its first launch)\n",
                         file.string().c_str());
        } else {
            std::fprintf(stderr, "velkora: the garage save file '%s' can't be read: %s\n",
                         file.string().c_str(), save.error().c_str());
        }
        return 1;
    }
    const std::unique_ptr<CarsResourcesContainer> catalogue = readCatalogue();
    nlohmann::json out = garageSaveToJson(*save, catalogue.get());
    // Added here because garageSaveToJson knows only the loaded data, not where it came from.
    out["file"] = file.string();
    std::printf("%s\n", out.dump(2).c_str());
    return 0;
}

} // namespace velkora::app
