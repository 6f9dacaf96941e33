/*
 * Supplies the container tests with a small catalogue whose values follow from the slot index, so
 * that expected results can be worked out by hand. It also has helpers for comparing, damaging and
 * counting files. The printing functions sit in the namespace of the types they print, where
 * GoogleTest finds them through argument-dependent lookup.
 */
#pragma once

#include "Source/DataControl/CarsResourcesContainer.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace velkora {

// Readable failure messages.
inline void PrintTo(const CarSpecifications& s, std::ostream* os) {
    *os << "{" << s.speed << ", " << s.handling << ", " << s.braking << ", "
        << (s.isUnlocked ? "unlocked" : "locked") << "}";
}
inline void PrintTo(const VehicleCreatorModule& m, std::ostream* os) {
    *os << "{" << m.bodyResourceName << ", " << m.wheelResourceName << ", " << m.paintResourceName << ", "
        << m.speed << ", " << m.handling << ", " << m.braking << "}";
}

} // namespace velkora

namespace velkora::test {

// A small catalogue: car 0 free, cars 1 and 2 priced; wheel set 1 and paint 2 free.
inline void fillCatalogue(CarsResourcesContainer& c, int cars = 3, int wheels = 3, int paints = 3) {
    // Starting from empty lists makes the counts exact, also for a container that already had
    // items.
    c.carsDataSlots.clear();
    c.wheelsDataSlots.clear();
    c.paintDataSlots.clear();
    for (int i = 0; i < cars; ++i) {
        CarDataSlot s;
        s.slotName = "Car" + std::to_string(i);
        s.carObject.garageCarTemplate = "CarT" + std::to_string(i);
        // Car 0 gets defaults of 20, car 1 of 30 and car 2 of 40, each with a limit 20 higher.
        const auto base = static_cast<uint16_t>(20 + 10 * i);
        s.carData = {static_cast<uint32_t>(1000 * i),
                     static_cast<uint32_t>(i),
                     base,
                     static_cast<uint16_t>(base + 20),
                     base,
                     static_cast<uint16_t>(base + 20),
                     base,
                     static_cast<uint16_t>(base + 20),
                     static_cast<uint16_t>(50 + i),
                     100};
        // Even the free car starts locked, so an open one in a test was opened by the container or
        // by the test itself.
        s.carSpecs = {base, base, base, false};
        c.carsDataSlots.push_back(s);
    }
    for (int i = 0; i < wheels; ++i) {
        WheelDataSlot s;
        s.slotName = "Wheel" + std::to_string(i);
        s.wheelObject = {"WheelT" + std::to_string(i), "WheelIcon" + std::to_string(i)};
        // Gives 500, 0 and 1500. The free item isn't slot 0, which keeps "free" and "default"
        // apart in the tests.
        s.wheelprice = i == 1 ? 0 : 500u * static_cast<uint32_t>(i + 1);
        c.wheelsDataSlots.push_back(s);
    }
    for (int i = 0; i < paints; ++i) {
        PaintDataSlot s;
        s.slotName = "Paint" + std::to_string(i);
        s.paintObject = {"PaintT" + std::to_string(i), {0.1f * static_cast<float>(i), 0.2f, 0.3f, 1.0f}};
        s.paintprice = i == 2 ? 0 : 300u * static_cast<uint32_t>(i + 1);
        c.paintDataSlots.push_back(s);
    }
    // Matches car 0, whose three defaults are 20.
    c.vehicleCreator = {"CarT0", "WheelT0", "PaintT0", 20, 20, 20};
}

inline std::vector<char> readBytes(const std::filesystem::path& file) {
    // Binary mode passes the bytes through unchanged. A missing file gives an empty vector, not an
    // error.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& file, const std::vector<char>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Files in the folder whose names start with `prefix`.
inline int countFiles(const std::filesystem::path& folder, const std::string& prefix) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        // Searching backwards from position 0 can match at the start only, which makes this a
        // prefix test.
        n += e.path().filename().string().rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return n;
}

} // namespace velkora::test
