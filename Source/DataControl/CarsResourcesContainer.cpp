/*
 * Keeps the player's progress on cars, wheel sets and paints in step with the save file, and keeps
 * the lists in memory usable. Loading copies the stored progress into the slots by index, takes
 * over the stored choice, then checks that choice against the slots, so the slots must be filled
 * from the asset beforehand. When no readable file exists, one is written from the slots and they
 * are set to their first-launch state. Both paths that write go through writeSaveFile, which
 * honours the protection flag. updateEditor works on the slots alone and touches no file.
 */
#include "Source/DataControl/CarsResourcesContainer.h"

#include "Engine/Core/Clock.h"
#include "Engine/Core/Log.h"
#include "Engine/Services/Services.h"
#include "Source/DataControl/CarsDataObject.h"
#include "Source/DataControl/Constants.h"
#include "Source/DataControl/DataSerializer.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace velkora {

namespace {
// The report texts end in "path: " because the file path is appended straight after them.
constexpr const char* kSaveReport = "<color=green>[Save report] saved <b>cars</b> resources</color>\npath: ";
constexpr const char* kLoadReport =
    "<color=orange>[Load report] loaded <b>cars</b> resources</color>\npath: ";
constexpr const char* kCreateReport =
    "<color=red>[Create report] created <b>cars</b> resources</color>\npath: ";

// Fixed widths with leading zeros make the names sort by time: 9 hours, 5 minutes, 7 seconds ends
// in "-090507".
std::string timestamp() {
    const engine::LocalDateTime t = engine::Clock::now();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return buffer;
}
} // namespace

// Clears the shared pointer only if it points here. The asset loader parses into a scratch
// container that is never registered, and destroying that one must not unregister the real
// catalogue.
CarsResourcesContainer::~CarsResourcesContainer() {
    if (instance == this) {
        instance = nullptr;
    }
}

// An empty result is the signal for "no data folder"; loadContainer and writeSaveFile both test
// for it before touching the disk.
std::string CarsResourcesContainer::saveFilePath() {
    const std::filesystem::path& folder = engine::Services::dataFolder();
    if (folder.empty()) {
        return {};
    }
    return folder.string() + "/" + Constants::PPATH_CARS_DATA;
}

// An empty list is reported but doesn't stop the registration, so the other methods check for
// empty lists themselves.
void CarsResourcesContainer::initializeContainer() {
    instance = this;
    if (carsDataSlots.empty() || wheelsDataSlots.empty() || paintDataSlots.empty()) {
        engine::Log::error("Some array from resources is null. Not allowed!");
    }
}

void CarsResourcesContainer::updateEditor() {
    updateColorSlots();
    checkUnlockedItemsPrices();
    checkSpecsRanges();
    keepDefaultAlwaysOpenAndFree();
}

void CarsResourcesContainer::updateColorSlots() {
    if (paintDataSlots.empty() || !paintColorSource) {
        return;
    }
    // All or nothing: one paint without a readable template leaves every colour as it is.
    foundPaintColors_.resize(paintDataSlots.size());
    // First pass: make sure every slot has a live colour, writing nothing to the slots yet. The
    // cache is matched by index and then by template name, so a slot that moved or was renamed is
    // looked up again.
    for (size_t i = 0; i < paintDataSlots.size(); ++i) {
        const std::string& name = paintDataSlots[i].paintObject.garagePaintTemplate;
        FoundPaintColor& found = foundPaintColors_[i];
        if (name.empty()) {
            return;
        }
        if (!found.ref.color || found.ref.life.expired() || found.templateName != name) {
            found.ref = paintColorSource(name);
            found.templateName = name;
            if (!found.ref.color || found.ref.life.expired()) {
                // Drops the dead entry, so the next call looks this template up afresh.
                found = {};
                return;
            }
        }
    }
    // Reached only when every slot has a live colour, so the pointers can be read without another
    // check.
    for (size_t i = 0; i < paintDataSlots.size(); ++i) {
        paintDataSlots[i].paintObject.garagePaintColor = *foundPaintColors_[i].ref.color;
    }
}

