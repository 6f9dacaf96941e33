/*
 * Times four storage jobs: encoding a record tree, decoding it again, a CRC-32 over plain buffers,
 * and saving a preference store to disk. The encode and decode benchmarks share one deterministic
 * record, so both work on the same data from run to run. Input is prepared before each timed loop.
 * Decode and CRC also report bytes processed, which the library turns into a throughput.
 */
#include "Engine/Storage/Crc32.h"
#include "Engine/Storage/PreferenceStore.h"
#include "Engine/Storage/RecordFile.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

namespace {

using engine::Record;

// A save record of a large catalogue: 40 cars, 30 wheel sets, 60 paints.
Record catalogueRecord() {
    Record creator("VehicleCreatorModule");
    creator.setString("bodyResourceName", "car_07")
        .setString("wheelResourceName", "wheel_03")
        .setString("paintResourceName", "paint_12")
        .setInt32("speed", 40)
        .setInt32("handling", 30)
        .setInt32("braking", 20);
    // Each third entry is unlocked, starting with the first: 30 wheel sets give 10 unlocked (0, 3,
    // ... 27) and 60 paints give 20.
    auto unlocks = [](const char* type, int count) {
        std::vector<Record> list;
        for (int i = 0; i < count; ++i) {
            Record r(type);
            r.setBool("isUnlocked", i % 3 == 0);
            list.push_back(std::move(r));
        }
        return list;
    };
    std::vector<Record> cars;
    for (int i = 0; i < 40; ++i) {
        Record car("CarSpecifications");
        car.setInt32("speed", i)
            .setInt32("handling", i + 1)
            .setInt32("braking", i + 2)
            .setBool("isUnlocked", i < 5);
        cars.push_back(std::move(car));
    }
    Record root("CarsDataObject");
    root.setRecord("vehicleCreationModule", creator)
        .setRecordList("carsSpecifications", std::move(cars))
        .setRecordList("wheelsSpecifications", unlocks("WheelSpecifications", 30))
        .setRecordList("paintsSpecification", unlocks("PaintSpecifications", 60));
    return root;
}

void BM_RecordEncode(benchmark::State& state) {
    const Record record = catalogueRecord();
    for (auto _ : state) {
        auto bytes = engine::RecordFile::encode(record);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_RecordEncode);

void BM_RecordDecode(benchmark::State& state) {
    // Encoded once outside the loop, so only decoding is timed; value() needs the encode to have
    // succeeded.
    const auto bytes = engine::RecordFile::encode(catalogueRecord()).value();
    for (auto _ : state) {
        auto record = engine::RecordFile::decode(bytes, "CarsDataObject");
        benchmark::DoNotOptimize(record);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_RecordDecode);

void BM_Crc32(benchmark::State& state) {
    const std::vector<std::uint8_t> data(static_cast<std::size_t>(state.range(0)), 0xA5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::crc32(data));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
// Two sizes, 4096 and 1048576 bytes, show the cost on a small buffer and on a large one.
BENCHMARK(BM_Crc32)->Arg(4096)->Arg(1 << 20);

// A full save of a typical store: serialize, write, fsync, rename, fsync of the folder.
void BM_PreferenceStoreSave(benchmark::State& state) {
    // mkdtemp replaces the six X characters in place, so the string must be writable and holds the
    // real folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "velkora-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const std::filesystem::path dir = pattern;
    {
        // The inner block ends the store's life before its folder is deleted below.
        engine::PreferenceStore store(dir / "prefs.txt");
        for (int i = 0; i < 30; ++i) {
            store.setInt("key" + std::to_string(i), i);
        }
        store.setString("lastplayedtime", "638512345678901234");
        for (auto _ : state) {
            store.setFloat("bgmvol", static_cast<float>(state.iterations()) * 0.001f);
            if (!store.save()) {
                state.SkipWithError("save failed");
                // A timed loop may be left early only after SkipWithError. It breaks instead of
                // returning so the folder is still removed.
                break;
            }
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PreferenceStoreSave)->Unit(benchmark::kMicrosecond);

} // namespace
