/*
 * Fans each life-cycle step of the component out to the listed containers. Every pass walks
 * dataContainers in order, skips null slots and calls one virtual method, so what a step really
 * does is up to the container. A first launch adds a reset between initialization and loading; a
 * container that saves inside its reset, as the profile does, then loads the starting values back.
 */
#include "Source/DataControl/DataMaster.h"

#include "Engine/Core/Log.h"
#include "Engine/Services/Services.h"

namespace velkora {

namespace {
constexpr const char* kFirstRunKey = "run0";
} // namespace

void DataMaster::awake() {
    // Containers are initialized before a possible reset, so a reset already finds their shared
    // instance pointers set.
    initializeContainers();
    if (IsFirstRun()) {
        globalReset();
    }
}

void DataMaster::onEnable() { loadData(); }

void DataMaster::onDisable() { saveData(); }

void DataMaster::update() { updateContainers(); }

void DataMaster::initializeContainers() {
    if (dataContainers.empty()) {
        engine::Log::error("Data containers array is null");
        return;
    }
    for (BaseDataContainer* c : dataContainers) {
        if (c) {
            c->initializeContainer();
        }
    }
}

void DataMaster::updateContainers() {
    for (BaseDataContainer* c : dataContainers) {
        if (c) {
            c->updateEditor();
        }
    }
}

void DataMaster::saveData() {
    for (BaseDataContainer* c : dataContainers) {
        if (c) {
            c->saveContainer();
        }
    }
}

void DataMaster::loadData() {
    for (BaseDataContainer* c : dataContainers) {
        if (c) {
            c->loadContainer();
        }
    }
}

void DataMaster::globalReset() {
    for (BaseDataContainer* c : dataContainers) {
        if (c) {
            c->resetContainer();
        }
    }
}

// Asking has a side effect: the key is stored before true is returned, so a second call gives
// false. Keep the result if it is needed twice.
bool DataMaster::IsFirstRun() {
    if (engine::Preferences::hasKey(kFirstRunKey)) {
        engine::Log::info("Data will be loaded from disk.");
        return false;
    }
    engine::Preferences::setString(kFirstRunKey, "check");
    // Written at once so that a crash during the reset is not taken for another first launch.
    engine::Preferences::save();
    engine::Log::info("First launch. Resetting all data containers.");
    return true;
}

} // namespace velkora
