#pragma once

#include "Source/DataControl/BaseDataContainer.h"
#include "Source/DataControl/CarRecords.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace velkora {

// The car catalogue: the authored cars, wheel sets and paints in garage order, the player's
// progress on them, and the current choice the race builds. Progress and choice are kept in
// "CarsData.dat" in the persistent data folder; everything else comes from the catalogue asset.
// Entry 0 of each list is the default item and is always unlocked.
class CarsResourcesContainer : public BaseDataContainer {
public:
    static inline CarsResourcesContainer* instance = nullptr;

    std::vector<CarDataSlot> carsDataSlots;
    std::vector<WheelDataSlot> wheelsDataSlots;
    std::vector<PaintDataSlot> paintDataSlots;
    VehicleCreatorModule vehicleCreator;

    // Where a paint template's colour lives: the GaragePaint component it carries, valid while
    // `life` has not expired. No colour when the template is unknown or carries none.
    struct PaintColorRef {
        const glm::vec4* color = nullptr;
        std::weak_ptr<const int> life;
    };
    // Finds a paint template's colour. Set by whoever builds the paint templates; while unset the
    // colours authored in the catalogue stay as they are.
    std::function<PaintColorRef(const std::string& templateName)> paintColorSource;

    CarsResourcesContainer() = default;
    ~CarsResourcesContainer() override;
    CarsResourcesContainer(const CarsResourcesContainer&) = delete;
    CarsResourcesContainer& operator=(const CarsResourcesContainer&) = delete;

    void initializeContainer() override;
    void updateEditor() override;
    void saveContainer() override;
    void loadContainer() override;
    void createContainerData() override;
    void resetContainer() override;

    void updateColorSlots();
    void checkUnlockedItemsPrices();
    void checkSpecsRanges();
    void keepDefaultAlwaysOpenAndFree();

    // While set, the save file is never written. Used when the catalogue in memory is only a
    // stand-in for an asset that couldn't be read: writing it would drop the stored progress of
    // every item the stand-in lacks.
    void setSaveFileProtected(bool isProtected) { saveFileProtected_ = isProtected; }
    bool isSaveFileProtected() const { return saveFileProtected_; }

    // Puts every name of the current choice that the catalogue no longer has back to the default
    // item (entry 0, with the car's current values), logging a warning for each; so a save file
    // written by another catalogue can't leave the race without a car, and the stale name is not
    // saved again.
    void keepChoiceInCatalogue();

    // The data folder + "/" + "CarsData.dat"; empty when no data folder is open.
    static std::string saveFilePath();

private:
    // Writes the catalogue's progress; logs the save report, or the reason it failed.
    bool writeSaveFile(const std::string& path);
    // Moves an unreadable save file out of the way before a new one replaces it.
    static void setAsideUnreadableFile(const std::string& path, const std::string& reason);

    bool saveFileProtected_ = false;
    // Each paint slot's template colour as last found (the lookup by name runs again only when
    // the slot names another template or the template's object is gone).
    struct FoundPaintColor {
        std::string templateName;
        PaintColorRef ref;
    };
    std::vector<FoundPaintColor> foundPaintColors_;
};

} // namespace velkora
