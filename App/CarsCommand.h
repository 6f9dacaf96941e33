#pragma once

#include "App/CommandLine.h"

#include <nlohmann/json.hpp>

namespace velkora {
class CarsResourcesContainer;
struct CarsDataObject;
} // namespace velkora

namespace velkora::app {

// The garage save file as JSON: the vehicle creator record and every stored car (upgrade values
// and lock state), wheel set and paint (lock state) in catalogue order, each with its catalogue
// slot name when `catalogue` has that entry (null otherwise).
nlohmann::json garageSaveToJson(const CarsDataObject& save, const CarsResourcesContainer* catalogue);

// Runs `velkora cars show`: prints the data folder's "CarsData.dat" as JSON and returns 0, or
// prints one line on stderr and returns 1 when the file is missing or can't be read. Reads only.
int runCars(const CarsCommand& command);

} // namespace velkora::app
