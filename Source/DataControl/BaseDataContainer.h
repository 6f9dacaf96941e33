#pragma once

namespace velkora {

// A process-wide data asset: authored data plus the lasting state it keeps. Every operation
// does nothing here; each container overrides what it needs. The data master calls them.
class BaseDataContainer {
public:
    virtual ~BaseDataContainer() = default;
    // Registers the container (its class's static `instance`) and checks its authored data.
    virtual void initializeContainer() {}
    // Per-frame upkeep of the authored data.
    virtual void updateEditor() {}
    // Writes the lasting data to storage.
    virtual void saveContainer() {}
    // Reads it back.
    virtual void loadContainer() {}
    // Creates the stored data when there is none.
    virtual void createContainerData() {}
    // Sets the data to its first-launch state.
    virtual void resetContainer() {}
};

} // namespace velkora