// Only ever unlocks: raising a price above 0 later doesn't lock the item again. Cars are left out,
// so a car with price 0 is not opened here.
void CarsResourcesContainer::checkUnlockedItemsPrices() {
    for (WheelDataSlot& slot : wheelsDataSlots) {
        if (slot.wheelprice == 0) {
            slot.wheelSpecs.isUnlocked = true;
        }
    }
    for (PaintDataSlot& slot : paintDataSlots) {
        if (slot.paintprice == 0) {
            slot.paintSpecs.isUnlocked = true;
        }
    }
}

void CarsResourcesContainer::checkSpecsRanges() {
    // Track values are kept in range where they are used: the garage clamps what it publishes and
    // the save raises values below the default. Nothing to do here.
}

void CarsResourcesContainer::keepDefaultAlwaysOpenAndFree() {
    if (!carsDataSlots.empty()) {
        carsDataSlots[0].carSpecs.isUnlocked = true;
    }
    if (!wheelsDataSlots.empty()) {
        wheelsDataSlots[0].wheelSpecs.isUnlocked = true;
    }
    if (!paintDataSlots.empty()) {
        paintDataSlots[0].paintSpecs.isUnlocked = true;
    }
}

// Returns true only when the file was written. The refusals come first, so an earlier save file
// stays untouched by them.
bool CarsResourcesContainer::writeSaveFile(const std::string& path) {
    if (path.empty()) {
        engine::Log::error("Cars resources not saved: no data folder is open");
        return false;
    }
    if (saveFileProtected_) {
        engine::Log::error(
            "Cars resources not saved: the catalogue in memory stands in for an unreadable asset, "
            "and writing it would drop stored progress\npath: " +
            path);
        return false;
    }
    // Takes a snapshot of progress and choice; its constructor raises track values below a car's
    // default, while the slots in memory keep theirs.
    const CarsDataObject data(carsDataSlots, wheelsDataSlots, paintDataSlots, vehicleCreator);
    if (engine::StorageStatus status = DataSerializer::WriteToBinaryFile(path, data); !status) {
        // reportSaveProblem decides whether this failure is logged here; the result is false
        // either way.
        if (engine::Services::reportSaveProblem(status.error())) {
            engine::Log::error("Cars resources not saved, the previous file is kept: " + status.error() +
                               "\npath: " + path);
        }
        return false;
    }
    engine::Log::info(kSaveReport + path);
    return true;
}

void CarsResourcesContainer::saveContainer() {
    writeSaveFile(saveFilePath());
}

void CarsResourcesContainer::loadContainer() {
    const std::string path = saveFilePath();
    if (path.empty()) {
        engine::Log::error("Cars resources not loaded: no data folder is open");
        return;
    }
    auto data = DataSerializer::ReadFromBinaryFile<CarsDataObject>(path);
    if (!data) {
        // A missing file is the normal first launch. With any other error a file may be there, and
        // it has to be moved before createContainerData writes to the same path.
        if (data.code() != engine::StorageError::NotFound) {
            setAsideUnreadableFile(path, data.error());
        }
        createContainerData();
        return;
    }
    // Progress goes in before the choice is checked, because keepChoiceInCatalogue may copy the
    // first car's current track values into the choice.
    data->recreateCarsDataSlots(carsDataSlots);
    data->recreateWheelsDataSlots(wheelsDataSlots);
    data->recreatePaintsDataSlots(paintDataSlots);
    vehicleCreator = data->vehicleCreationModule;
    engine::Log::info(kLoadReport + path);
    keepChoiceInCatalogue();
}

