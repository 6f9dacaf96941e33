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

void DataMaster::onEnable() {
    loadData();
}

void DataMaster::onDisable() {
    saveData();
}

void DataMaster::update() {
    updateContainers();
}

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

bool DataMaster::IsFirstRun() {
    if (engine::Preferences::hasKey(kFirstRunKey)) {
        engine::Log::info("Data will be loaded from disk.");
        return false;
    }
    // The reset replaces the profile; whatever the store held is kept beside it, as a damaged
    // store is (a lost key is more likely an accident than a wish to start over).
    engine::PreferenceStore& store = engine::Services::preferences();
    if (!store.entries().empty()) {
        if (auto copy = store.keepCopy("before-reset"); copy) {
            engine::Log::warning("The preference store has no \"" + std::string(kFirstRunKey) +
                                 "\" key, so the profile is reset; the store as it was is kept as '" +
                                 copy->string() + "'");
        } else if (copy.code() != engine::StorageError::NotFound) {
            engine::Log::error("The preference store couldn't be kept before the reset: " + copy.error());
        }
    }
    engine::Preferences::setString(kFirstRunKey, "check");
    // Written at once so that a crash during the reset is not taken for another first launch.
    engine::Preferences::save();
    engine::Log::info("First launch. Resetting all data containers.");
    return true;
}

} // namespace velkora