void CarsResourcesContainer::keepChoiceInCatalogue() {
    auto replaced = [](const char* what, const std::string& stale, const std::string& first) {
        engine::Log::warning(std::string("The chosen ") + what + " '" + stale +
                             "' is not in the catalogue; the first one, '" + first + "', is chosen instead");
    };
    VehicleCreatorModule& choice = vehicleCreator;
    // An empty list is skipped, since there would be no first item to fall back on.
    if (!carsDataSlots.empty()) {
        const auto known =
            std::find_if(carsDataSlots.begin(), carsDataSlots.end(), [&](const CarDataSlot& s) {
                return s.carObject.garageCarTemplate == choice.bodyResourceName;
            });
        if (known == carsDataSlots.end()) {
            const CarDataSlot& first = carsDataSlots.front();
            replaced("car", choice.bodyResourceName, first.carObject.garageCarTemplate);
            choice.bodyResourceName = first.carObject.garageCarTemplate;
            // The track values belong to the car, so they are replaced together with its name.
            // Wheels and paint carry no such values, and a stale one changes just its name.
            choice.speed = first.carSpecs.speed;
            choice.handling = first.carSpecs.handling;
            choice.braking = first.carSpecs.braking;
        }
    }
    if (!wheelsDataSlots.empty() &&
        std::none_of(wheelsDataSlots.begin(), wheelsDataSlots.end(), [&](const WheelDataSlot& s) {
            return s.wheelObject.garageWheelTemplate == choice.wheelResourceName;
        })) {
        replaced("wheel set", choice.wheelResourceName,
                 wheelsDataSlots.front().wheelObject.garageWheelTemplate);
        choice.wheelResourceName = wheelsDataSlots.front().wheelObject.garageWheelTemplate;
    }
    if (!paintDataSlots.empty() &&
        std::none_of(paintDataSlots.begin(), paintDataSlots.end(), [&](const PaintDataSlot& s) {
            return s.paintObject.garagePaintTemplate == choice.paintResourceName;
        })) {
        replaced("paint", choice.paintResourceName, paintDataSlots.front().paintObject.garagePaintTemplate);
        choice.paintResourceName = paintDataSlots.front().paintObject.garagePaintTemplate;
    }
}

void CarsResourcesContainer::createContainerData() {
    const std::string path = saveFilePath();
    if (writeSaveFile(path)) {
        engine::Log::info(kCreateReport + path);
    }
    resetContainer();
}

// Puts the tracks at each car's defaults and locks all but entry 0 of each list. The current
// choice in vehicleCreator is not touched.
void CarsResourcesContainer::resetContainer() {
    for (size_t i = 0; i < carsDataSlots.size(); ++i) {
        CarDataSlot& slot = carsDataSlots[i];
        slot.carSpecs.speed = slot.carData.speedDefaultVal;
        slot.carSpecs.handling = slot.carData.handlingDefaultVal;
        slot.carSpecs.braking = slot.carData.brakingDefaultVal;
        slot.carSpecs.isUnlocked = i == 0;
    }
    for (size_t i = 0; i < wheelsDataSlots.size(); ++i) {
        wheelsDataSlots[i].wheelSpecs.isUnlocked = i == 0;
    }
    for (size_t i = 0; i < paintDataSlots.size(); ++i) {
        paintDataSlots[i].paintSpecs.isUnlocked = i == 0;
    }
}

void CarsResourcesContainer::setAsideUnreadableFile(const std::string& path, const std::string& reason) {
    // The file may be the progress of a newer build or a repairable one: keep it rather than
    // write the fresh catalogue over it.
    const std::string base = path + ".unreadable-" + timestamp();
    std::string aside = base;
    std::error_code ec;
    // Looks for a free name: if the base name is taken it tries "-1", then "-2" and so on.
    // symlink_status doesn't follow links, so a dangling link also counts as taken.
    for (int n = 1; n < 1000 && std::filesystem::symlink_status(aside, ec).type() !=
                                    std::filesystem::file_type::not_found;
         ++n) {
        aside = base + "-" + std::to_string(n);
    }
    // The error code overload reports a failed move without throwing, so loading goes on with a
    // warning.
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        engine::Log::warning("Cars resources file can't be read (" + reason + ") nor moved aside (" +
                             ec.message() + "); it will be replaced\npath: " + path);
    } else {
        engine::Log::warning("Cars resources file can't be read (" + reason + "); kept it as '" + aside +
                             "'\npath: " + path);
    }
}

} // namespace velkora
